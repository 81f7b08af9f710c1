/*
 * Checks rain and snow, from the random numbers that place drops and splashes to the pixels they
 * light. Most tests pass a null driver and follow the simulation alone: settings are applied,
 * drops or splashes are respawned, and an update moves or ages them. The expected values come from
 * Oracle, which repeats the shared random generator, so it must draw in the same order and from
 * the same state as the code under test. The drawing tests at the end use a real device, call
 * Setup for the textures and run Update inside a frame.
 */
#include "App/Core/GameRandom.h"
#include "Data/Components/EnvironmentComponents.h"
#include "Render/Weather/WeatherEffects.h"
#include "RenderTest.h"
#include "Support/TestFiles.h"
#include "host/Log.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/image/CImage.h"

#include <cmath>

using namespace ombrel;
using core::vector3df;

namespace
{

/// The shared random state's two recurrences, written out again.
struct Oracle
{
    // One state serves both recurrences, so a call to either changes what the other returns next.
    uint32_t s;

    int A()
    {
        // The unsigned arithmetic wraps at 32 bits, which is well defined. The result is the upper
        // 16 bits, so it lies between 0 and 65535 and is never negative as an int.
        s = s * 1664525u + 1013904223u;
        return static_cast<int>(s >> 16);
    }
    int B()
    {
        s = s * 389569705u + 1196435762u;
        return static_cast<int>(s >> 16);
    }
    float Between(int lo, int hi)
    {
        // Both ends can be reached: A() of 0 gives lo and 65535 gives hi.
        return static_cast<float>(lo) + static_cast<float>(hi - lo) * (static_cast<float>(A()) / 65535.0f);
    }
};

// Given both to the game's random state and to the oracle, which then run in step.
constexpr uint32_t kSeed = 0x5eed1234u;

/// The corners of the drop texture's cells, for vertices 0, 1 and 2.
constexpr float kCells[4][3][2] = {
    {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.25f, 0.5f}},
    {{0.5f, 0.0f}, {1.0f, 0.0f}, {0.75f, 0.5f}},
    {{0.0f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1.0f}},
    {{0.5f, 0.5f}, {1.0f, 0.5f}, {0.75f, 0.75f}},
};

TrackPrecipitation Rain()
{
    TrackPrecipitation rain;
    rain.m_enabled = 1;
    rain.m_kind = 0;
    rain.m_windStrength = 40;
    // Stored in hundredths of a radian, so 25 means an angle of 0.25.
    rain.m_windAngle = 25;
    rain.m_fallSpeed = 50;
    rain.m_streakHalfWidth = 2;
    rain.m_dropLifeMin = 900;
    rain.m_dropLifeMax = 1500;
    rain.m_spawnMinX = -80;
    rain.m_spawnMaxX = 80;
    rain.m_spawnMinY = 0;
    rain.m_spawnMaxY = 60;
    rain.m_spawnMinZ = -160;
    // Both z limits are negative because the box is measured along the camera's backward axis:
    // these drops appear 8 to 160 units ahead of it.
    rain.m_spawnMaxZ = -8;
    // The drop and splash counts here are the largest that the settings accept.
    rain.m_dropCount = 2000;
    rain.m_splashCount = 20;
    rain.m_splashHeight = 8;
    return rain;
}

void ExpectNear(const vector3df& actual, const vector3df& expected, const char* what, int index)
{
    // The positions are built from float products and sums, so they are compared within a
    // thousandth and not exactly.
    EXPECT_NEAR(actual.X, expected.X, 1e-3f) << what << " " << index;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-3f) << what << " " << index;
    EXPECT_NEAR(actual.Z, expected.Z, 1e-3f) << what << " " << index;
}

vector3df Position(const WeatherEffects::Vertex& v)
{
    return {v.x, v.y, v.z};
}

