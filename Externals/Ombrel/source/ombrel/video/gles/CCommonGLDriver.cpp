/*
 * Carries out the OpenGL ES driver's scene, 2D-mode, clear and render-state work. State is
 * collected first and sent through m_stateCache just before it is needed: clears send the driver's
 * part, and draws add the pass's part. Batched primitives are drawn with whatever state holds at
 * the flush, so switching 2D mode or mirrored winding flushes the open batch first. beginScene2D
 * and endScene2D must come in pairs and cannot nest, because there is one set of saved values.
 */
#include "ombrel/video/gles/CCommonGLDriver.h"

#include "ombrel/video/gles/CBuffer.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/shader/IShaderManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <utility>

namespace ombrel::video
{
namespace
{

/// Small enough that the rasteriser's threads start early in a frame, large enough that each flush, which costs a
/// pass over all of the screen's tiles, carries work worth it.
constexpr uint32_t kPrimitivesPerSoftwareFlush = 10000;

}  // namespace

CCommonGLDriver::CCommonGLDriver(IDevice* device, std::unique_ptr<IShaderManager> shaderManager)
    : IVideoDriver(device, std::move(shaderManager))
{
}

const SGLPixelFormat& CCommonGLDriver::getGLPixelFormat(E_PIXEL_FORMAT format) const
{
    static constexpr SGLPixelFormat kUnsupported;
    // The fallback is static, so the returned reference stays valid for formats outside the table
    // as well.
    return format < E_PIXEL_FORMAT::None ? m_pixelFormats[static_cast<size_t>(format)] : kUnsupported;
}

void CCommonGLDriver::activateTextureUnit(uint32_t unit)
{
    // The exchange records the new unit and yields the old one for the comparison.
    if (std::exchange(m_bindings->activeTextureUnit, unit) != unit)
        glActiveTexture(GL_TEXTURE0 + unit);
}

bool CCommonGLDriver::beginScene(int screen)
{
    return beginSceneForScreen(screen);
}

bool CCommonGLDriver::endScene()
{
    // Primitives still in the batch belong to this scene and must be drawn before it ends.
    flushOpenBatch();
    return endSceneForScreen();
}

bool CCommonGLDriver::flushImpl(uint32_t flags)
{
    // The batch goes first, because glFlush pushes only commands already issued. The result tells
    // whether the batch drew, so a pipeline flush alone returns false.
    const bool drew = (flags & EFF_BATCH) && flushBatch();
    if (flags & EFF_PIPELINE)
        glFlush();
    return drew;
}

bool CCommonGLDriver::beginScene2D()
{
    // What is batched so far was meant for the transforms that are replaced below.
    flushOpenBatch();
    m_batchingWasOnBefore2D = hasOption(EDO_BATCHING);
    setOption(EDO_BATCHING, true);

    for (E_TRANSFORMATION_STATE state : {ETS_PROJECTION, ETS_VIEW, ETS_WORLD})
        m_transformsBefore2D[state] = getTransform(state);
    setTransform(ETS_VIEW, core::kIdentityMatrix4);
    setTransform(ETS_WORLD, core::kIdentityMatrix4);
    // From here on, setViewportImpl rebuilds the projection whenever the viewport's size changes.
    m_in2DMode = true;
    setup2DProjection();
    return true;
}

bool CCommonGLDriver::endScene2D()
{
    // The 2D batch must be drawn while the 2D transforms still hold.
    flushOpenBatch();
    if (!m_batchingWasOnBefore2D)
        setOption(EDO_BATCHING, false);
    m_in2DMode = false;
    for (E_TRANSFORMATION_STATE state : {ETS_WORLD, ETS_VIEW, ETS_PROJECTION})
        setTransform(state, m_transformsBefore2D[state]);
    return true;
}

void CCommonGLDriver::setup2DProjection()
{
    // The true size is kept, not the clamped one, so that the comparison in setViewportImpl works
    // for an empty viewport too. The clamp below prevents a division by zero.
    m_size2D = getViewport().getSize();
    const core::dimension2d<float> size(
        core::dimension2d<int>(std::max(m_size2D.Width, 1), std::max(m_size2D.Height, 1)));
    // Maps pixels, with y pointing down, to clip space. At 800 by 600, (0, 0) becomes (-1, 1),
    // (400, 300) becomes (0, 0) and (800, 600) becomes (1, -1).
    const auto projection =
        core::CMatrix4<float>::fromAxes({2 / size.Width, 0, 0}, {0, -2 / size.Height, 0}, {0, 0, -1}, {-1, 1, 0});
    setTransformDirect(ETS_PROJECTION, projection, {});
}

const ITexture* CCommonGLDriver::findSelectedTexture() const
{
    const CMaterial* material = getSelectedMaterial().get();
    if (!material)
        return nullptr;
    const uint16_t entry = material->getRenderer()->findPassParameter(material->getTechnique(), 0, ESPT_TEXTURE, true);
    ITexture* texture = nullptr;
    // The entry may refer to a global parameter, whose value lies with the manager instead of the
    // material. The texture stays null if neither lookup fills it in.
    if (isGlobalParameterEntry(entry))
        getGlobalParameterManager()->getParameter(video::getGlobalParameterId(entry), 0, texture);
    else
        material->getParameter(entry, 0, texture);
    return texture;
}

void CCommonGLDriver::draw2DRectangle(const core::rect<int>& destination, const core::rect<int>& source,
                                      const SColor colors[4], const core::rect<int>* clip)
{
    core::rect<float> texCoords;
    if (const ITexture* texture = findSelectedTexture())
    {
        // Texels become fractions of the texture: 64 to 128 in a width of 256 gives 0.25 to 0.5.
        const core::rect<float> texels(source);
        const core::vector2d<float> size(static_cast<float>(texture->getWidth()),
                                         static_cast<float>(texture->getHeight()));
        texCoords = {texels.UpperLeft / size, texels.LowerRight / size};
    }

    // Clipping adjusts area, texture coordinates and corner colours together, so it works on
    // copies of the caller's values.
    core::rect<int> area = destination;
    SColor corners[] = {colors[0], colors[1], colors[2], colors[3]};
    if (clip && (clip->isEmpty() || !clipRectangle2D(area, texCoords, *clip, corners)))
        return;
    drawQuad2D(core::rect<float>(area), texCoords, corners);
}

SGLWindowRect CCommonGLDriver::toGLWindowRect(const core::rect<int>& rect) const
{
    // An inside-out rectangle would give a negative width or height, which OpenGL rejects as an
    // error.
    core::rect<int> area = rect.isEmpty() ? core::rect<int>() : rect;
    if (!isDrawingToScreen())
        return {area.UpperLeft.X, area.UpperLeft.Y, area.getWidth(), area.getHeight()};
    getFramebuffer()->screen2Device(area);
    // OpenGL counts rows from the bottom. With a device height of 480, a rectangle from y 10 to
    // 110 starts at 480 - 110 = 370 and keeps its height of 100.
    return {area.UpperLeft.X, getFramebuffer()->getDeviceHeight() - area.LowerRight.Y, area.getWidth(),
            area.getHeight()};
}

void CCommonGLDriver::setViewportImpl(const core::rect<int>& viewport)
{
    m_stateCache.setViewport(toGLWindowRect(viewport));
    // The 2D projection depends on the size alone, so a viewport that merely moves keeps it.
    if (m_in2DMode && viewport.getSize() != m_size2D)
        setup2DProjection();
}

void CCommonGLDriver::setUpsideDown(bool upsideDown)
{
    m_upsideDown = upsideDown;
    // Each of the two mirrorings reverses the winding, so both together cancel out.
    m_stateCache.setWindingFlipped(m_upsideDown != m_mirroredWinding);
}

void CCommonGLDriver::setMirroredWinding(bool mirrored)
{
    if (mirrored == m_mirroredWinding)
        return;
    // Batched primitives were submitted under the old winding.
    flushOpenBatch();
    m_mirroredWinding = mirrored;
    m_stateCache.setWindingFlipped(m_upsideDown != m_mirroredWinding);
}

void CCommonGLDriver::adjustProjectionForTarget(core::CMatrix4<float>& projection) const
{
    // Negating the four coefficients of y mirrors the picture vertically. For an upright target
    // the loop does not run at all.
    for (size_t column = 0; m_upsideDown && column < 4; ++column)
        projection(1, column) = -projection(1, column);
    applyScreenRotation(projection);
}

void CCommonGLDriver::applyDriverState()
{
    if (!std::exchange(m_renderStateChanged, false))
        return;
    // All three depend on the target, and may have been set while another one was current.
    setViewportImpl(getViewport());
    setTransformImpl(ETS_PROJECTION, getTransform(ETS_PROJECTION), {}, 0);
    m_stateCache.apply(m_renderState, toGLWindowRect(m_renderState.scissor));
}

void CCommonGLDriver::applyRenderStates()
{
    applyDriverState();
    // Kept under a flag of its own, because a clear sends the driver's state without the pass's.
    if (std::exchange(m_passStateChanged, false))
        m_stateCache.apply(m_passState);
}

void CCommonGLDriver::restoreRenderState()
{
    m_stateCache.restore();
    // Textures are forgotten and bound again on demand, while the unit, the alignment and the
    // buffers are sent again from their cached values.
    m_bindings->textures = {};
    glActiveTexture(GL_TEXTURE0 + m_bindings->activeTextureUnit);
    glPixelStorei(GL_UNPACK_ALIGNMENT, m_bindings->unpackAlignment);
    // Forced, since the cache is compared with itself here and would skip every call.
    for (E_BUFFER_TYPE type : {E_BUFFER_TYPE::Vertex, E_BUFFER_TYPE::Index})
        bindGLBuffer(*m_bindings, type, m_bindings->buffers[static_cast<size_t>(type)], true);
}

void CCommonGLDriver::clearBuffersImpl(uint32_t mask)
{
    const bool screen = isDrawingToScreen();
    // glClear ignores the viewport but obeys the scissor, so on a screen with a margin the
    // viewport serves as the scissor unless one is already in use.
    if (screen && getFramebuffer()->hasMargin() && !m_renderState.scissorTest)
    {
        m_renderState.scissorTest = true;
        m_renderState.scissor = getViewport();
    }
    applyDriverState();

    GLbitfield buffers = 0;
    if (mask & ECF_COLOR)
        buffers |= GL_COLOR_BUFFER_BIT;
    // Coverage is cleared along with colour, and only for the screen.
    if ((mask & ECF_COLOR) && screen && hasFeature(E_DRIVER_FEATURE::CoverageSampling))
        buffers |= GL_COVERAGE_BUFFER_BIT_NV;
    if (mask & ECF_DEPTH)
        buffers |= GL_DEPTH_BUFFER_BIT;
    if (mask & ECF_STENCIL)
        buffers |= GL_STENCIL_BUFFER_BIT;
    m_stateCache.clear(buffers);
}

void CCommonGLDriver::flushSoftwareRasteriser(uint32_t primitives)
{
    if (!m_softwareRasteriser)
        return;
    // Three draws of 4000 count 4000, 8000 and 12000, so the third one flushes. Counting then
    // restarts at 0, and the surplus of 2000 is not carried over.
    m_primitivesSinceFlush += primitives;
    if (m_primitivesSinceFlush < kPrimitivesPerSoftwareFlush)
        return;
    glFlush();
    m_primitivesSinceFlush = 0;
}

void CCommonGLDriver::countDraw(const CPrimitiveStream& primitives)
{
    SFrameCounters& counters = getFrameCounters();
    counters.primitives += primitives.getPrimitiveCount();
    // Blending is read from the current pass state, so a draw must be counted while its own pass
    // is still set.
    if (m_in2DMode)
        ++(m_passState.blend ? counters.blendedDraws2D : counters.solidDraws2D);
    else
        ++(m_passState.blend ? counters.blendedDraws3D : counters.solidDraws3D);
}

}  // namespace ombrel::video
