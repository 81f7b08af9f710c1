#pragma once

#include "ombrel/core/vector3d.h"
#include "ombrel/video/SColor.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace ombrel::video
{
class CVertexStreams;
class IVideoDriver;
}  // namespace ombrel::video

/// A row of character cells cut from a strip of glyphs side by side, like a segment display; one draw for the row.
class LEDDisplayNode
{
public:
    struct SVertex
    {
        ombrel::core::vector3df position;
        float u = 0.0f, v = 0.0f;
        ombrel::core::vector3df normal;
        ombrel::video::SColor colour;
    };
    static_assert(sizeof(SVertex) == 36);

    /// The texture's size sets the cells' width for the height given.
    LEDDisplayNode(ombrel::video::IVideoDriver& driver, const ombrel::video::TexturePtr& glyphs, uint32_t glyphCount,
                   uint32_t cellCount, float cellHeight, ombrel::video::SColor first, ombrel::video::SColor second);
    ~LEDDisplayNode();
    LEDDisplayNode(const LEDDisplayNode&) = delete;
    LEDDisplayNode& operator=(const LEDDisplayNode&) = delete;

    void SetGlyph(uint32_t cell, uint32_t glyph);
    uint32_t GetGlyph(uint32_t cell) const { return cell < m_cellGlyphs.size() ? m_cellGlyphs[cell] : ~0u; }
    /// The width follows the height, in the proportion of one glyph of the texture.
    void SetCellHeight(float height);
    float GetCellWidth() const { return m_cellWidth; }
    /// Places the cells one after the other from the origin along `right`, `up` tall.
    void Layout(const ombrel::core::vector3df& origin, const ombrel::core::vector3df& right,
                const ombrel::core::vector3df& up, const ombrel::core::vector3df& normal);
    void Render(ombrel::video::IVideoDriver& driver);
    const boost::intrusive_ptr<ombrel::video::CMaterial>& GetMaterial() const { return m_material; }
    const std::vector<SVertex>& GetVertices() const { return m_vertices; }

private:
    void Upload();

    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    boost::intrusive_ptr<ombrel::video::CMaterial> m_material;
    std::vector<SVertex> m_vertices;  ///< four for each cell
    boost::intrusive_ptr<ombrel::video::CVertexStreams> m_vertexStreams;
    float m_glyphU = 0.0f;
    uint32_t m_cellCount = 0;
    uint32_t m_glyphCount = 0;
    std::vector<uint32_t> m_cellGlyphs;
    bool m_dirty = true;
};
