/*
 * Collects triangles and lines in arrays in main memory and hands each run of one type and state
 * to the driver in a single draw call. The append methods ask `makeRoom` for space, which draws
 * what waits if the new geometry cannot join it, and then write behind the end of `m_range`.
 * `flush` turns the current fields into a material and a render state, draws the range and moves
 * on. The fields are read only then, so a change of state has to flush before it stores the new
 * value.
 */
#include "swfplayer/render/MeshBuffer.h"

#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/buffer/CPrimitiveStream.h"
#include "ombrel/video/texture/ITexture.h"
#include "swfplayer/render/GlyphTextureSource.h"

#include <cstddef>

namespace swfplayer
{

using namespace ombrel::video;
using ombrel::core::CMatrix4;
using ombrel::core::vector2d;
using ombrel::core::vector4d;

namespace
{

constexpr size_t kInitialCapacity = 2048;
constexpr float kSameColorTolerance = 1e-6f;

/// The repeated first and last vertex that join a strip to its neighbours.
constexpr size_t kStripJoints = 2;

vector2d<float> toEngine(Point point)
{
    return {point.x, point.y};
}

vector4d<float> toEngine(const std::array<float, 4>& values)
{
    return {values[0], values[1], values[2], values[3]};
}

CMatrix4<float> toEngine(const Matrix& m)
{
    return CMatrix4<float>::fromAxes({m.m00, m.m10, 0.0f}, {m.m01, m.m11, 0.0f}, {0.0f, 0.0f, 1.0f},
                                     {m.m02, m.m12, 0.0f});
}

}  // namespace

MeshBuffer::MeshBuffer(IVideoDriver& driver)
    : m_driver(driver), m_techniques(driver),
      m_vertexBuffer(driver.createBuffer({.type = E_BUFFER_TYPE::Vertex, .usage = E_BUFFER_USAGE::None})),
      m_indexBuffer(driver.createBuffer({.type = E_BUFFER_TYPE::Index, .usage = E_BUFFER_USAGE::None})),
      m_streams(CVertexStreams::allocate(1, attributeMask(EVA_COLOR0)))
{
    reserve(kInitialCapacity, kInitialCapacity);

    constexpr uint16_t kStride = sizeof(MeshVertex);
    m_streams->getStream(EVA_POSITION).bind(m_vertexBuffer, offsetof(MeshVertex, position), EVCT_FLOAT, 3, kStride);
    m_streams->getStream(EVA_TEXCOORD0).bind(m_vertexBuffer, offsetof(MeshVertex, uv), EVCT_FLOAT, 2, kStride);
    m_streams->getStream(EVA_COLOR0).bind(m_vertexBuffer, offsetof(MeshVertex, color), EVCT_UNSIGNED_BYTE, 4, kStride);
    m_streams->updateFlags();
}

MeshBuffer::~MeshBuffer() = default;

// Growing an array may move it, so the buffer is given the new address and size at once. The
// resize keeps vertices that already wait.
void MeshBuffer::reserve(size_t vertexCount, size_t indexCount)
{
    if (vertexCount > m_vertices.size())
    {
        m_vertices.resize(vertexCount);
        m_vertexBuffer->reset(static_cast<uint32_t>(vertexCount * sizeof(MeshVertex)), m_vertices.data());
    }
    if (indexCount > m_indices.size())
    {
        m_indices.resize(indexCount);
        m_indexBuffer->reset(static_cast<uint32_t>(indexCount * sizeof(uint16_t)), m_indices.data());
    }
}

// Forgets what waits without drawing it, so the previous frame must have been flushed.
void MeshBuffer::beginFrame()
{
    m_range = {};
    m_slot = TechniqueSlot::Default;
    m_maskMode = MaskMode::None;
    m_additiveColor = {};
}

bool MeshBuffer::makeRoom(E_PRIMITIVE_TYPE type, size_t vertexCount, size_t indexCount)
{
    if (vertexCount == 0 || vertexCount > kMaxMeshVertices)
        return false;

    const size_t vertexLimit = std::min(m_vertices.size(), kMaxMeshVertices);
    // With 2000 of 2048 vertices waiting, 100 more cause a flush. In `Restart` mode they then
    // start at 0 and fit; otherwise the array grows to 2100, if `kMaxMeshVertices` allows it.
    if (type != m_range.type || m_range.endVertex + vertexCount >= vertexLimit ||
        m_range.endIndex + indexCount > m_indices.size())
        flush();
    // Nothing waits here, since a sum above the maximum has also met the flush condition above.
    // The range can go back to the start of the arrays without losing geometry.
    if (m_range.endVertex + vertexCount > kMaxMeshVertices)
        m_range = {};
    m_range.type = type;
    reserve(m_range.endVertex + vertexCount, m_range.endIndex + indexCount);
    return true;
}

// Gives plain vertices running indices, so that they can share a range with indexed triangles.
void MeshBuffer::pushVertex(const MeshVertex& vertex)
{
    m_indices[m_range.endIndex++] = static_cast<uint16_t>(m_range.endVertex);
    m_vertices[m_range.endVertex++] = vertex;
}

void MeshBuffer::appendPrimitives(std::span<const MeshVertex> vertices, E_PRIMITIVE_TYPE type)
{
    const size_t room = vertices.size() + kStripJoints;
    if (vertices.empty() || !makeRoom(type, room, room))
        return;

    // Strips are joined by triangles without area: A B C D and E F G H become A B C D D E E F G H
    // H. The last vertex is repeated every time, the first only when something waits before it.
    const bool isStrip = type == EPT_TRIANGLE_STRIP;
    if (isStrip && m_range.endVertex > m_range.firstVertex)
        pushVertex(vertices.front());
    for (const MeshVertex& vertex : vertices)
        pushVertex(vertex);
    if (isStrip)
        pushVertex(vertices.back());

    // Two line strips cannot be joined, as a segment would appear between them, so each is drawn
    // at once.
    if (type == EPT_LINE_STRIP)
        flush();
}

void MeshBuffer::appendIndexed(std::span<const MeshVertex> vertices, std::span<const uint16_t> indices)
{
    if (!makeRoom(EPT_TRIANGLES, vertices.size(), indices.size()))
        return;

    // Indices count from the first vertex of the mesh and are shifted to where it lands: behind
    // 100 vertices, 3 becomes 103. This has to happen before `endVertex` moves.
    for (const uint16_t index : indices)
        m_indices[m_range.endIndex++] = static_cast<uint16_t>(m_range.endVertex + index);
    std::ranges::copy(vertices, m_vertices.data() + m_range.endVertex);
    m_range.endVertex += vertices.size();
}

void MeshBuffer::flush()
{
    if (m_range.endVertex == m_range.firstVertex)
        return;

    // Only a glyph cache keeps its pixels in main memory.
    if (m_glyphSource && m_texture && m_texture->getData())
        m_glyphSource->unlockCaches();

    selectMaterial();
    applyRenderState();
    m_streams->setVertexCount(static_cast<uint32_t>(m_range.endVertex));
    m_driver.draw(*m_streams, {.indexBuffer = m_indexBuffer,
                               .indexOffset = static_cast<uint32_t>(m_range.firstIndex * sizeof(uint16_t)),
                               .indexCount = static_cast<uint32_t>(m_range.endIndex - m_range.firstIndex),
                               .vertexStart = static_cast<uint32_t>(m_range.firstVertex),
                               .vertexEnd = static_cast<uint32_t>(m_range.endVertex),
                               .indexType = E_INDEX_TYPE::U16,
                               .primitiveType = m_range.type});

    // In `Restart` mode the next geometry overwrites what was just drawn; otherwise it goes behind
    // it until `makeRoom` starts over.
    if (m_mode == MeshBufferMode::Restart)
        m_range.endVertex = m_range.endIndex = 0;
    m_range.firstVertex = m_range.endVertex;
    m_range.firstIndex = m_range.endIndex;
}

void MeshBuffer::selectMaterial()
{
    const bool isDebugging = m_debugMode != DebugDrawMode::Off;
    const TechniqueEntry& entry = m_techniques[isDebugging ? TechniqueSlot::Debug : m_slot];
    const TexturePtr& texture = isDebugging ? m_whiteTexture : m_texture;
    if (CMaterial* material = entry.material.get())
    {
        material->setTechnique(chooseTechnique(entry, texture.get()));
        material->setParameter(entry.texture, texture);
        material->setParameter(entry.textureCb, m_cbPlane);
        material->setParameter(entry.textureCr, m_crPlane);
        material->setParameterCvt(entry.additiveColor, toEngine(m_additiveColor));
        if (texture)
        {
            // The shader adds this to the texel, which makes an alpha texture white instead of black.
            const float lift = texture->getPixelFormat() == E_PIXEL_FORMAT::A8 ? 1.0f : 0.0f;
            material->setParameterCvt(entry.diffuseColor, vector4d<float>{lift, lift, lift, 0.0f});
            setFilterParameters(entry, *texture);
        }
    }
    m_driver.setMaterial(entry.material);
}

uint8_t MeshBuffer::chooseTechnique(const TechniqueEntry& entry, const ITexture* texture) const
{
    // Without the null test, a missing texture would match a white texture that is not set yet and
    // pass for a solid colour.
    if (texture && texture == m_whiteTexture.get())
        return entry.solidTechnique;
    return texture && texture->getLinkedTexture() ? entry.splitTechnique : entry.technique;
}

void MeshBuffer::setFilterParameters(const TechniqueEntry& entry, const ITexture& texture) const
{
    CMaterial& material = *entry.material;
    switch (m_slot)
    {
    case TechniqueSlot::BlurHorizontal:
        // Turns texels into texture coordinates: 2 texels on a texture 256 wide give 2 / 256 =
        // 0.0078125.
        material.setParameter(entry.blurSize, m_filter.blurAmount / float(texture.getWidth()));
        break;
    case TechniqueSlot::BlurVertical:
        material.setParameter(entry.blurSize, m_filter.blurAmount / float(texture.getHeight()));
        break;
    case TechniqueSlot::ColorMatrix:
        material.setParameter(entry.colorMatrix, CMatrix4<float>{m_filter.colorMatrix.matrix});
        material.setParameterCvt(entry.colorOffsets, toEngine(m_filter.colorMatrix.offsets));
        break;
    case TechniqueSlot::AlphaMask:
        material.setParameter(entry.textureMap, m_filter.map);
        material.setParameter(entry.uvMatrix, toEngine(m_filter.uvMatrix));
        break;
    case TechniqueSlot::Displacement:
        material.setParameter(entry.textureMap, m_filter.map);
        material.setParameter(entry.component, toEngine(m_filter.component));
        material.setParameter(entry.scale, toEngine(m_filter.scale));
        material.setParameter(entry.mapPoint, toEngine(m_filter.mapPoint));
        material.setParameter(entry.mapScale, toEngine(m_filter.mapScale));
        break;
    default: break;
    }
}

// A mask being written changes depth alone, so colour writes and blending are off. Masked content
// tests for equal depth and writes none; without a mask there is no depth test. Debug drawing
// counts as unmasked, so the shapes of masks show too.
void MeshBuffer::applyRenderState()
{
    const bool isDebugging = m_debugMode != DebugDrawMode::Off;
    const MaskMode mask = isDebugging ? MaskMode::None : m_maskMode;
    const bool writesColor = mask != MaskMode::Writing;

    auto& frame = m_driver.editRenderState();
    frame.redMask = frame.greenMask = frame.blueMask = frame.alphaMask = writesColor;

    auto& pass = m_driver.editPassRenderState();
    pass.depthTest = mask != MaskMode::None;
    pass.depthFunc = mask == MaskMode::Masked ? ECF_EQUAL : ECF_LESS_EQUAL;
    pass.depthWrite = mask == MaskMode::Writing;
    pass.blend = writesColor && m_debugMode != DebugDrawMode::Outlines;
    pass.polygonMode = pass.backPolygonMode = m_debugMode == DebugDrawMode::Outlines ? EPM_LINE : EPM_FILL;
    pass.lineWidth = m_range.type == EPT_LINE_STRIP && m_lineWidth > 1.0f ? m_lineWidth : 1.0f;
}

void MeshBuffer::setTexture(ITexture* texture, E_TEXTURE_CLAMP wrap)
{
    // Comparing the S axis is enough for a texture set here, as all three axes get the same mode
    // below. That mode belongs to the texture, so geometry waiting with the old one is drawn
    // before it changes.
    if (texture == m_texture && (!texture || texture->getWrap(E_TEXTURE_AXIS::S) == wrap))
        return;

    flush();
    m_texture = texture;
    if (!texture)
        return;
    for (const E_TEXTURE_AXIS axis : {E_TEXTURE_AXIS::S, E_TEXTURE_AXIS::T, E_TEXTURE_AXIS::R})
        texture->setWrap(axis, wrap);
}

void MeshBuffer::setVideoPlanes(ITexture* cb, ITexture* cr)
{
    flush();
    m_cbPlane = cb;
    m_crPlane = cr;
}

void MeshBuffer::clearTextures()
{
    // Waiting geometry still needs the textures, so it is drawn before they are let go.
    flush();
    m_texture = m_cbPlane = m_crPlane = m_filter.map = nullptr;
    m_techniques.clearTextures();
}

void MeshBuffer::setAdditiveColor(const Color& color)
{
    // A difference of up to 0.000001 per channel breaks no batch. The stored colour stays as it
    // was then, so small steps cannot add up unnoticed.
    if (std::ranges::equal(color, m_additiveColor,
                           [](float a, float b) { return std::abs(a - b) <= kSameColorTolerance; }))
        return;
    flush();
    m_additiveColor = color;
}

// Flushes even if the caller changes nothing. Write through the reference before appending more
// geometry, as later writes would also change what waits by then.
FilterParameters& MeshBuffer::editFilterParameters()
{
    flush();
    return m_filter;
}

}  // namespace swfplayer
