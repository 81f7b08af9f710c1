/*
 * Shows rain or snow as streaks in the world around the camera and as splashes drawn flat on the
 * screen, with a rain sound tied to the splashes. Setup has to run for each track: it copies the
 * track's precipitation into the settings and, the first time, loads textures and materials.
 * Update is then called with pass 1 for the streaks and pass 2 for the splashes and the sound;
 * both work from the camera view, the cover test and the frame time read at its start. Drops and
 * splashes sit in fixed pools and are respawned in place when their life runs out.
 */
#include "Render/Weather/WeatherEffects.h"

#include "App/Core/GameRandom.h"
#include "App/Core/Log.h"
#include "Data/Components/EnvironmentComponents.h"
#include "Data/TrackList.h"
#include "GameOptions/GameOptions.h"
#include "Race/Collision/MeshTriangle.h"
#include "Race/Physics/World/PhysicsWorld.h"
#include "Render/Car/RaceCar.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/Nodes/RenderServices.h"
#include "Scenes/BaseScene.h"
#include "Scenes/SceneEnvironment.h"
#include "Sound/SoundManager.h"
#include "ombrel/Timer.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/buffer/CPrimitiveStream.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using namespace ombrel;
using core::vector3df;

namespace
{

static_assert(sizeof(WeatherEffects::Vertex) == 20, "the drop buffer holds 20-byte vertices");

/// The streak's tip stands this far above the drop's previous place.
constexpr float kStreakLength = 40.0f;
/// The streaks are narrower seen from the cockpit.
constexpr float kCockpitWidthFactor = 0.66f;
/// Below this share of full light under the player's car, the car is under a roof.
constexpr float kCoveredLight = 0.98f;
constexpr float kCoverRayLength = 200.0f;
/// Splashes age by so much for each millisecond: snow slowly, rain about eight times faster.
constexpr float kSnowSplashAgeing = 0.1275f;
constexpr float kRainSplashAgeing = 1.024f;
/// A splash lives 255 to 512.
constexpr int kSplashLifeBase = 255;
constexpr int kSplashLifeRange = 258;
/// Below this, the camera does not look down on the car and the splashes stand still.
constexpr float kCameraAboveCar = 0.05f;
/// The frame time of the very first step, which has no frame before it. ms
constexpr int kFirstStepMs = 10;
constexpr int kHundredthsPerRadian = 100;

/// The three corners of each cell of the drop texture, for vertices 0, 1 and 2.
constexpr float kDropCells[4][3][2] = {
    {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.25f, 0.5f}},
    {{0.5f, 0.0f}, {1.0f, 0.0f}, {0.75f, 0.5f}},
    {{0.0f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1.0f}},
    {{0.5f, 0.5f}, {1.0f, 0.5f}, {0.75f, 0.75f}},
};

// Made by the first GetInstance call; HasInstance tests for it without making it. After
// DestroyInstance a new one needs Setup again.
WeatherEffects* g_instance = nullptr;

/// lo to hi, by one step of the shared random state's first recurrence.
float RandomBetween(int lo, int hi)
{
    const float fraction = GameRandomState.NextAlternateFraction();
    return static_cast<float>(lo) + static_cast<float>(hi - lo) * fraction;
}

/// 0 to divisor - 1, by one step of the second recurrence; 0 when the divisor is not positive.
int RandomBelow(int divisor)
{
    // Drawn before the divisor is tested, so a call takes one step of the shared sequence whatever
    // its range.
    const int value = GameRandomState.Next();
    return divisor > 0 ? value % divisor : 0;
}

uint16_t ToLife(int ms)
{
    return static_cast<uint16_t>(std::clamp(ms, 0, 0xFFFF));
}

vector3df NormalisedOrZero(const vector3df& v)
{
    // A zero vector goes back unchanged, since dividing it by its length would give NaN.
    const float length = v.getLength();
    return length > 0.0f ? v / length : v;
}

}  // namespace

WeatherEffects& WeatherEffects::GetInstance()
{
    if (!g_instance)
        g_instance = new WeatherEffects(RenderServices::Get().GetVideoDriver(),
                                        GameOptions::GetBoolValue("use_low_end_shaders", false));
    return *g_instance;
}

bool WeatherEffects::HasInstance()
{
    return g_instance != nullptr;
}

void WeatherEffects::DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

