/*
 * Draws a row of glyph cells as one triangle strip from a vertex array kept in memory. SetGlyph
 * writes texture coordinates and Layout writes positions and normals into that array; both mark it
 * dirty, and Render copies it to the dynamic buffer before drawing. The number of cells is fixed
 * when the object is built, so the array and the buffer keep their size. Layout must have run
 * before the first draw, or the cells have no extent.
 */
#include "Render/Nameplates/LEDDisplayNode.h"

#include "ombrel/core/Memory.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/buffer/CPrimitiveStream.h"
#include "ombrel/video/buffer/IBuffer.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <cstddef>
#include <cstring>

using namespace ombrel;

LEDDisplayNode::LEDDisplayNode(video::IVideoDriver& driver, const video::TexturePtr& glyphs, uint32_t glyphCount,
                               uint32_t cellCount, float cellHeight, video::SColor first, video::SColor second)
    : m_cellHeight(cellHeight), m_cellCount(cellCount), m_glyphCount(glyphCount)
{
    if (glyphs)
    {
        m_textureWidth = glyphs->getSize().Width;
        m_textureHeight = glyphs->getSize().Height;
    }
    // Guarded: the texture and the glyph count come from data.
    m_glyphU = m_glyphCount ? 1.0f / static_cast<float>(m_glyphCount) : 0.0f;
    SetCellHeight(cellHeight);

    m_vertices.assign(4 * static_cast<size_t>(m_cellCount), SVertex{});
    // Even vertices lie on the edge through the origin and odd ones on the edge a cell's height
    // away, so the two colours blend across the height of each cell.
    for (size_t i = 0; i < m_vertices.size(); ++i)
        m_vertices[i].colour = i % 2 == 0 ? first : second;

    using namespace video;
    const uint32_t bytes = static_cast<uint32_t>(m_vertices.size() * sizeof(SVertex));
    // Never asks for a block of zero bytes, which a row without cells would otherwise do.
    memory::Block block = memory::allocateBlock(bytes ? bytes : 1);
    if (bytes)
        std::memcpy(block.get(), m_vertices.data(), bytes);
    const auto buffer = driver.createBuffer(
        {.usage = E_BUFFER_USAGE::Dynamic, .size = bytes, .ownedData = std::move(block), .hostBufferCount = 1});
    m_vertexStreams = CVertexStreams::allocate(1, attributeMask(EVA_NORMAL, EVA_COLOR0));
    // The four streams read one interleaved buffer, each at its own offset and with the whole
    // vertex as stride, so a change to SVertex must be matched here.
    m_vertexStreams->getStream(EVA_POSITION).bind(buffer, offsetof(SVertex, position), EVCT_FLOAT, 3, sizeof(SVertex));
    m_vertexStreams->getStream(EVA_TEXCOORD0).bind(buffer, offsetof(SVertex, u), EVCT_FLOAT, 2, sizeof(SVertex));
    m_vertexStreams->getStream(EVA_NORMAL).bind(buffer, offsetof(SVertex, normal), EVCT_FLOAT, 3, sizeof(SVertex));
    m_vertexStreams->getStream(EVA_COLOR0)
        .bind(buffer, offsetof(SVertex, colour), EVCT_UNSIGNED_BYTE, 4, sizeof(SVertex));
    m_vertexStreams->setVertexCount(static_cast<uint32_t>(m_vertices.size()));
    m_vertexStreams->updateFlags();

    m_material = driver.getMaterialRendererManager()->createBuiltInMaterial(EMT_UNLIT_TEXTURED_BLEND_NO_DEPTH);
    if (m_material && glyphs)
        m_material->setTexture(glyphs);

    // Starts at a value that is no glyph: with 0 here, SetGlyph would take glyph 0 as already
    // shown and return before writing its texture coordinates.
    m_cellGlyphs.assign(m_cellCount, ~0u);
    for (uint32_t cell = 0; cell < m_cellCount; ++cell)
        SetGlyph(cell, 0);
}

LEDDisplayNode::~LEDDisplayNode() = default;

// Takes the glyph's share of the texture's width. With 14 glyphs, glyph 3 runs from u = 3/14 to
// 4/14. A cell out of range is ignored, but the glyph is not checked against the glyph count, so
// callers must keep it in range.
void LEDDisplayNode::SetGlyph(uint32_t cell, uint32_t glyph)
{
    if (cell >= m_cellCount || m_cellGlyphs[cell] == glyph)
        return;
    const float u0 = static_cast<float>(glyph) * m_glyphU;
    const float u1 = u0 + m_glyphU;
    SVertex* quad = &m_vertices[4 * static_cast<size_t>(cell)];
    const float us[4] = {u0, u0, u1, u1};
    const float vs[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
    {
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
    m_cellGlyphs[cell] = glyph;
    m_dirty = true;
}

// For example, a texture of 448 by 64 with 14 glyphs has glyphs 32 wide, half their height, so a
// height of 2 gives a width of 1. The vertices change only at the next Layout.
void LEDDisplayNode::SetCellHeight(float height)
{
    m_cellHeight = height;
    m_cellWidth = m_glyphCount && m_textureHeight
                      ? height * (static_cast<float>(m_textureWidth) / static_cast<float>(m_glyphCount) /
                                  static_cast<float>(m_textureHeight))
                      : 0.0f;
}

void LEDDisplayNode::Layout(const core::vector3df& origin, const core::vector3df& right, const core::vector3df& up,
                            const core::vector3df& normal)
{
    core::vector3df corner = origin;
    for (uint32_t cell = 0; cell < m_cellCount; ++cell)
    {
        SVertex* quad = &m_vertices[4 * static_cast<size_t>(cell)];
        const core::vector3df across = right * m_cellWidth;
        const core::vector3df tall = up * m_cellHeight;
        quad[0].position = corner;
        quad[1].position = corner + tall;
        quad[2].position = corner + across;
        quad[3].position = corner + across + tall;
        for (int i = 0; i < 4; ++i)
            quad[i].normal = normal;
        // The next cell starts exactly on this one's far edge. Its first two vertices then repeat
        // this cell's last two, which gives the joining triangles of the strip no area; a gap
        // between cells would make them visible.
        corner = quad[2].position;
    }
    m_dirty = true;
}

void LEDDisplayNode::Upload()
{
    if (!m_dirty || m_vertices.empty())
        return;
    // Any of the streams would do, as they share this buffer.
    video::IBuffer& buffer = *m_vertexStreams->getStream(video::EVA_POSITION).buffer;
    const uint32_t bytes = static_cast<uint32_t>(m_vertices.size() * sizeof(SVertex));
    // The old contents are discarded, so the whole array is written and not just the changed
    // cells. If mapping fails the dirty mark stays, and the next Render tries again.
    if (void* mapped = buffer.map(video::E_BUFFER_MAP_ACCESS::Write, 0, bytes, video::EBMF_DISCARD))
    {
        std::memcpy(mapped, m_vertices.data(), bytes);
        buffer.unmap();
        m_dirty = false;
    }
}

void LEDDisplayNode::Render(video::IVideoDriver& driver)
{
    if (m_vertices.empty())
        return;
    Upload();
    // The positions from Layout are used as world positions, so no node transform may be applied
    // on top.
    driver.setTransform(video::ETS_WORLD, core::kIdentityMatrix4);
    driver.setMaterial(m_material);
    // One strip over every cell: neighbours are joined by degenerate triangles.
    driver.draw(*m_vertexStreams, video::CPrimitiveStream::ofVertices(video::EPT_TRIANGLE_STRIP, 0,
                                                                      static_cast<uint32_t>(m_vertices.size())));
}