TEST(WeatherEffects, GivesEachDropACellOfTheTextureAndScattersThemOverTheBox)
{
    // Seeded before the object is made, because the constructor already draws one number per drop
    // to pick its texture cell.
    GameRandomState.state = kSeed;
    WeatherEffects weather(nullptr, false);
    Oracle oracle{kSeed};
    for (int i = 0; i < WeatherEffects::kMaxDrops; ++i)
    {
        // The two lowest bits choose one of the four cells.
        const int cell = oracle.B() & 3;
        for (int corner = 0; corner < 3; ++corner)
        {
            const WeatherEffects::Vertex& vertex = weather.GetVertex(i * 3 + corner);
            // Both coordinates are mirrored: corner (0, 0) of cell 0 is stored as (1, 1).
            ASSERT_FLOAT_EQ(vertex.u, 1.0f - kCells[cell][corner][0]) << i;
            ASSERT_FLOAT_EQ(vertex.v, 1.0f - kCells[cell][corner][1]) << i;
        }
    }

    // Before any track, the drops fill the default box, and live up to the longest default life.
    weather.ScatterDrops();
    // The same oracle goes on from where the constructor stopped. The order of the draws is part
    // of the check: x, y, z and then life for each drop.
    for (int i = 0; i < WeatherEffects::kMaxDrops; ++i)
    {
        const float x = oracle.Between(-2000, 2000);
        const float y = oracle.Between(0, 800);
        const float z = oracle.Between(-3000, -100);
        // The remainder by 2001 gives 0 to 2000, both included.
        const int life = oracle.B() % 2001;
        const WeatherEffects::WeatherDrop& drop = weather.GetDrop(i);
        ASSERT_NEAR(drop.x, x, 1e-3f) << i;
        ASSERT_NEAR(drop.y, y, 1e-3f) << i;
        ASSERT_NEAR(drop.z, z, 1e-3f) << i;
        ASSERT_EQ(drop.life, life) << i;
    }
}

TEST(WeatherEffects, RespawnsADropInTheCameraFrameWithTheTracksWindAndLife)
{
    WeatherEffects weather(nullptr, false);
    weather.ApplyTrackSettings(Rain());
    EXPECT_TRUE(weather.IsEnabled());
    EXPECT_TRUE(weather.IsActive());
    EXPECT_NEAR(weather.GetSettings().windAngle, 0.25f, 1e-6f) << "hundredths of a radian, not whole radians";

    // Looking along +x from (10, 2, 3): right is -z, back is -x.
    const WeatherEffects::Basis basis{{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}, {10, 2, 3}};
    for (int i = 0; i < 50; ++i)
    {
        // Takes a copy of the live state just before the respawn, so the test needs no seed and
        // does not depend on the tests that ran before it.
        Oracle oracle{GameRandomState.state};
        const float x = oracle.Between(-80, 80);
        const float y = oracle.Between(0, 60);
        const float z = oracle.Between(-160, -8);
        // The range includes both limits: 1500 - 900 + 1 = 601 values, from 900 to 1500.
        const int life = 900 + oracle.B() % 601;
        weather.RespawnDrop(i, basis);
        const WeatherEffects::WeatherDrop& drop = weather.GetDrop(i);
        // The drop is the camera's position plus x times right, y times up and z times back. With
        // x = 20, y = 30 and z = -100 that is (10 + 100, 2 + 30, 3 - 20) = (110, 32, -17).
        ExpectNear({drop.x, drop.y, drop.z}, vector3df(10 - z, 2 + y, 3 - x), "drop", i);
        EXPECT_EQ(drop.life, life) << i;
        // Wind is kept in whole units and truncated: cos(0.25) * 40 = 38.76 becomes 38, and
        // sin(0.25) * 40 = 9.90 becomes 9.
        EXPECT_EQ(drop.windX, static_cast<int>(std::cos(0.25) * 40)) << i;
        EXPECT_EQ(drop.windZ, static_cast<int>(std::sin(0.25) * 40)) << i;
        EXPECT_GT(drop.x, 10 + 8 - 1e-3f) << "ahead of the camera";
    }
}