WeatherEffects::WeatherEffects(video::IVideoDriver* driver, bool lowEndShaders)
    : m_lowEndShaders(lowEndShaders), m_driver(driver)
{
    m_streams = video::CVertexStreams::allocate(1, 0);
    // In low-end mode the pools stay empty, which is what the later tests of m_drops.empty() catch
    // before a drop count is used.
    if (m_lowEndShaders)
        return;

    if (m_driver)
    {
        m_vertexBuffer =
            m_driver->createBuffer({.type = video::E_BUFFER_TYPE::Vertex, .usage = video::E_BUFFER_USAGE::Dynamic});
        m_streams->getStream(video::EVA_POSITION)
            .bind(m_vertexBuffer, offsetof(Vertex, x), video::EVCT_FLOAT, 3, sizeof(Vertex));
        m_streams->getStream(video::EVA_TEXCOORD0)
            .bind(m_vertexBuffer, offsetof(Vertex, u), video::EVCT_FLOAT, 2, sizeof(Vertex));
    }
    m_drops.assign(kMaxDrops, WeatherDrop{});
    m_vertices.assign(kMaxDrops * kVerticesPerDrop, Vertex{});

    for (int i = 0; i < kMaxDrops; ++i)
    {
        // Texture coordinates are written here once; the frame step changes positions only, so a
        // drop keeps its cell through its respawns. Both coordinates are mirrored: corner 2 of
        // cell 0, at 0.25 and 0.5, becomes 0.75 and 0.5.
        const int cell = GameRandomState.Next() & 3;
        for (int corner = 0; corner < kVerticesPerDrop; ++corner)
        {
            Vertex& vertex = m_vertices[i * kVerticesPerDrop + corner];
            vertex.u = 1.0f - kDropCells[cell][corner][0];
            vertex.v = 1.0f - kDropCells[cell][corner][1];
        }
    }
}

WeatherEffects::~WeatherEffects()
{
    StopRainSound();
    if (m_driver)
        if (video::CTextureManager* textures = m_driver->getTextureManager())
            for (video::TexturePtr* texture : {&m_dropTexture, &m_rainSplashTexture, &m_snowSplashTexture})
                if (*texture)
                    textures->releaseTexture(*texture);
}

// Set-up

void WeatherEffects::Setup(int trackIndex)
{
    if (m_lowEndShaders)
        return;
    // The track's settings are read on each call, while viewport, textures and materials are taken
    // once. Forgetting the last camera position keeps the jump from one track to the next from
    // being measured as speed.
    ConfigureForTrack(trackIndex);
    m_hasLastCameraPosition = false;
    m_playerCar = RenderServices::Get().GetSceneRacer(0);
    if (m_setUp || !m_driver)
        return;

    const core::rect<int>& viewport = m_driver->getViewport();
    m_viewport = {viewport.UpperLeft.X, viewport.UpperLeft.Y, viewport.LowerRight.X, viewport.LowerRight.Y};
    m_lastUpdateMs = {};
    LoadResources();
    m_setUp = true;
}

void WeatherEffects::LoadResources()
{
    const video::CScopedDriverOption noMipmaps(*m_driver, video::EDO_CREATE_MIPMAPS, false);
    const auto linear = static_cast<uint8_t>(video::E_TEXTURE_FILTER::Linear);
    if (!m_dropTexture)
        LoadTexture(m_dropTexture, kDropTexture, false, linear, linear);
    for (auto [texture, file] :
         {std::pair{&m_snowSplashTexture, kSnowSplashTexture}, std::pair{&m_rainSplashTexture, kRainSplashTexture}})
        if (!*texture)
            *texture = m_driver->getTextureManager()->getTexture(file);
    // A missing texture is reported but does not stop the set-up; the draw methods test for the
    // texture they need.
    for (auto [texture, file] :
         {std::pair{&m_dropTexture, kDropTexture}, std::pair{&m_rainSplashTexture, kRainSplashTexture},
          std::pair{&m_snowSplashTexture, kSnowSplashTexture}})
        if (!*texture)
            LogError("%s: the weather's texture is missing or damaged", file);

    if (!m_openMaterial)
    {
        video::CMaterialRendererManager& materials = *m_driver->getMaterialRendererManager();
        m_openMaterial = materials.createBuiltInMaterial(video::EMT_UNLIT_TEXTURED_BLEND_NO_DEPTH);
        m_coveredMaterial = materials.createBuiltInMaterial(video::EMT_UNLIT_TEXTURED_BLEND);
        for (const auto& material : {m_openMaterial, m_coveredMaterial})
            if (material && m_dropTexture)
                material->setTexture(m_dropTexture);
    }
}

