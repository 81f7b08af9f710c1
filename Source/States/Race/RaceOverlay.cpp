/*
 * Draws the race minimap: a turning section of the track's texture around the player, with markers
 * for the cars. Load has to run before Render draws anything. Each Render turns car positions into
 * map coordinates in m_markers, unless the scene is paused, draws the map through a texture
 * matrix, has FillVertices rewrite the shared vertex buffer, and draws the markers from it.
 * Vertices 0 to 3 are the map, 4 to 9 the player and those from 10 on the other cars, a layout
 * FillVertices and Render must agree on.
 */
#include "States/Race/RaceOverlay.h"

#include "App/Core/Log.h"
#include "App/Game.h"
#include "GameOptions/GameOptions.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/RaceServices.h"
#include "Scenes/BaseScene.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/buffer/CPrimitiveStream.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialRenderer.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <string>

// The row number is the track index, so a row put in the middle would shift the maps of all later
// tracks. Tracks without a map of their own repeat another row, as rows 8, 9, 10 and 15 do.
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

namespace video = ombrel::video;

/// The minimap's square at the default scale, in screen pixels.
constexpr float kLeft = 45.0f;
constexpr float kTop = 50.0f;
constexpr float kSize = 138.0f;
/// The map shows a 1 / kZoom share of the track's texture around the player.
constexpr float kZoom = 3.4f;
// This is 1 / kZoom, the share of the texture that the map shows. The two must change together, or
// the markers would drift against the map.
constexpr float kMarkerScale = 0.29411763f;
// Far larger than the map, whose coordinates run over about one unit, so a marker moved by this
// much lands outside it.
constexpr float kStoppedOffset = 100000.0f;
constexpr int kFirstOtherMarker = 10;
constexpr const char* kModelFile = "Minimap.bdae";
constexpr const char* kEffect = "Minimap-fx";
constexpr const char* kTechnique = "Minimap";

struct OverlayVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
};
// The stream bindings and the buffer size use kVertexBytes, so a changed field in the vertex must
// break the build and not the drawing.
static_assert(sizeof(OverlayVertex) == RaceOverlay::kVertexBytes);

// A missing file is logged and gives null, and the caller goes on without that texture.
video::TexturePtr LoadClampedTexture(video::IVideoDriver& driver, const std::string& name)
{
    video::TexturePtr texture = driver.getTextureManager()->getTexture(name);
    if (!texture)
    {
        LogError("minimap: %s is missing", name.c_str());
        return nullptr;
    }
    texture->setWrap(video::E_TEXTURE_AXIS::S, video::E_TEXTURE_CLAMP::Clamp);
    texture->setWrap(video::E_TEXTURE_AXIS::T, video::E_TEXTURE_CLAMP::Clamp);
    return texture;
}

/// Six vertices of the part of the rectangle where the second texture pair, which places an image four times
/// smaller than the rectangle around `centre`, lies within the image. The rest of the rectangle would only sample the
/// image's clear border (its wrap is clamped): a marker's pixels are the same as when the whole rectangle is drawn,
/// and a software renderer blends a sixteenth of them. A marker wholly outside gives six vertices on one point.
void WriteQuad(OverlayVertex* out, const std::array<float, 4>& r, float cu, float cv)
{
    constexpr float kImageScale = 4.0f;
    constexpr float kHalfImage = 0.5f / kImageScale;
    // For a centre of 0.5 the quad spans 0.375 to 0.625 and shows the whole image. For 1.05 it
    // spans 0.925 to 1, and the second pair runs from 0 to 0.3, so the marker is cut at the edge
    // and not squeezed.
    const float u0 = std::clamp(cu - kHalfImage, 0.0f, 1.0f);
    // The lower bound is u0, so the quad cannot turn inside out: a centre of 3 puts both ends at
    // 1.
    const float u1 = std::clamp(cu + kHalfImage, u0, 1.0f);
    const float v0 = std::clamp(cv - kHalfImage, 0.0f, 1.0f);
    const float v1 = std::clamp(cv + kHalfImage, v0, 1.0f);
    const float corners[6][2] = {{u1, v1}, {u1, v0}, {u0, v1}, {u1, v0}, {u0, v0}, {u0, v1}};
    for (int i = 0; i < 6; ++i)
    {
        const float u = corners[i][0];
        const float v = corners[i][1];
        // The rectangle is left, top, right, bottom. The first pair places the vertex in it; the
        // second runs from 0 to 1 across an unclipped marker.
        out[i] = {r[0] + u * (r[2] - r[0]),      r[1] + v * (r[3] - r[1]),     0.0f, u, v,
                  kImageScale * (u - cu) + 0.5f, kImageScale * (v - cv) + 0.5f};
    }
}