TEST(WeatherEffects, MovesEveryDropByItsFallWindAndTheCamerasTravel)
{
    WeatherEffects weather(nullptr, false);
    TrackPrecipitation rain = Rain();
    // Lives this long outlast the few updates of 40 ms below, so no drop expires and respawns
    // elsewhere while its path is being compared.
    rain.m_dropLifeMin = rain.m_dropLifeMax = 30000;
    weather.ApplyTrackSettings(rain);
    const WeatherEffects::Basis still{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int i = 0; i < WeatherEffects::kMaxDrops; ++i)
        weather.RespawnDrop(i, still);

    WeatherEffects::View view;
    view.target = {40, 0, 30};  // looking down the x = z diagonal, so that every axis takes part
    view.driveSign = 1.0f;
    // This first update only gives the camera a last place to measure from, but it moves the drops
    // as well, so their positions are copied after it.
    weather.UpdateWorldDrops(40, view);
    EXPECT_EQ(weather.GetCameraSpeed(), 0.0f) << "no speed before the camera has a last place";

    // Copies the drops as one array starting at drop 0, which relies on their lying next to each
    // other.
    const std::vector<WeatherEffects::WeatherDrop> before(&weather.GetDrop(0),
                                                          &weather.GetDrop(0) + WeatherEffects::kMaxDrops);
    view.position = {3, 0, 4};  // 5 units in 40 ms: 125 a second
    // The target moves along with the camera, so the direction of view stays the same and only the
    // travel counts.
    view.target += view.position;
    weather.UpdateWorldDrops(40, view);
    EXPECT_FLOAT_EQ(weather.GetCameraSpeed(), 5.0f * 25.0f);

    // Here back is (-0.8, 0, -0.6) and right is (-0.6, 0, 0.8).
    const vector3df back = (view.position - view.target).getNormalized();
    const vector3df right = vector3df(0, 1, 0).cross(back).getNormalized();
    // The fall is 40 ms * 50 / 1000 = 2 units down. The drift is 2 * 0.8 * 125 * 0.040 = 8 units
    // and is taken from x alone. The wind is added whole, not scaled by time, so a drop moves by
    // (38 - 8, -2, 9) = (30, -2, 9).
    const float fall = 40 * 50 * -0.001f;
    const float drift = 2.0f * right.Z * 125.0f * 0.040f;
    for (int i = 0; i < WeatherEffects::kMaxDrops; i += 97)
    {
        const WeatherEffects::WeatherDrop& old = before[i];
        const vector3df moved(old.x + old.windX - drift, old.y + fall, old.z + old.windZ);
        // The tip hangs above the drop's old place and the two base corners sit at its new one, so
        // a streak spans the path of this update.
        ExpectNear(Position(weather.GetVertex(i * 3 + 2)), {old.x, old.y + 40, old.z}, "tip", i);
        // The base corners lie 2 units, the streak's half width, to either side of the drop, at
        // right angles to the view: (1.2, 0, -1.6) for the first and its opposite for the second.
        ExpectNear(Position(weather.GetVertex(i * 3)), moved + vector3df(-back.Z * 2, 0, back.X * 2), "base 0", i);
        ExpectNear(Position(weather.GetVertex(i * 3 + 1)), moved + vector3df(back.Z * 2, 0, -back.X * 2), "base 1", i);
        const WeatherEffects::WeatherDrop& now = weather.GetDrop(i);
        ExpectNear({now.x, now.y, now.z}, moved, "drop", i);
        EXPECT_EQ(now.life, old.life - 40) << i;
    }

    // Paused, nothing moves.
    const WeatherEffects::WeatherDrop frozen = weather.GetDrop(7);
    // The drop above was copied by value, so it still holds the state from before the paused
    // update.
    view.paused = true;
    weather.UpdateWorldDrops(40, view);
    EXPECT_EQ(weather.GetDrop(7).y, frozen.y);
    EXPECT_EQ(weather.GetDrop(7).life, frozen.life);
}

