#include "States/Race/RaceOverlay.h"

#include "GameOptions/GameOptions.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"

const std::array<MinimapTrackEntry, kMinimapTrackCount> MinimapTrackTable = {{
    {"minimap_lagunaSeca.OGL88.tga", 1309.486f, 513.268f, -487.582f},
    {"minimap_nurburg.OGL88.tga", 1646.241f, 647.635f, -812.301f},
    {"minimap_coteDeazul.OGL88.tga", 1519.553f, 847.815f, -998.285f},
    {"minimap_blackForest.OGL88.tga", 726.888f, 356.830f, -668.710f},
    {"minimap_forestSwamp.OGL88.tga", 1561.848f, -47.475f, -899.197f},
    {"minimap_night.OGL88.tga", 915.059f, 701.255f, -602.022f},
    {"minimap_montreal.OGL88.tga", 1113.0f, 510.573f, -386.164f},
    {"minimap_desert.OGL88.tga", 1160.541f, 561.945f, -431.296f},
    {"minimap_testOval.OGL88.tga", 550.0f, 280.577f, -110.205f},
    {"minimap_testOval.OGL88.tga", 550.0f, 280.577f, -110.205f},
    {"minimap_testOval.OGL88.tga", 550.0f, 280.577f, -110.205f},
    {"minimap_lakeComo.OGL88.tga", 1805.601f, 1040.958f, -818.905f},
    {"minimap_barcelona.OGL88.tga", 1566.522f, 780.612f, -588.843f},
    {"minimap_tokyo.OGL88.tga", 824.208f, 263.603f, -319.740f},
    {"minimap_tokyo.OGL88.tga", 824.208f, 263.603f, -319.740f},
    {"minimap_testOval.OGL88.tga", 550.0f, 280.577f, -110.205f},
}};

namespace
{

/// The minimap's square at the default scale, in screen pixels.
constexpr float kLeft = 45.0f;
constexpr float kTop = 50.0f;
constexpr float kSize = 138.0f;

}  // namespace

const MinimapTrackEntry& GetMinimapTrackEntry(int trackIndex)
{
    // A track beyond the table, such as a generated one, takes the first row rather than reading past the end.
    if (trackIndex < 0 || trackIndex >= kMinimapTrackCount)
        return MinimapTrackTable[0];
    return MinimapTrackTable[static_cast<size_t>(trackIndex)];
}

RaceOverlay::RaceOverlay() = default;

RaceOverlay::~RaceOverlay()
{
    Unload();
}

void RaceOverlay::Load(int trackIndex)
{
    m_markers.fill({});
    Unload();
    m_scaleX = m_scaleY = GameOptions::GetFloatValue("mini_map_scale", 1.0f);
    m_trackIndex = trackIndex < 0 ? 0 : trackIndex;
    CreateGeometry();
    m_loaded = true;
}

void RaceOverlay::Unload()
{
    m_maskTexture.reset();
    m_mapTexture.reset();
    for (auto& texture : m_markerTextures)
        texture.reset();
    m_material.reset();
    m_loaded = false;
}

void RaceOverlay::CreateGeometry()
{
    const float left = kLeft / m_scaleX;
    const float top = kTop / m_scaleY;
    m_rect = {left, top, left + kSize / m_scaleX, top + kSize / m_scaleY};
}

void RaceOverlay::UpdateMarkerPositions()
{
}

void RaceOverlay::Render()
{
}