void WeatherEffects::ConfigureForTrack(int trackIndex)
{
    if (trackIndex == -1)
    {
        m_enabled = false;
        StopRainSound();
        return;
    }
    ScatterDrops();

    const TrackList& tracks = GetTrackList();
    if (GetTrackCount(tracks) > 0)
    {
        const CComponentTrackInfo& info = FindTrack(tracks, GetTrackIdAt(tracks, trackIndex));
        ApplyTrackSettings(info.m_precipitation);
    }
    else
        m_enabled = false;

    // Must come before the name is cleared: StopRainSound returns at once on an empty name, and
    // the old track's rain would play on.
    StopRainSound();
    m_rainSound.clear();
    m_rainSoundId = -1;
    if (m_settings.kind == kRain)
    {
        m_rainSound = kRainSound;
        if (SoundManager::HasInstance())
            m_rainSoundId = SoundManager::GetInstance().GetSoundPack().GetEventUid(m_rainSound);
    }
}

void WeatherEffects::ScatterDrops()
{
    // The box of the previous track, until the drops respawn in this one's.
    for (WeatherDrop& drop : m_drops)
    {
        drop.x = RandomBetween(m_settings.boxMinX, m_settings.boxMaxX);
        drop.y = RandomBetween(m_settings.boxMinY, m_settings.boxMaxY);
        drop.z = RandomBetween(m_settings.boxMinZ, m_settings.boxMaxZ);
        // Lives start anywhere from 0 to the longest, which spreads the respawns over time instead
        // of bunching them in one frame.
        drop.life = ToLife(RandomBelow(m_settings.dropLifeMax + 1));
    }
}

void WeatherEffects::ApplyTrackSettings(const TrackPrecipitation& track)
{
    m_enabled = track.m_enabled != 0 && !m_lowEndShaders;
    m_settings.kind = track.m_kind;
    m_settings.windStrength = static_cast<float>(track.m_windStrength);
    // Hundredths of a radian: whole radians would leave no wind angle below 1 but 0.
    m_settings.windAngle = static_cast<float>(track.m_windAngle) / kHundredthsPerRadian;
    m_settings.fallSpeed = static_cast<float>(track.m_fallSpeed);
    m_settings.streakHalfWidth = static_cast<float>(track.m_streakHalfWidth);
    m_settings.dropLifeMin = track.m_dropLifeMin;
    m_settings.dropLifeMax = track.m_dropLifeMax;
    m_settings.boxMinX = track.m_spawnMinX;
    m_settings.boxMaxX = track.m_spawnMaxX;
    m_settings.boxMinY = track.m_spawnMinY;
    m_settings.boxMaxY = track.m_spawnMaxY;
    m_settings.boxMinZ = track.m_spawnMinZ;
    m_settings.boxMaxZ = track.m_spawnMaxZ;
    // This count bounds loops over a pool of kMaxDrops entries, so a larger figure would run past
    // its end; a negative one becomes 0.
    m_settings.dropCount = std::clamp(track.m_dropCount, 0, kMaxDrops);
    m_settings.splashCount = std::clamp(track.m_splashCount, 0, kMaxSplashes);
    m_settings.splashHeight = track.m_splashHeight;
    if (m_drops.empty())
        m_settings.dropCount = 0;
}

void WeatherEffects::RestoreDefaults()
{
    const Settings defaults;
    // The splash count and height come from the track and survive the reset; the other settings go
    // back to their defaults.
    const int splashCount = m_settings.splashCount;
    const int splashHeight = m_settings.splashHeight;
    m_settings = defaults;
    m_settings.splashCount = splashCount;
    m_settings.splashHeight = splashHeight;
    if (m_drops.empty())
        m_settings.dropCount = 0;
}

// A frame