TEST(WeatherEffects, KeepsTrackCountsAndLivesWithinWhatItCanHold)
{
    WeatherEffects weather(nullptr, false);
    TrackPrecipitation rain = Rain();
    struct Case
    {
        // Counts that are too large are cut to the limit, negative ones become 0, and 120 and 7
        // pass unchanged.
        int drops, splashes, expectedDrops, expectedSplashes;
    };
    for (const Case& c : {Case{5000, 50, 2000, 20}, Case{-3, -1, 0, 0}, Case{120, 7, 120, 7}})
    {
        rain.m_dropCount = c.drops;
        rain.m_splashCount = c.splashes;
        weather.ApplyTrackSettings(rain);
        EXPECT_EQ(weather.GetSettings().dropCount, c.expectedDrops) << c.drops;
        EXPECT_EQ(weather.GetSettings().splashCount, c.expectedSplashes) << c.splashes;
    }

    // Lives that leave no range, and a zero frame time, neither trap nor go negative.
    rain.m_dropLifeMin = 700;
    // With the longest life below the shortest there is no range to draw from, and the drop simply
    // gets the shortest, 700.
    rain.m_dropLifeMax = -1;
    rain.m_dropCount = 10;
    weather.ApplyTrackSettings(rain);
    weather.ScatterDrops();
    weather.RespawnDrop(0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {}});
    EXPECT_EQ(weather.GetDrop(0).life, 700);
    weather.UpdateWorldDrops(0, {});
    // Run twice, because the first update has no last place and so works out no speed; the second
    // is the one that would divide by a frame time of zero.
    weather.UpdateWorldDrops(0, {});
    EXPECT_EQ(weather.GetCameraSpeed(), 0.0f);

    // A negative kind brings the defaults back, and it rains.
    rain.m_kind = -1;
    weather.ApplyTrackSettings(rain);
    EXPECT_FALSE(weather.IsRain());
    // Replaces the track's 10 drops with the default 2000, and its fall speed of 50 with 3000.
    weather.RestoreDefaults();
    EXPECT_EQ(weather.GetSettings().dropCount, 2000);
    EXPECT_EQ(weather.GetSettings().fallSpeed, 3000.0f);
}

TEST(WeatherEffects, PutsSplashesLowOnTheScreenLookingLevelAndAnywhereLookingDown)
{
    WeatherEffects weather(nullptr, false);
    weather.ApplyTrackSettings(Rain());
    // Splashes are placed in screen pixels, so the viewport has to be known before any is
    // respawned.
    weather.SetViewport({0, 0, 640, 480});
    for (const float down : {0.0f, 0.5f, 1.0f})
    {
        Oracle oracle{GameRandomState.state};
        // The upper limit rises as the camera tilts down: 240 when level, 120 halfway and 0
        // looking straight down. The lower limit stays at the bottom edge, so level splashes keep
        // to the lower half of the screen.
        const int top = 240 - static_cast<int>(240.0f * down);
        const int x = oracle.B() % 641;
        // There are 481 - top possible rows, so both top and 480 can come up.
        const int y = top + oracle.B() % (481 - top);
        const int cell = oracle.B() & 3;
        // The remainder by 258 gives 0 to 257, so lives run from 255 to 512.
        const int life = 255 + oracle.B() % 258;
        weather.RespawnSplash(3, down);
        const WeatherEffects::ScreenSplash& splash = weather.GetSplash(3);
        EXPECT_EQ(splash.x, x) << down;
        EXPECT_EQ(splash.y, y) << down;
        EXPECT_EQ(splash.cell, cell) << down;
        EXPECT_EQ(splash.life, life) << down;
    }
    // Holds the smallest y seen, which is the splash highest on the screen. About one draw in
    // twenty falls above row 24, so 400 draws are all but certain to give one.
    int lowest = 480;
    for (int i = 0; i < 400; ++i)
    {
        weather.RespawnSplash(0, 0.0f);
        EXPECT_GE(weather.GetSplash(0).y, 240);
        weather.RespawnSplash(1, 1.0f);
        lowest = std::min<int>(lowest, weather.GetSplash(1).y);
    }
    EXPECT_LT(lowest, 24) << "looking straight down, splashes reach the top of the screen";

    // Rain splashes age by 1.024 a millisecond, snow ones by 0.1275: eight times slower.
    for (const auto& [kind, left] : {std::pair{0, 500 - 102}, std::pair{1, 500 - 12}})
    {
        // In 100 ms a rain splash ages by 102.4 and a snow one by 12.75. The age is truncated
        // before it is subtracted, giving 398 and 488; truncating the difference instead would
        // give 397 and 487.
        TrackPrecipitation weatherOfTrack = Rain();
        weatherOfTrack.m_kind = kind;
        weather.ApplyTrackSettings(weatherOfTrack);
        weather.SetSplashLife(5, 500);
        weather.AgeSplashes(100, 0.0f);
        EXPECT_EQ(weather.GetSplash(5).life, left) << kind;
    }
}