float PlayerHeading()
{
    const PhysicCar* player = RaceServices::Get().GetLocalPlayer();
    return player ? player->GetAngles().Y : 0.0f;
}

}  // namespace

const MinimapTrackEntry& GetMinimapTrackEntry(int trackIndex)
{
    // A track beyond the table, such as a generated one, takes the first row rather than reading past the end.
    if (trackIndex < 0 || trackIndex >= kMinimapTrackCount)
        return MinimapTrackTable[0];
    return MinimapTrackTable[static_cast<size_t>(trackIndex)];
}

RaceOverlay::RaceOverlay() = default;

// Unload leaves the geometry alone, so the destructor drops the buffer and streams itself.
RaceOverlay::~RaceOverlay()
{
    Unload();
    m_vertexBuffer.reset();
    m_vertexStreams.reset();
}

void RaceOverlay::Load(int trackIndex)
{
    // Clears the positions left from an earlier race and releases its textures before their
    // members are overwritten.
    m_markers.fill({});
    Unload();
    video::IVideoDriver* driver = g_game ? g_game->GetVideoDriver() : nullptr;
    // The scale divides the minimap's place and size: a profile's zero or negative value keeps the default.
    const float scale = GameOptions::GetFloatValue("mini_map_scale", 1.0f);
    // A larger value gives a smaller map nearer the corner: 2 turns the left edge of 45 into 22.5
    // and the size of 138 into 69.
    m_scaleX = m_scaleY = scale > 0.0f ? scale : 1.0f;
    // A negative index becomes track 0; one past the table is kept and handled by
    // GetMinimapTrackEntry.
    m_trackIndex = trackIndex < 0 ? 0 : trackIndex;
    if (driver)
    {
        {
            const video::CScopedDriverOption noMipmaps(*driver, video::EDO_CREATE_MIPMAPS, false);
            m_maskTexture = LoadClampedTexture(*driver, "minimapmask.tga");
            m_mapTexture = LoadClampedTexture(*driver, GetMinimapTrackEntry(m_trackIndex).texture);
            // The digit in the file name is the index in the array: Render uses 0 for the player,
            // and 1 or 2 for the others by race type.
            for (int marker = 2; marker >= 0; --marker)
                m_markerTextures[static_cast<size_t>(marker)] =
                    LoadClampedTexture(*driver, "minimapcar" + std::to_string(marker) + "_hr.tga");
        }
        LoadMaterial();
    }
    CreateGeometry();
    m_loaded = true;
}

// Needs a game with a driver, which Load checks before calling it.
void RaceOverlay::LoadMaterial()
{
    video::IVideoDriver* driver = g_game->GetVideoDriver();
    ombrel::collada::CColladaDatabase database(kModelFile);
    const auto renderer = database.constructEffect(*driver, kEffect);
    // The pink wireframe renderer counts as a failure, just like null. The material then stays
    // empty, and Render draws nothing although m_loaded is set.
    if (!renderer || renderer == driver->getMaterialRendererManager()->getPinkWireframeRenderer())
    {
        LogError("minimap: %s has no effect %s", kModelFile, kEffect);
        return;
    }
    m_material = video::CMaterial::allocate(renderer);
    m_techniqueId = renderer->getTechniqueID(kTechnique);
    m_maskParameter = renderer->getParameterID("mask-sampler");
    m_matrixParameter = renderer->getParameterID("DifMatrix");
    m_diffuseParameter = renderer->getParameterID("diffuse-sampler");
}

