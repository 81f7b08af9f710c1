/*
 * Draws with GLSL programs and vertex arrays. applyMaterialPass0() puts the program of the first
 * pass in use; drawImpl() then goes through the passes, commits the later programs itself, points
 * the shader inputs at the vertex streams and issues the draw. m_program and m_enabledArrays
 * mirror what OpenGL was told, which saves calls between draws and lets restoreShadowState() send
 * them again. Buffer objects and client memory share one path, where bindSource() supplies the
 * base for the offsets.
 */
#include "ombrel/video/gles/CProgrammableGLDriver.h"

#include "dravo/app/App.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/gles/CBuffer.h"
#include "ombrel/video/gles/CGLSLShader.h"
#include "ombrel/video/gles/CGLSLShaderManager.h"
#include "ombrel/video/gles/GLPrimitives.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialVertexAttributeMap.h"
#include "ombrel/video/texture/ITexture.h"

#include <utility>

namespace ombrel::video
{
namespace
{

constexpr uint32_t kTrackedArrayCount = 32;

/// 0 for the types that OpenGL ES 2.0 cannot fetch.
GLenum toGLType(E_VERTEX_COMPONENT_TYPE type)
{
    constexpr GLenum kTypes[] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, 0, 0, GL_FLOAT};
    return type < std::size(kTypes) ? kTypes[type] : 0;
}

/// Integer directions, colours and weights are fractions; integer positions, coordinates and indices are not.
bool isNormalized(const SVertexStream& stream)
{
    // The range test relies on the order of the attribute values. An unsigned colour byte of 255
    // reaches the shader as 1.0, while a position short of 300 arrives as 300.0.
    const E_VERTEX_ATTRIBUTE attribute = stream.attribute;
    return stream.type != EVCT_FLOAT &&
           ((attribute >= EVA_NORMAL && attribute <= EVA_SKIN_WEIGHTS) || attribute == EVA_CUSTOM);
}

/// What a shader input reads when no stream feeds it.
std::array<float, 4> getDefaultValue(E_VERTEX_ATTRIBUTE attribute)
{
    if (attribute == EVA_NORMAL)
        return {0, 0, 1, 1};
    if (attribute == EVA_COLOR0 || attribute == EVA_COLOR1 || attribute == EVA_CUSTOM)
        return {1, 1, 1, 1};
    if (attribute >= EVA_TANGENT0 && attribute <= EVA_TANGENT3)
        return {1, 0, 0, 1};
    if (attribute >= EVA_BINORMAL0 && attribute <= EVA_BINORMAL3)
        return {0, 1, 0, 1};
    return {0, 0, 0, attribute == EVA_INSTANCE_ID ? 0.0f : 1.0f};
}

void enableArray(GLuint location, uint32_t enabledArrays)
{
    // Shifting the mask by 32 or more is undefined, so a location past its bits is simply
    // disabled.
    if (location < kTrackedArrayCount && (enabledArrays >> location & 1))
        glEnableVertexAttribArray(location);
    else
        glDisableVertexAttribArray(location);
}

}  // namespace

boost::intrusive_ptr<IVideoDriver> createProgrammableGLDriver(IDevice* device)
{
    if (!hasGraphicsContext())
        return nullptr;
    const boost::intrusive_ptr<CProgrammableGLDriver> driver(new CProgrammableGLDriver(device));
    const dravo::CreationSettings& settings = dravo::App::GetInstance()->GetCreationSettings();
    return driver->genericDriverInit({settings.width, settings.height}) ? driver : nullptr;
}

CProgrammableGLDriver::CProgrammableGLDriver(IDevice* device)
    : CCommonGLDriver(device, std::make_unique<CGLSLShaderManager>()), m_shaderHandler(*this)
{
    m_shaderHandler.queryLimits();
}

CProgrammableGLDriver::~CProgrammableGLDriver()
{
    // Called here because m_shaderHandler still exists and virtual calls still reach this class;
    // neither holds once the base destructor runs.
    shutdown();
}

int CProgrammableGLDriver::setTransformImpl(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix,
                                            const core::aabbox3d<float>& box, int worldSlot)
{
    CDerivedMatrixCache& matrices = m_shaderHandler.getMatrices();
    if (state == ETS_WORLD)
    {
        matrices.setWorld(matrix);
        m_worldBox = box;
    }
    else if (state == ETS_VIEW)
    {
        matrices.setView(matrix);
    }
    else
    {
        core::CMatrix4<float> projection = matrix;
        core::CMatrix4<float> compensation;
        adjustProjectionForTarget(projection);
        adjustProjectionForTarget(compensation);
        matrices.setProjection(projection, compensation);
    }
    return worldSlot;
}

void CProgrammableGLDriver::restoreShadowState()
{
    restoreRenderState();
    // Sent without a comparison, since m_program tells what should be in use, not what the context
    // now holds.
    glUseProgram(m_program);
    for (GLuint location = 0; location < m_shaderHandler.getVertexArrayCount(); ++location)
        enableArray(location, m_enabledArrays);
    m_forceMaterialCommit = true;
}

void CProgrammableGLDriver::applyMaterialPass0()
{
    commitPassProgram(m_drawMaterial->getRenderer()->getPass(m_drawTechnique));
}