TEST(WeatherEffects, StaysInertWithTheLowEndShaders)
{
    // The second argument selects the low-end shaders. The track's settings are then not taken
    // over, so the drop count stays 0, and Setup returns without setting anything up.
    WeatherEffects weather(nullptr, true);
    weather.ApplyTrackSettings(Rain());
    EXPECT_FALSE(weather.IsEnabled());
    EXPECT_FALSE(weather.IsActive());
    EXPECT_EQ(weather.GetSettings().dropCount, 0);
    weather.Setup(0);
    EXPECT_FALSE(weather.IsSetUp());
}

class WeatherDrawing : public testing::Test
{
protected:
    WeatherDrawing()
    {
        m_scene.getRootSceneNode()->addChild(m_camera);
        m_scene.setCurrentCamera(m_camera);
        m_camera->setPosition({0, 0, 0});
        m_camera->setTarget({0, 0, 100});
        m_camera->setFarValue(500.0f);
        m_camera->updateWorldTransform();
        // Both matrices are brought up to date here, since the tests below draw the weather
        // without a full scene pass.
        m_camera->updateViewMatrix();
    }

    test::TestDevice m_device{96, 64};
    ListSceneManager m_scene{m_device.Device()};
    TestRenderServices m_services{m_device.Device(), m_scene};
    boost::intrusive_ptr<scene::CCameraSceneNode> m_camera = makeCounted<scene::CCameraSceneNode>();
};

TEST_F(WeatherDrawing, NamesAMissingOrDamagedTextureAndGoesOn)
{
    for (const char* folder : {"", "damaged"})
    {
        // Each round has a device of its own, so neither a mounted archive nor a loaded texture
        // carries over from the round before.
        test::TestDevice device{32, 32};
        if (*folder)
            device.Device().getFileSystem()->addUnzipArchive(test::Fixture(folder));
        // The capture has to exist before Setup, which is when the textures are loaded and the
        // failures logged.
        const host::LogCapture log;
        WeatherEffects weather(&device.Driver(), false);
        weather.Setup(-1);
        // A texture that fails to load does not stop the setup; the updates below must also get
        // through a frame without it.
        EXPECT_TRUE(weather.IsSetUp()) << folder;
        EXPECT_TRUE(log.Contains("RainDropTexture.tga")) << folder;
        EXPECT_TRUE(log.Contains("RainSplash.tga")) << folder;
        weather.ApplyTrackSettings(Rain());
        device.BeginFrame();
        weather.Update(1);
        weather.Update(2);
        device.Driver().endScene();
    }
}

TEST_F(WeatherDrawing, DrawsAllItsDropsInOneCallOverTheScene)
{
    m_device.Device().getFileSystem()->addUnzipArchive(test::Fixture());
    const host::LogCapture log;
    WeatherEffects weather(&m_device.Driver(), false);
    weather.Setup(-1);
    // Makes sure that the textures really loaded, as the pixel check at the end is meant to judge
    // streaks drawn with them.
    EXPECT_FALSE(log.Contains("missing or damaged")) << log.Text();
    TrackPrecipitation rain = Rain();
    rain.m_windStrength = 0;
    // Applied before the respawns below, which take their box, wind and lives from these settings.
    weather.ApplyTrackSettings(rain);
    // Close to the camera, so that the streaks cover pixels of the small window.
    const WeatherEffects::Basis basis{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, -20, 0}};
    for (int i = 0; i < WeatherEffects::kMaxDrops; ++i)
        weather.RespawnDrop(i, basis);

    m_device.BeginFrame(video::kBlack);
    // Rendering the camera node stands in for the scene pass and gives the driver its view and
    // projection.
    m_camera->renderInternal(0);
    // The counter is read directly before and after Update, so neither the camera nor the
    // screenshot is counted.
    const uint32_t before = m_device.Driver().getFrameCounters().drawCalls();
    weather.Update(1);
    const uint32_t after = m_device.Driver().getFrameCounters().drawCalls();
    const video::ImagePtr picture = m_device.Screenshot();
    m_device.Driver().endScene();
    EXPECT_EQ(after - before, 1u);
    // Counts pixels clearly brighter than the black the frame was cleared to. More than 20 of the
    // 6144 are enough to show that the single draw call put streaks on the screen.
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            lit += picture->getPixel(x, y).G > 20;
    EXPECT_GT(lit, 20) << "the streaks show";
}

}  // namespace
