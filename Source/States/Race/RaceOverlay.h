#pragma once

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>

namespace ombrel::video
{
class CMaterial;
class CVertexStreams;
class IBuffer;
class ITexture;
}  // namespace ombrel::video

/// Where a track's map lies in the world: map units are (world x + xOffset) / scale and (zOffset - world z) / scale.
struct MinimapTrackEntry
{
    const char* texture = "";
    float scale = 1.0f;
    float xOffset = 0.0f;
    float zOffset = 0.0f;
};

constexpr int kMinimapTrackCount = 16;
/// By track index.
extern const std::array<MinimapTrackEntry, kMinimapTrackCount> MinimapTrackTable;
/// The row of a track index; indices outside the table take row 0.
const MinimapTrackEntry& GetMinimapTrackEntry(int trackIndex);

/// The race minimap: the map around the player, turned with the player's heading and masked round, with a marker for
/// every racer. One object for the whole run; loaded for each race.
class RaceOverlay
{
public:
    static constexpr int kMarkerCount = 20;
    static constexpr int kVertexCount = 124;
    static constexpr int kVertexBytes = 28;

    struct Marker
    {
        float x = -1.0f;
        float y = -1.0f;
        float z = -1.0f;
    };

    RaceOverlay();
    virtual ~RaceOverlay();
    RaceOverlay(const RaceOverlay&) = delete;
    RaceOverlay& operator=(const RaceOverlay&) = delete;

    /// Textures, material and geometry for the track; -1 is taken as 0.
    void Load(int trackIndex);
    void Unload();
    /// Refused (0) while not loaded.
    void SetMode(int mode) { m_mode = m_loaded ? static_cast<uint8_t>(mode) : 0; }
    int GetMode() const { return m_mode; }
    bool IsLoaded() const { return m_loaded; }
    void Render();

    /// x0, y0, x1, y1 in screen pixels.
    const std::array<float, 4>& GetRect() const { return m_rect; }
    void UpdateMarkerPositions();

private:
    void CreateGeometry();
    /// Rewrites the whole vertex buffer around the player's marker at (cx, cz).
    void FillVertices(const std::array<float, 4>& rect, float cx, float cz);
    void LoadMaterial();

    int32_t m_trackIndex = -1;
    uint8_t m_mode = 0;
    bool m_loaded = false;
    boost::intrusive_ptr<ombrel::video::ITexture> m_mapTexture;
    boost::intrusive_ptr<ombrel::video::ITexture> m_maskTexture;
    std::array<boost::intrusive_ptr<ombrel::video::ITexture>, 3> m_markerTextures;
    boost::intrusive_ptr<ombrel::video::CMaterial> m_material;
    std::array<Marker, kMarkerCount> m_markers{};
    boost::intrusive_ptr<ombrel::video::IBuffer> m_vertexBuffer;
    boost::intrusive_ptr<ombrel::video::CVertexStreams> m_vertexStreams;
    std::array<float, 4> m_rect{};
    uint16_t m_techniqueId = 0;
    uint16_t m_maskParameter = 0;
    uint16_t m_matrixParameter = 0;
    uint16_t m_diffuseParameter = 0;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};
