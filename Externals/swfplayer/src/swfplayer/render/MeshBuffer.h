#pragma once

#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/EPrimitiveType.h"
#include "ombrel/video/texture/TextureEnums.h"
#include "swfplayer/render/RenderHandlerBase.h"
#include "swfplayer/render/TechniqueTable.h"

namespace swfplayer
{

enum class MaskMode
{
    None = 0,
    Writing = 1,  ///< shapes go into the depth buffer only
    Masked = 2    ///< only what has the depth of the mask shows
};

/// What the filter techniques read. Places and sizes are in texture coordinates.
struct FilterParameters
{
    float blurAmount = 0.0f;  ///< texels from one sample to the next
    ColorMatrix colorMatrix;
    ombrel::video::TexturePtr map;  ///< of a displacement or an alpha mask
    Matrix uvMatrix;                ///< from the masked picture to its mask
    Point component;                ///< the map's channels that move a pixel along x and y
    Point scale;                    ///< the full displacement, in fractions of the frame
    Point mapPoint;
    Point mapScale;
};

/// Gathers geometry until the state changes, and then draws it with one call. Every setter flushes on a change.
class MeshBuffer
{
public:
    using Color = std::array<float, 4>;

    explicit MeshBuffer(ombrel::video::IVideoDriver& driver);
    ~MeshBuffer();

    void beginFrame();

    /// A triangle list, a triangle strip or a line strip, without indices.
    void appendPrimitives(std::span<const MeshVertex> vertices, ombrel::video::E_PRIMITIVE_TYPE type);
    void appendIndexed(std::span<const MeshVertex> vertices, std::span<const uint16_t> indices);
    void flush();

    /// The buffers never shrink.
    void reserve(size_t vertexCount, size_t indexCount);

    void setTexture(ombrel::video::ITexture* texture, ombrel::video::E_TEXTURE_CLAMP wrap);
    void setVideoPlanes(ombrel::video::ITexture* cb, ombrel::video::ITexture* cr);
    void clearTextures();

    TechniqueSlot getSlot() const { return m_slot; }
    void setSlot(TechniqueSlot slot) { change(m_slot, slot); }
    MaskMode getMaskMode() const { return m_maskMode; }
    void setMaskMode(MaskMode mode) { change(m_maskMode, mode); }

    /// Added to what is drawn; channels from 0 to 1.
    void setAdditiveColor(const Color& color);

    /// In pixels.
    void setLineWidth(float width) { change(m_lineWidth, width); }
    FilterParameters& editFilterParameters();

    void setMode(MeshBufferMode mode) { change(m_mode, mode); }
    void setDebugDrawMode(DebugDrawMode mode) { change(m_debugMode, mode); }
    void setWhiteTexture(ombrel::video::ITexture* texture) { m_whiteTexture = texture; }
    void setGlyphTextureSource(GlyphTextureSource* source) { change(m_glyphSource, source); }

private:
    /// The part of the buffers that waits to be drawn.
    struct Range
    {
        ombrel::video::E_PRIMITIVE_TYPE type = ombrel::video::EPT_TRIANGLES;
        size_t firstVertex = 0;
        size_t endVertex = 0;
        size_t firstIndex = 0;
        size_t endIndex = 0;
    };

    template <class T>
    void change(T& field, T value)
    {
        if (field == value)
            return;
        flush();
        field = value;
    }

    /// False when no range can hold so many vertices.
    bool makeRoom(ombrel::video::E_PRIMITIVE_TYPE type, size_t vertexCount, size_t indexCount);
    void pushVertex(const MeshVertex& vertex);
    void selectMaterial();
    /// The entry's technique for what `texture` holds.
    uint8_t chooseTechnique(const TechniqueEntry& entry, const ombrel::video::ITexture* texture) const;
    void setFilterParameters(const TechniqueEntry& entry, const ombrel::video::ITexture& texture) const;
    void applyRenderState();

    ombrel::video::IVideoDriver& m_driver;
    TechniqueTable m_techniques;

    std::vector<MeshVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    Ptr<ombrel::video::IBuffer> m_vertexBuffer;  ///< both only point at the arrays above
    Ptr<ombrel::video::IBuffer> m_indexBuffer;
    Ptr<ombrel::video::CVertexStreams> m_streams;
    Range m_range;
    MeshBufferMode m_mode = MeshBufferMode::Restart;

    ombrel::video::TexturePtr m_texture;
    ombrel::video::TexturePtr m_cbPlane;
    ombrel::video::TexturePtr m_crPlane;
    ombrel::video::TexturePtr m_whiteTexture;
    GlyphTextureSource* m_glyphSource = nullptr;
    TechniqueSlot m_slot = TechniqueSlot::Default;
    MaskMode m_maskMode = MaskMode::None;
    DebugDrawMode m_debugMode = DebugDrawMode::Off;
    Color m_additiveColor = {};
    float m_lineWidth = 1.0f;
    FilterParameters m_filter;
};

}  // namespace swfplayer
