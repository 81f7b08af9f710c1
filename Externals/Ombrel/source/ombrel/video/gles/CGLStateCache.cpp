/*
 * Compares driver, pass, scissor and viewport values with the ones last recorded, sends what
 * changed and then records the new values. Settings of a pass capability that is off are recorded
 * but not sent, so switching it on sends them in full. The depth mask and the front face depend on
 * more than the pass record, which is why they have fields of their own. restore() replays the
 * records by making the comparisons report a difference.
 */
#include "ombrel/video/gles/CGLStateCache.h"

#include <utility>

#include <tuple>
#include <utility>

#include <utility>

namespace ombrel::video
{
namespace
{

using PassState = detail::renderpass::SRenderState;

// The tables fill the whole range of their bit fields; a value that names nothing acts as the default.
constexpr GLenum kBlendFactors[16] = {GL_ZERO,
                                      GL_ONE,
                                      GL_SRC_COLOR,
                                      GL_ONE_MINUS_SRC_COLOR,
                                      GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_COLOR,
                                      GL_ONE_MINUS_DST_COLOR,
                                      GL_DST_ALPHA,
                                      GL_ONE_MINUS_DST_ALPHA,
                                      GL_CONSTANT_COLOR,
                                      GL_ONE_MINUS_CONSTANT_COLOR,
                                      GL_CONSTANT_ALPHA,
                                      GL_ONE_MINUS_CONSTANT_ALPHA,
                                      GL_SRC_ALPHA_SATURATE,
                                      GL_ONE};
constexpr GLenum kBlendEquations[8] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                       GL_MIN_EXT,  GL_MAX_EXT,       GL_FUNC_ADD,
                                       GL_FUNC_ADD, GL_FUNC_ADD};
// Serves both the depth test and the stencil test. The position is the value stored in the record,
// so 3 gives GL_LEQUAL, and entries cannot be reordered on their own.
constexpr GLenum kCompareFunctions[8] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                         GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr GLenum kStencilOperations[8] = {GL_KEEP,      GL_ZERO, GL_REPLACE,   GL_INCR,
                                          GL_INCR_WRAP, GL_DECR, GL_DECR_WRAP, GL_INVERT};
constexpr GLenum kCullFaces[4] = {GL_BACK, GL_FRONT, GL_FRONT_AND_BACK, GL_BACK};

// Takes the OpenGL function as a parameter because the clear colour and the blend colour share the
// conversion from bytes to fractions: 255 becomes 1.0 and 51 becomes 0.2.
void sendColor(void (*setColor)(GLfloat, GLfloat, GLfloat, GLfloat), SColor color)
{
    setColor(color.R / 255.0f, color.G / 255.0f, color.B / 255.0f, color.A / 255.0f);
}

}  // namespace

// True only when the capability has just been enabled, or is on during restore(). While it was
// off, the pass methods recorded new settings without sending them, so comparing with the record
// proves nothing at that moment. A capability that stays on gives false, and the settings are then
// compared one by one.
bool CGLStateCache::switchCapability(GLenum capability, bool on, bool wasOn) const
{
    if (!differs(on, wasOn))
        return false;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
    return on;
}

void CGLStateCache::apply(const detail::driver::SRenderState& state, const SGLWindowRect& scissor)
{
    const auto depthRange = [](const auto& s) { return std::pair(s.depthRangeNear, s.depthRangeFar); };
    const auto colorMask = [](const auto& s) { return std::tuple(s.redMask, s.greenMask, s.blueMask, s.alphaMask); };

    if (differs(depthRange(state), depthRange(m_driver)))
        glDepthRangef(state.depthRangeNear, state.depthRangeFar);
    switchCapability(GL_SCISSOR_TEST, state.scissorTest, m_driver.scissorTest);
    // Sent even while the scissor test is off, so the result of switchCapability can be ignored
    // here, unlike for the pass settings.
    if (differs(scissor, m_scissor))
        glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
    if (differs(state.stencilWriteMask, m_driver.stencilWriteMask))
        glStencilMask(state.stencilWriteMask);
    if (differs(colorMask(state), colorMask(m_driver)))
        glColorMask(state.redMask, state.greenMask, state.blueMask, state.alphaMask);
    if (differs(state.clearColor, m_driver.clearColor))
        sendColor(glClearColor, state.clearColor);
    if (differs(state.clearDepth, m_driver.clearDepth))
        glClearDepthf(state.clearDepth);
    switchCapability(GL_DITHER, state.dither, m_driver.dither);
    if (differs(state.clearStencil, m_driver.clearStencil))
        glClearStencil(state.clearStencil);

    m_driver = state;
    m_scissor = scissor;
}

void CGLStateCache::apply(const PassState& state)
{
    if (!differs(state, m_pass))
        return;
    applyBlending(state);
    applyCulling(state);
    applyDepth(state);
    applyPolygonOffset(state);
    applyCoverage(state);
    applyStencil(state);
    if (differs(state.lineWidth, m_pass.lineWidth))
        glLineWidth(state.lineWidth);

    // sendFrontFace() reads m_pass, so the change is noted before the record is replaced and the
    // call is made after it.
    const bool windingChanged = differs<bool>(state.frontFaceClockwise, m_pass.frontFaceClockwise);
    m_pass = state;
    if (windingChanged)
        sendFrontFace();
}