void CProgrammableGLDriver::commitPassProgram(const SRenderPass& pass)
{
    // OpenGL does not give a deleted program's name out again while that program is in use.
    const uint32_t program = static_cast<const CGLSLShader&>(*pass.shader).getProgram();
    if (std::exchange(m_program, program) != program)
        glUseProgram(program);
    if (program != 0)
        m_shaderHandler.commitPassParameters(*m_drawMaterial, pass);
}

bool CProgrammableGLDriver::drawImpl(const CVertexStreams& streams, const CPrimitiveStream& primitives,
                                     CDriverBinding**)
{
    countDraw(primitives);
    const CVertexAttributeMap defaultMap(&streams);
    const std::vector<SRenderPass>& passes = m_drawMaterial->getRenderer()->getTechnique(m_drawTechnique).passes;
    for (unsigned i = 0; i < passes.size(); ++i)
    {
        const SRenderPass& pass = passes[i];
        if (i > 0)
        {
            // Later passes bring their own render state and program. The flags ask for state and
            // material to be committed anew rather than judged by what the previous pass left.
            m_passState = pass.renderState;
            m_passStateChanged = m_forcePassStateReload = m_forceMaterialCommit = true;
            commitPassProgram(pass);
        }
        applyRenderStates();
        if (m_program == 0)
            continue;

        const CVertexAttributeMap* given = m_drawAttributeMap ? m_drawAttributeMap->get(m_drawTechnique, i) : nullptr;
        const CVertexAttributeMap& map = given ? *given : defaultMap;
        m_shaderHandler.commitCurrentMaterialIndirectParameters(*m_drawMaterial, pass,
                                                                {streams, map, getViewport(), m_passState.pointSize});
        setupArrays(*pass.shader, streams, map);
        drawBoundArrays(primitives);
        flushSoftwareRasteriser(primitives.getPrimitiveCount());
    }
    return true;
}

bool CProgrammableGLDriver::redrawImpl(const CPrimitiveStream& primitives, CDriverBinding**)
{
    // Sets up no program, arrays or render state: it depends on those of the preceding draw still
    // being in place, and binds only the index source.
    countDraw(primitives);
    drawBoundArrays(primitives);
    return true;
}

std::optional<uintptr_t> CProgrammableGLDriver::bindSource(IBuffer* buffer, E_BUFFER_TYPE type)
{
    if (buffer && !buffer->isClientOnly() && buffer->getType() == type &&
        static_cast<CBuffer*>(buffer)->bindForDrawing())
        return 0;
    // With no buffer bound to the target, OpenGL reads pointer arguments as addresses instead of
    // offsets, so client data needs this first. A buffer of another type, or one that fails to
    // bind, also gets here.
    bindGLBuffer(getBindings(), type, 0);
    if (!buffer || !buffer->getClientData())
        return std::nullopt;
    return reinterpret_cast<uintptr_t>(buffer->getClientData());
}

void CProgrammableGLDriver::setupArrays(const IShader& shader, const CVertexStreams& streams,
                                        const CVertexAttributeMap& map)
{
    const IBuffer* bound = nullptr;
    std::optional<uintptr_t> base;
    uint32_t enabled = 0;
    for (const SShaderVertexAttributeDef& input : shader.getVertexAttributes())
    {
        // A negative index turns into a huge one in the cast, so it fails the bounds test and the
        // input counts as unfed.
        const auto index = static_cast<size_t>(map.getStreamIndex(input.attribute));
        const SVertexStream* stream = index < streams.getStreams().size() ? &streams.getStreams()[index] : nullptr;
        const bool fed = stream && stream->buffer && toGLType(stream->type) != 0;
        // Consecutive inputs from the same buffer bind it once and share the base. An empty base
        // is shared too, so each of them falls back to its default.
        if (fed && std::exchange(bound, stream->buffer.get()) != stream->buffer.get())
            base = bindSource(stream->buffer.get(), E_BUFFER_TYPE::Vertex);
        if (!fed || !base)
        {
            // OpenGL uses this constant only while the array is disabled; the bit of this location
            // stays clear, and the loop at the end turns the array off.
            glVertexAttrib4fv(input.location, getDefaultValue(input.attribute).data());
            continue;
        }
        // An input of 4 components fed by a stream of 3 fetches 3, and OpenGL fills in 1 for the
        // last.
        glVertexAttribPointer(input.location, std::min<GLint>(stream->count, input.componentCount),
                              toGLType(stream->type), isNormalized(*stream), stream->stride,
                              reinterpret_cast<const void*>(*base + stream->offset));
        enabled |= 1u << input.location;
    }

    // Visits only the locations whose state changed. From 0b0111 to 0b0101 the difference is
    // 0b0010, so location 1 alone is disabled. Each round drops the lowest set bit.
    for (uint32_t changed = std::exchange(m_enabledArrays, enabled) ^ enabled; changed != 0; changed &= changed - 1)
        enableArray(static_cast<GLuint>(std::countr_zero(changed)), enabled);
}

void CProgrammableGLDriver::drawBoundArrays(const CPrimitiveStream& primitives)
{
    std::optional<uintptr_t> indexBase;
    // Quads without an index buffer pass through here as well, which unbinds the index target and
    // leaves them with base 0. An index buffer without data draws nothing.
    if (primitives.indexBuffer || primitives.primitiveType == EPT_QUADS)
        indexBase = bindSource(primitives.indexBuffer.get(), E_BUFFER_TYPE::Index);
    if (indexBase || !primitives.indexBuffer)
        drawPrimitives(primitives, m_passState.polygonMode, indexBase.value_or(0));
}

}  // namespace ombrel::video