void RaceOverlay::Unload()
{
    if (video::IVideoDriver* driver = g_game ? g_game->GetVideoDriver() : nullptr)
    {
        video::CTextureManager* textures = driver->getTextureManager();
        // The manager needs the live pointers, so this has to come before the resets below.
        // Without a driver, just the overlay's own references are dropped.
        for (video::TexturePtr* texture :
             {&m_maskTexture, &m_mapTexture, &m_markerTextures[0], &m_markerTextures[1], &m_markerTextures[2]})
            if (*texture)
                textures->releaseTexture(*texture);
    }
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
    // Set before the driver check, so the rectangle is valid even when no buffer can be made.
    m_rect = {left, top, left + kSize / m_scaleX, top + kSize / m_scaleY};

    video::IVideoDriver* driver = g_game ? g_game->GetVideoDriver() : nullptr;
    if (!driver)
        return;
    m_vertexStreams = video::CVertexStreams::allocate(2);
    m_vertexBuffer = driver->createBuffer({.type = video::E_BUFFER_TYPE::Vertex, .usage = video::E_BUFFER_USAGE::None});
    m_vertexStreams->getStream(video::EVA_POSITION)
        .bind(m_vertexBuffer, offsetof(OverlayVertex, x), video::EVCT_FLOAT, 3, kVertexBytes);
    // The vertex has two texture pairs: the first covers the whole rectangle, the second the
    // marker image.
    m_vertexStreams->getStream(video::EVA_TEXCOORD0)
        .bind(m_vertexBuffer, offsetof(OverlayVertex, u0), video::EVCT_FLOAT, 2, kVertexBytes);
    m_vertexStreams->getStream(video::EVA_TEXCOORD1)
        .bind(m_vertexBuffer, offsetof(OverlayVertex, u1), video::EVCT_FLOAT, 2, kVertexBytes);
    m_vertexStreams->updateSharedBufferFlag();
    m_vertexStreams->setVertexCount(kVertexCount);
    // The storage has to exist before FillVertices maps the buffer.
    m_vertexBuffer->reset(kVertexCount * kVertexBytes, ombrel::memory::allocateBlock(kVertexCount * kVertexBytes));
    FillVertices(m_rect, 0.5f, 0.5f);
}

// Does nothing without a local player, so the markers keep their last values.
void RaceOverlay::UpdateMarkerPositions()
{
    if (!RaceServices::Get().GetLocalPlayer())
        return;
    const MinimapTrackEntry& row = GetMinimapTrackEntry(m_trackIndex);
    const std::span<RaceCarBase* const> racers = RaceServices::Get().GetRacers();
    for (size_t i = 0; i < racers.size() && i < m_markers.size(); ++i)
    {
        const RaceCarBase* car = racers[i];
        if (!car || car->IsRemoved())
        {
            // FillVertices moves removed cars off the map itself, so a zero position is enough
            // here.
            m_markers[i] = {};
            continue;
        }
        const auto& position = car->GetPosition();
        // Maps world metres to shares of the texture. With a scale of 1000 and offsets of 500 and
        // -400, a car at X 100, Z 50 gets 0.6 and -0.45. Z is kept negated, which is why Render
        // uses -pz as the texture's row.
        m_markers[i] = {(position.X + row.xOffset) / row.scale, 0.0f, (row.zOffset - position.Z) / row.scale};
    }
}

void RaceOverlay::FillVertices(const std::array<float, 4>& r, float cx, float cz)
{
    if (!m_vertexBuffer)
        return;
    const video::MappedBufferRef mapped(m_vertexBuffer.get(), video::E_BUFFER_MAP_ACCESS::Write);
    if (!mapped)
        return;
    auto* vertices = reinterpret_cast<OverlayVertex*>(mapped.data());
    // Strip order: bottom right, top right, bottom left, top left. Both texture pairs are equal
    // here because the map fills the whole rectangle.
    vertices[0] = {r[2], r[3], 0, 1, 1, 1, 1};
    vertices[1] = {r[2], r[1], 0, 1, 0, 1, 0};
    vertices[2] = {r[0], r[3], 0, 0, 1, 0, 1};
    vertices[3] = {r[0], r[1], 0, 0, 0, 0, 0};
    // The player's marker fills the middle quarter of the map.
    WriteQuad(vertices + 4, r, 0.5f, 0.5f);

    // The map turns so that the player's heading points up.
    const float theta = std::numbers::pi_v<float> - PlayerHeading();
    // The same angle as in Render, so that the markers turn with the map.
    const float cosine = std::cos(theta);
    const float sine = std::sin(theta);
    const std::span<RaceCarBase* const> racers = RaceServices::Get().GetRacers();
    // Counts quads and not racers: skipped cars leave no gap, so the drawn vertices stay in one
    // run.
    int written = 0;
    for (size_t j = 0; j < racers.size() && j < m_markers.size(); ++j)
    {
        const RaceCarBase* car = racers[j];
        // Racer 0 already has the middle quad. These skips must match the count in Render, or it
        // would draw stale quads or miss new ones.
        if (!car || j == 0 || car->GetStanding().parkedAfterFinish)
            continue;
        float x = m_markers[j].x;
        float z = m_markers[j].z;
        if (car->IsRemoved())
        {
            // A removed car still takes a quad, because Render counts it. Shifted this far on both
            // axes, it lies outside at every heading, and WriteQuad leaves it without area.
            x -= kStoppedOffset;
            z -= kStoppedOffset;
        }
        const float dx = x - cx;
        const float dz = z - cz;
        const float rx = dx * cosine - dz * sine;
        const float rz = dx * sine + dz * cosine;
        // Undoes the turn and zoom that Render gives the map. An offset of 0.147 along one axis
        // becomes 0.5, which puts the marker's centre on the edge. The second term is subtracted
        // because Z is stored negated.
        WriteQuad(vertices + kFirstOtherMarker + 6 * written, r, 0.5f + rx / kMarkerScale, 0.5f - rz / kMarkerScale);
        ++written;
    }
}