void WeatherEffects::Update(int pass)
{
    const bool paused = RenderServices::Get().IsScenePaused();
    if (!m_enabled)
    {
        m_cockpit = false;
        StopRainSound();
        return;
    }
    View view;
    if (!ReadView(view))
        return;
    // A negative kind is swapped for rain with default settings. The call ends here, so drops
    // first move with them on the next one.
    if (m_settings.kind < 0)
    {
        RestoreDefaults();
        m_settings.kind = kRain;
        return;
    }
    m_cockpit = view.cockpit;
    UpdateCover();
    if (SceneEnvironment::GetInstance().IsFromMenuTemplate())
    {
        StopRainSound();
        return;
    }
    if (pass != 1 && pass != 2)
        return;

    const uint64_t now = timer::getRealTime();
    // Each pass has a stamp of its own, because both may run within one millisecond and a shared
    // stamp would let the first block the second. A repeat of the same pass in that millisecond
    // neither moves nor draws anything.
    uint64_t& last = m_lastUpdateMs[pass - 1];
    if (now == last)
        return;
    last = now;
    if (m_driver && m_driver->getFrameRate() == 0)
        return;
    int dtMs = RenderServices::Get().GetFrameTimeMs().value_or(kFirstStepMs);
    if (m_firstStep)
    {
        m_firstStep = false;
        dtMs = kFirstStepMs;
    }

    // ReadView leaves this field alone, and both update methods test it.
    view.paused = paused;
    if (pass == 2)
    {
        UpdateSplashes(dtMs, view);
        DrawSplashes();
        return;
    }
    UpdateWorldDrops(dtMs, view);
    DrawWorldDrops(paused);
}

bool WeatherEffects::ReadView(View& out) const
{
    const scene::CCameraSceneNode* camera = RenderServices::Get().GetCameraNode();
    if (!camera)
        return false;
    out.position = camera->getWorldPosition();
    out.target = camera->getTarget();
    out.up = camera->getUpVector();
    out.translation = camera->getLocalTransform().getTranslation();
    out.cockpit = m_playerCar && m_playerCar->IsCockpitViewActive();
    out.driveSign = m_playerCar ? m_playerCar->GetTravelDirection() : 0.0f;
    return true;
}

void WeatherEffects::UpdateCover()
{
    if (RenderServices::Get().HasRaceEnded())
    {
        // Cleared first, because a ray that hits nothing leaves m_covered as it was.
        m_covered = false;
        if (m_playerCar)
            TestCoverBelow(m_playerCar->GetBodyPosition() + vector3df(0.0f, 1.0f, 0.0f));
        return;
    }
    m_covered = m_playerCar && m_playerCar->GetGroundTint()[3] < kCoveredLight;
}

void WeatherEffects::TestCoverBelow(const vector3df& point)
{
    const PhysicsWorld* world = PhysicsWorld::GetInstance();
    RayHit hit;
    // A hit decides the cover either way: a fourth colour component of 0 on the floor triangle
    // means a roof above it. A miss changes nothing, so the caller's value stands.
    if (world && world->RayCast(point, {0.0f, -1.0f, 0.0f}, kCoverRayLength, hit, BodyFlag::Floor) && hit.triangle)
        m_covered = hit.triangle->colour[3] == 0;
}

WeatherEffects::Basis WeatherEffects::MakeBasis(const View& view)
{
    Basis basis;
    // Builds right-angled axes even when the camera's up vector leans. A camera at the origin that
    // looks along -Z with up +Y gets back (0, 0, 1), right (1, 0, 0) and up (0, 1, 0). Looking
    // exactly along the up vector makes right and up zero, and new drops then fall on one line.
    basis.back = NormalisedOrZero(view.position - view.target);
    basis.right = NormalisedOrZero(view.up.cross(basis.back));
    basis.up = basis.back.cross(basis.right);
    basis.translation = view.translation;
    return basis;
}