void CGLStateCache::applyBlending(const PassState& state)
{
    const bool all = switchCapability(GL_BLEND, state.blend, m_pass.blend);
    // The factors go unsent here, yet apply() still records them. If blending then comes on with
    // the same factors, only the flag above gets them to OpenGL.
    if (!state.blend)
        return;
    if (all || state.blendEquation != m_pass.blendEquation)
        glBlendEquation(kBlendEquations[state.blendEquation]);
    if (all || state.blendSource != m_pass.blendSource || state.blendDestination != m_pass.blendDestination)
        glBlendFunc(kBlendFactors[state.blendSource], kBlendFactors[state.blendDestination]);
    if (all || state.blendColor != m_pass.blendColor)
        sendColor(glBlendColor, state.blendColor);
}

void CGLStateCache::applyCulling(const PassState& state)
{
    const bool all = switchCapability(GL_CULL_FACE, state.cull, m_pass.cull);
    if (state.cull && (all || state.cullFace != m_pass.cullFace))
        glCullFace(kCullFaces[state.cullFace]);
}

void CGLStateCache::applyDepth(const PassState& state)
{
    const bool all = switchCapability(GL_DEPTH_TEST, state.depthTest, m_pass.depthTest);
    if (state.depthTest && (all || state.depthFunc != m_pass.depthFunc))
        glDepthFunc(kCompareFunctions[state.depthFunc]);

    // OpenGL writes no depth while the depth test is off, so the mask is left as it was.
    // m_depthMask goes on holding what OpenGL has, not what the record asks for, and clear()
    // relies on that.
    const bool depthMask = state.depthTest ? state.depthWrite : m_depthMask;
    if (differs(depthMask, m_depthMask))
        glDepthMask(depthMask);
    m_depthMask = depthMask;
}

void CGLStateCache::applyPolygonOffset(const PassState& state)
{
    switchCapability(GL_POLYGON_OFFSET_FILL, state.polygonOffsetFill, m_pass.polygonOffsetFill);
    // With hasPolygonOffset() in the comparison, the values are sent again after a record without
    // an offset, whose factor and units were recorded but never sent.
    const auto offset = [](const PassState& s) {
        return std::tuple(s.hasPolygonOffset(), s.polygonOffsetFactor, s.polygonOffsetUnits);
    };
    if (state.hasPolygonOffset() && differs(offset(state), offset(m_pass)))
        glPolygonOffset(state.polygonOffsetFactor, state.polygonOffsetUnits);
}

void CGLStateCache::applyCoverage(const PassState& state)
{
    switchCapability(GL_SAMPLE_ALPHA_TO_COVERAGE, state.alphaToCoverage, m_pass.alphaToCoverage);
    const bool all = switchCapability(GL_SAMPLE_COVERAGE, state.sampleCoverage, m_pass.sampleCoverage);
    if (state.sampleCoverage && (all || state.sampleCoverageValue != m_pass.sampleCoverageValue ||
                                 state.sampleCoverageInvert != m_pass.sampleCoverageInvert))
        glSampleCoverage(state.sampleCoverageValue, state.sampleCoverageInvert);
}

void CGLStateCache::applyStencil(const PassState& state)
{
    const bool all = switchCapability(GL_STENCIL_TEST, state.stencilTest, m_pass.stencilTest);
    if (!state.stencilTest)
        return;
    if (all || state.stencilFunc != m_pass.stencilFunc || state.stencilReference != m_pass.stencilReference ||
        state.stencilMask != m_pass.stencilMask)
        glStencilFunc(kCompareFunctions[state.stencilFunc], state.stencilReference, state.stencilMask);
    if (all || state.stencilFail != m_pass.stencilFail || state.stencilDepthFail != m_pass.stencilDepthFail ||
        state.stencilDepthPass != m_pass.stencilDepthPass)
        glStencilOp(kStencilOperations[state.stencilFail], kStencilOperations[state.stencilDepthFail],
                    kStencilOperations[state.stencilDepthPass]);
}

void CGLStateCache::sendFrontFace() const
{
    // The two flags cancel out: counter-clockwise fronts in a flipped picture are sent as GL_CW,
    // clockwise ones as GL_CCW.
    glFrontFace(m_pass.frontFaceClockwise != m_windingFlipped ? GL_CW : GL_CCW);
}

void CGLStateCache::setWindingFlipped(bool flipped)
{
    if (std::exchange(m_windingFlipped, flipped) != flipped)
        sendFrontFace();
}

void CGLStateCache::setViewport(const SGLWindowRect& viewport)
{
    if (differs(viewport, m_viewport))
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    m_viewport = viewport;
}

void CGLStateCache::clear(GLbitfield buffers)
{
    // glClear obeys the write masks, so a closed mask is opened for the call and put back after
    // it: a stencil mask of 0x0F becomes 0xFF, then 0x0F again. The records stay untouched because
    // OpenGL ends where it began. The colour mask and the scissor still apply.
    constexpr GLuint kAllBits = 0xFF;
    const bool openDepth = (buffers & GL_DEPTH_BUFFER_BIT) && !m_depthMask;
    const bool openStencil = (buffers & GL_STENCIL_BUFFER_BIT) && m_driver.stencilWriteMask != kAllBits;
    if (openDepth)
        glDepthMask(GL_TRUE);
    if (openStencil)
        glStencilMask(kAllBits);
    glClear(buffers);
    if (openDepth)
        glDepthMask(GL_FALSE);
    if (openStencil)
        glStencilMask(m_driver.stencilWriteMask);
}

void CGLStateCache::restore()
{
    // The records are applied to themselves, and only this flag makes them count as different.
    // Settings of pass capabilities that are off are not sent here; they follow when the
    // capability is next enabled. The flag must be cleared at the end, or later calls would send
    // everything again.
    m_restoring = true;
    apply(m_driver, m_scissor);
    apply(m_pass);
    setViewport(m_viewport);
    m_restoring = false;
}

}  // namespace ombrel::video