void RaceOverlay::Render()
{
    // The material is tested apart from m_loaded, since Load sets that flag even when the effect
    // or the driver was missing.
    if (!m_mode || !m_loaded || !m_material || !m_vertexStreams || !GetCurrentProfile().settings.DspMap)
        return;
    video::IVideoDriver* driver = g_game->GetVideoDriver();
    if (!driver)
        return;
    driver->beginScene2D();
    {
        // Batching is off for this block, in which the passes change one shared material and
        // rewrite the vertex buffer between draws.
        const video::CScopedDriverOption unbatched(*driver, video::EDO_BATCHING, false);
        const float heading = PlayerHeading();
        const BaseScene* scene = g_game->GetCurrentScene();
        // During a pause the last positions stay on the map.
        if (!scene || !scene->IsPaused())
            UpdateMarkerPositions();
        // Marker 0 is taken as the player: the map is centred on it, and FillVertices measures the
        // others from it.
        const float px = m_markers[0].x;
        const float pz = m_markers[0].z;

        const float theta = std::numbers::pi_v<float> - heading;
        const float cosine = std::cos(theta) / kZoom;
        const float sine = std::sin(theta) / kZoom;
        ombrel::core::CMatrix4<float> matrix;
        auto& m = matrix.M;
        m[0] = cosine;
        m[4] = -sine;
        // The offsets are chosen so that the map's centre, (0.5, 0.5), lands exactly on (px, -pz)
        // at any angle: there the turned terms cancel, and only the player's position is left.
        m[8] = px - 0.5f * (cosine - sine);
        m[1] = sine;
        m[5] = cosine;
        m[9] = -pz - 0.5f * (sine + cosine);

        m_material->setTechnique(m_techniqueId);
        m_material->setParameter(m_maskParameter, m_maskTexture);
        m_material->setParameter(m_matrixParameter, matrix);
        m_material->setParameter(m_diffuseParameter, m_mapTexture);
        driver->setMaterial(m_material);
        driver->draw(*m_vertexStreams, video::CPrimitiveStream::ofVertices(video::EPT_TRIANGLE_STRIP, 0, 4));

        matrix = {};
        // The markers' turn and place are already in their vertices, so the map's matrix must not
        // act on them as well.
        m_material->setParameter(m_matrixParameter, matrix);
        // Comes after the position update and gets the same centre as the matrix, so map and
        // markers show the same moment.
        FillVertices(m_rect, px, pz);

        const std::span<RaceCarBase* const> racers = RaceServices::Get().GetRacers();
        int others = 0;
        for (size_t j = 1; j < racers.size(); ++j)
            others += racers[j] && !racers[j]->GetStanding().parkedAfterFinish;
        // Avoids a draw with an empty range when no other car is left to show.
        if (others >= 1)
        {
            // Race type 0 uses the third marker image for the other cars; the other types use the
            // second.
            m_material->setParameter(m_diffuseParameter, m_markerTextures[g_game->GetRaceType() == 0 ? 2 : 1]);
            driver->setMaterial(m_material);
            // The range runs from the first vertex to one past the last: two other cars give 10 to
            // 22.
            driver->draw(*m_vertexStreams,
                         video::CPrimitiveStream::ofVertices(video::EPT_TRIANGLES, kFirstOtherMarker,
                                                             static_cast<uint32_t>(kFirstOtherMarker + 6 * others)));
        }
        m_material->setParameter(m_diffuseParameter, m_markerTextures[0]);
        driver->setMaterial(m_material);
        // The player's six vertices, drawn after the other markers.
        driver->draw(*m_vertexStreams, video::CPrimitiveStream::ofVertices(video::EPT_TRIANGLES, 4, 10));
    }
    driver->endScene2D();
}