void WeatherEffects::UpdateWorldDrops(int dtMs, const View& view)
{
    // Whole milliseconds a frame, as the frame time is; a frame without time measures no speed.
    // The first frame of a race has no place to measure from.
    const int framesPerSecond = dtMs > 0 && m_hasLastCameraPosition ? 1000 / dtMs : 0;
    // At 16 ms the rate is 62, so a camera that moved 0.5 units gets a speed of 31. With its right
    // axis along +Z and a drive sign of 1, the drift below is 2 * 31 * 0.016, about 1 unit.
    m_cameraSpeed = (view.position - m_lastCameraPosition).getLength() * static_cast<float>(framesPerSecond);
    m_lastCameraPosition = view.position;
    m_hasLastCameraPosition = true;
    // The car may be under a roof while the camera is not. This test runs only when cover is set,
    // so it can clear it but not bring it about.
    if (m_covered)
        TestCoverBelow(view.position);

    const Basis basis = MakeBasis(view);
    const float fallStep = static_cast<float>(dtMs) * m_settings.fallSpeed * -0.001f;
    const float halfWidth = m_settings.streakHalfWidth * (m_cockpit ? kCockpitWidthFactor : 1.0f);
    // The camera's place has been stored by now, so what it moves during a pause is not taken for
    // speed afterwards.
    if (view.paused || m_settings.dropCount < 1)
        return;
    // The drops stream past a moving camera, the way it drives: by twice its travel in this frame.
    const float drift = 2.0f * basis.right.Z * m_cameraSpeed * view.driveSign * static_cast<float>(dtMs) * 0.001f;
    const vector3df F = basis.back;
    for (int i = 0; i < m_settings.dropCount; ++i)
    {
        WeatherDrop& drop = m_drops[i];
        Vertex* vertex = &m_vertices[i * kVerticesPerDrop];
        // The tip is taken from the old place before the drop moves, so the streak leans along the
        // drop's path and grows longer with a faster fall.
        vertex[2].x = drop.x;
        vertex[2].y = drop.y + kStreakLength;
        vertex[2].z = drop.z;

        const float x = drop.x + static_cast<float>(drop.windX) - drift;
        const float y = drop.y + fallStep;
        const float z = drop.z + static_cast<float>(drop.windZ);
        // The base is spread level and at right angles to the view, which turns the streak towards
        // the camera. With F = (0, 0, 1) and a half width of 0.5, vertex 0 lies at x - 0.5 and
        // vertex 1 at x + 0.5.
        vertex[0].x = x - F.Z * halfWidth;
        vertex[0].y = y;
        vertex[0].z = z + F.X * halfWidth;
        vertex[1].x = x + F.Z * halfWidth;
        vertex[1].y = y;
        vertex[1].z = z - F.X * halfWidth;
        drop.x = x;
        drop.y = y;
        drop.z = z;

        // With 30 ms left and steps of 16 ms, the first step leaves 14 and the second respawns the
        // drop. The vertices are already written by then, so the streak is drawn once more at its
        // old place and appears at the new one in the next step.
        if (drop.life > dtMs)
            drop.life = ToLife(drop.life - dtMs);
        else
            RespawnDrop(i, basis);
    }
}

void WeatherEffects::RespawnDrop(int index, const Basis& basis)
{
    const float x = RandomBetween(m_settings.boxMinX, m_settings.boxMaxX);
    const float y = RandomBetween(m_settings.boxMinY, m_settings.boxMaxY);
    const float z = RandomBetween(m_settings.boxMinZ, m_settings.boxMaxZ);
    WeatherDrop& drop = m_drops[index];
    // Both ends are included: 500 and 800 give 500 + 0 to 300. If the longest life is below the
    // shortest, RandomBelow returns 0 and the shortest is used.
    drop.life = ToLife(m_settings.dropLifeMin + RandomBelow(m_settings.dropLifeMax - m_settings.dropLifeMin + 1));
    // The spawn box lies along the camera's axes, with z pointing backwards, so negative z values
    // put drops ahead of the camera.
    const vector3df position = basis.translation + basis.right * x + basis.up * y + basis.back * z;
    drop.x = position.X;
    drop.y = position.Y;
    drop.z = position.Z;
    // The wind is cut to whole units, which are added at each step: strength 5 at 0.5 radians
    // gives 4 in x and 2 in z. A strength below 1 gives no wind at all.
    drop.windX = static_cast<int16_t>(std::cos(m_settings.windAngle) * m_settings.windStrength);
    drop.windZ = static_cast<int16_t>(std::sin(m_settings.windAngle) * m_settings.windStrength);
}

void WeatherEffects::DrawWorldDrops(bool paused)
{
    // Without its texture a streak would be a solid triangle across the view.
    if (m_settings.dropCount < 1 || !m_driver || !m_vertexBuffer || !m_dropTexture)
        return;
    const uint32_t vertexCount = static_cast<uint32_t>(m_settings.dropCount * kVerticesPerDrop);
    m_vertexBuffer->reset(vertexCount * sizeof(Vertex), m_vertices.data());
    m_streams->setVertexCount(vertexCount);
    m_streams->updateFlags();
    {
        const video::CScopedDriverOption noBatching(*m_driver, video::EDO_BATCHING, false);
        m_driver->setTransform(video::ETS_WORLD, core::kIdentityMatrix4);
        if (paused)
            m_driver->setTransform(video::ETS_VIEW, core::kIdentityMatrix4);
        // Under cover the streaks use the blend material that is not of the no-depth kind, so that
        // the roof and walls can hide them.
        const auto& material = m_covered ? m_coveredMaterial : m_openMaterial;
        if (material)
        {
            m_driver->setMaterial(material);
            m_driver->draw(*m_streams, video::CPrimitiveStream::ofVertices(video::EPT_TRIANGLES, 0, vertexCount));
        }
    }
    m_driver->flushOpenBatch();
}

void WeatherEffects::UpdateSplashes(int dtMs, const View& view)
{
    // The splashes do not age in these cases, so they keep their places and their lives until the
    // view is open again.
    if (m_covered || m_cockpit || view.paused)
    {
        StopRainSound();
        return;
    }
    StartRainSound();
    if (!m_playerCar)
        return;
    // Scaled to length 1, so its Y is a share of the distance: a camera 5 units behind the car and
    // 0.2 above gives about 0.04, which is under the limit.
    const vector3df fromCar = NormalisedOrZero(view.position - m_playerCar->GetBodyPosition());
    if (fromCar.Y < kCameraAboveCar)
        return;
    AgeSplashes(dtMs, std::fabs(NormalisedOrZero(view.target - view.position).Y));
}

void WeatherEffects::AgeSplashes(int dtMs, float lookDownY)
{
    const float ageing = m_settings.kind == kRain ? kRainSplashAgeing : kSnowSplashAgeing;
    // Cut to whole steps: 16 ms age rain by 16 and snow by 2, while 7 ms do not age snow at all.
    const int age = static_cast<int>(static_cast<float>(dtMs) * ageing);
    // Runs over the whole pool and not just the track's count, so splashes beyond the count run
    // down but are not respawned.
    for (int i = 0; i < kMaxSplashes; ++i)
    {
        ScreenSplash& splash = m_splashes[i];
        if (splash.life > age)
            splash.life = static_cast<int16_t>(splash.life - age);
        else if (i < m_settings.splashCount)
            RespawnSplash(i, lookDownY);
    }
}

void WeatherEffects::RespawnSplash(int index, float lookDownY)
{
    const auto [x0, y0, x1, y1] = m_viewport;
    const int height = y1 - y0;
    ScreenSplash& splash = m_splashes[index];
    splash.x = static_cast<int16_t>(RandomBelow(x1 - x0 + 1));
    // The lower half of the screen when the camera looks level, all of it when it looks straight down.
    const int half = height / 2;
    // For a height of 480 and a look-down share of 0.5, half is 240 and top is 120, so y falls
    // between 120 and 480, both included.
    const int top = half - static_cast<int>(static_cast<float>(half) * lookDownY);
    splash.y = static_cast<int16_t>(top + RandomBelow(height + 1 - top));
    splash.cell = static_cast<uint8_t>(GameRandomState.Next() & 3);
    splash.life = static_cast<int16_t>(kSplashLifeBase + RandomBelow(kSplashLifeRange));
}

void WeatherEffects::DrawSplashes()
{
    video::C2DDriver* flat = m_driver ? m_driver->get2DDriver() : nullptr;
    if (!flat || !m_rainSplashTexture)
        return;
    // Snow has a splash texture of its own, but both kinds show the rain's.
    for (int i = 0; i < m_settings.splashCount; ++i)
    {
        const ScreenSplash& splash = m_splashes[i];
        m_driver->beginScene2D();
        {
            const video::CScopedDriverOption noBatching(*m_driver, video::EDO_BATCHING, false);
            m_driver->setTransform(video::ETS_WORLD, core::kIdentityMatrix4);
            const int left = kSplashCellWidth * splash.cell;
            const core::rect<int> source(left, 0, left + kSplashCellWidth, m_settings.splashHeight);
            // The low eight bits of the life become the colour's last component, so it drops from
            // 255 to 0 as the life runs from 511 to 256, and again from 255 down.
            const video::SColor colour(255, 255, 255, splash.life & 0xFF);
            flat->draw2DImage(m_rainSplashTexture, {splash.x, splash.y}, source, nullptr, colour, true);
        }
        m_driver->endScene2D();
    }
}

// The rain's sound

void WeatherEffects::StartRainSound()
{
    if (m_rainSound.empty() || m_playingSound >= 0)
        return;
    // A value of 0 or more marks the sound as playing. An unknown id of -1 is raised to 0, or the
    // sound would be started again on each call.
    m_playingSound = std::max(m_rainSoundId, 0);
    SoundManager::GetInstance().PlaySplineSound(m_rainSound, -1, 0.0f);
}

void WeatherEffects::StopRainSound()
{
    if (m_rainSound.empty() || m_playingSound < 0)
        return;
    // The mark is cleared even when the sound manager is gone. The destructor comes through here
    // too, so the manager is asked for only if it still exists.
    m_playingSound = -1;
    if (SoundManager::HasInstance())
        SoundManager::GetInstance().StopNamedSounds(m_rainSound, -1, 0.0f);
}
