/*
 * Checks game arithmetic and platform mappings that need no window: slow motion, grid places, race
 * types, motion angles, device and language numbers, the privacy link and the shader defines.
 * Tests that go through `g_game` use the fixture, which makes and destroys the game around each of
 * them; the others call free functions or static methods. Several tests change process-wide state,
 * such as the environment, the device record or the stored language, and set it back at their end
 * so that later tests do not see it.
 */
#include "App/Device/MotionFilter2.h"
#include "App/Game.h"
#include "App/GameApp.h"
#include "Game/Support/RunningGame.h"
#include "Platform/Platform.h"
#include "Platform/PlatformServices.h"
#include "Scenes/StartingGrid.h"
#include "host/Device.h"
#include "host/Directories.h"
#include "host/KeyValueStore.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace
{

/// A game without a window: enough for its own arithmetic.
class GameServicesTest : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so no time scale or define list passes from
    // one test to the next.
    GameServicesTest() { Game::Create(); }
    ~GameServicesTest() override { Game::Destroy(); }
};

TEST_F(GameServicesTest, SlowMotionEasesInHoldsAndEasesOut)
{
    constexpr float kTarget = 0.25f;
    g_game->StartSlowMotion(1000, kTarget, 200, 200);

    // The first step runs at full speed and moves the slow-motion clock to 10 ms.
    g_game->UpdateSlowMotion(10);
    EXPECT_FLOAT_EQ(g_game->GetTimeScale(), 1.0f);
    g_game->UpdateSlowMotion(10);
    // A step takes its scale from the clock before moving it on, so the second step still sees 10
    // ms of the 200 ms ease: 1 - sqrt(10 / 200) * 0.75, about 0.832.
    EXPECT_NEAR(g_game->GetTimeScale(), 1.0 - std::sqrt(10.0 / 200.0) * (1.0 - kTarget), 1e-5);

    // Phases only move forward, one per frame at most, so reaching Over proves that the scale
    // fell, held and rose in that order.
    enum class Phase
    {
        EasingIn,
        Holding,
        EasingOut,
        Over
    } phase = Phase::EasingIn;
    float previous = g_game->GetTimeScale();
    // The frame limit ends the loop if a phase never comes; the check after it then fails instead
    // of the test hanging.
    for (int frame = 0; frame < 1000 && phase != Phase::Over; ++frame)
    {
        g_game->UpdateSlowMotion(10);
        const float scale = g_game->GetTimeScale();
        // Compared exactly on purpose: the hold has to sit on the target itself, not merely near
        // it.
        if (phase == Phase::EasingIn && scale == kTarget)
            phase = Phase::Holding;
        else if (phase == Phase::Holding && scale > kTarget)
            phase = Phase::EasingOut;
        else if (phase == Phase::EasingOut && scale == 1.0f)
            phase = Phase::Over;
        // The frame that enters a phase is judged by that phase's rule. The first frame of the
        // ease out is thus compared with the held target and must already be above it.
        if (phase == Phase::EasingIn)
        {
            EXPECT_LT(scale, previous);
        }
        if (phase == Phase::EasingOut)
        {
            EXPECT_GT(scale, previous);
        }
        previous = scale;
    }
    EXPECT_EQ(phase, Phase::Over);
    g_game->UpdateSlowMotion(10);
    EXPECT_FLOAT_EQ(g_game->GetTimeScale(), 1.0f);
}

TEST_F(GameServicesTest, SlowMotionWithoutEasingRunsAtItsTargetAtOnce)
{
    g_game->StartSlowMotion(500, 0.5f, 0, 0);
    // With no ease in, the target applies before any update, unlike the eased case, whose first
    // step runs at full speed.
    EXPECT_FLOAT_EQ(g_game->GetTimeScale(), 0.5f);
    g_game->UpdateSlowMotion(33);
    g_game->UpdateSlowMotion(33);
    EXPECT_FLOAT_EQ(g_game->GetTimeScale(), 0.5f);
    g_game->ResetTimeScale();
    EXPECT_FLOAT_EQ(g_game->GetTimeScale(), 1.0f);
}

TEST(GameFunctions, GridIndexFollowsThePercentageOrTheOverride)
{
    struct Case
    {
        float percent;
        int base, count, override, expected;
    };
    // The fields are percent, base, count, override and expected index. An override counts from
    // one, so 6 gives index 5, and it is held to the grid: 20 of 8 places gives 7. Without one,
    // the percentage moves the place forward from the base, 7 to 5 at 25 percent, and stops at 0.
    for (const Case& c : {Case{50, 3, 8, 0, 0}, Case{0, 3, 8, 6, 5}, Case{0, 3, 8, 0, 3}, Case{25, 7, 8, 0, 5},
                          Case{10, 3, 1, 0, 0}, Case{0, 3, 8, 20, 7}})
        EXPECT_EQ(ComputeGridIndex(c.percent, c.base, c.count, c.override), c.expected)
            << c.percent << " " << c.base << " " << c.count << " " << c.override;
}

TEST(GameFunctions, EventTypesAreTimedOrCountedInLaps)
{
    // Both tables are indexed by race type, so a new type needs an entry in each, or the loop
    // reads past their ends. Type 2 is both timed and counted in laps; type 0 is neither.
    const bool timed[] = {false, false, true, true, true, false};
    const bool laps[] = {false, true, true, false, false, true};
    for (int type = 0; type < kRaceTypeCount; ++type)
    {
        EXPECT_EQ(IsTimedEventType(static_cast<RaceType>(type)), timed[type]) << type;
        EXPECT_EQ(IsLapEventType(static_cast<RaceType>(type)), laps[type]) << type;
    }
}

TEST(MotionFilters, AnglesStartAtMinusAQuarterTurnAndFollowTheSamples)
{
    constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
    MotionFilter filter;
    EXPECT_FLOAT_EQ(filter.angleXY, -kQuarter);
    EXPECT_FLOAT_EQ(filter.angleYZ, -kQuarter);
    EXPECT_FLOAT_EQ(filter.angleZX, -kQuarter);

    filter.Update(0.0f, 0.0f, -1.0f);
    EXPECT_FLOAT_EQ(filter.angleXY, -kQuarter);
    EXPECT_FLOAT_EQ(filter.angleYZ, -kQuarter);
    EXPECT_FLOAT_EQ(filter.angleZX, std::numbers::pi_v<float>);
    EXPECT_FLOAT_EQ(filter.minZ, -1.0f);
    // The range starts at 0 rather than at the first sample, so a single sample of -1 leaves the
    // maximum at 0.
    EXPECT_FLOAT_EQ(filter.maxZ, 0.0f);

    // Moves angleYZ to the positive side. With y at 0 the angle is a quarter turn whose sign comes
    // from the previous angle: it was negative after the first sample and is positive after the
    // next one.
    filter.Update(0.5f, 0.5f, 0.5f);
    filter.Update(1.0f, 0.0f, 0.2f);
    EXPECT_FLOAT_EQ(filter.angleYZ, kQuarter) << "on the axis the side of the previous angle holds";

    MotionFilter2 second;
    // The last three arguments are the angles in the order XY, ZX, YZ, which differs from the
    // order in which the other filter's are checked above.
    second.Update(1.0f, 2.0f, 3.0f, 0.1f, 0.2f, 0.3f);
    EXPECT_FLOAT_EQ(second.angleXY, 0.1f);
    EXPECT_FLOAT_EQ(second.angleZX, 0.2f);
    EXPECT_FLOAT_EQ(second.angleYZ, 0.3f);
}

TEST(Platform, DeviceModelsAndLanguagesMapToTheGamesNumbers)
{
    struct Model
    {
        const char* text;
        int code;
    };
    // The number after the comma can matter: "iPad2,1" and "iPad2,5" give different codes.
    // Lower-case "iphone3,2" is still recognised, and a device of another family gives -1.
    for (const Model& m : {Model{"iPad2,5", 15},
                           {"iPad2,1", 14},
                           {"iPhone6,1", 6},
                           {"AppleTV2,1", -1},
                           {"iphone3,2", 3},
                           {"iPod9,1", 12},
                           {"iPad3,4", 17}})
        EXPECT_EQ(Platform::GetPlatformCode(m.text), m.code) << m.text;

    for (const auto& [preferred, index] : {std::pair{"pt-BR", 7}, {"nl", 1}, {"ar", 12}, {"de-AT", 3}})
    {
        // The preference is read when GetSystemLanguage is called, so it is stored before each
        // check. A region may follow the language, as in "de-AT".
        host::UserDefaults().SetString("AppleLanguages", preferred);
        EXPECT_EQ(GameApp::GetSystemLanguage(), index) << preferred;
    }
    host::UserDefaults().Remove("AppleLanguages");
    EXPECT_STREQ(GameApp::GetLanguageCode(10), "en");
    EXPECT_STREQ(GameApp::GetDeviceModelName(12), "ipod_unkown");
    EXPECT_STREQ(GameApp::GetDeviceModelName(18), "unknown");
}

TEST(Platform, ThePrivacyLinkCarriesTheGamesAndTheDevicesCodesAndNeedsAServer)
{
    ::unsetenv("SPEEDHALL_SERVER");
    EXPECT_EQ(Platform::MakePrivacyPolicyLink("SPH2", "1.0.0v", 1), "");

    ::setenv("SPEEDHALL_SERVER", "http://redirect.test", 1);
    // A copy of the whole record: the lines below change the shared device in place.
    const host::DeviceInfo device = host::Device();
    host::Device().locale.countryCode = "FR";
    host::Device().systemVersion = "7.0 beta";
    const std::string udid = GameApp::GetMacAddress();
    // Language 12 is written as AR, the space in the system version becomes %20, and the product
    // name fills both `from` and `game`.
    const std::string expected = "http://redirect.test/redir/?from=SPH2&op=IPHO&game=SPH2&ctg=PRIVACY&ver=1.0.0v&lg=AR"
                                 "&country=FR&d=" +
                                 host::Device().machine + "&f=7.0%20beta&udid=" + udid +
                                 "&idfa=" + host::AdvertisingIdentifier() + "&idfv=" + host::VendorIdentifier();
    EXPECT_EQ(Platform::MakePrivacyPolicyLink("SPH2", "1.0.0v", 12), expected);
    EXPECT_NE(Platform::MakePrivacyPolicyLink("SPH2", "1.0.0v", 99).find("&lg=EN&"), std::string::npos)
        << "an unknown language reads as English";
    ::unsetenv("SPEEDHALL_SERVER");
    // The checks above are EXPECTs, which do not end the test, so this is reached even when one of
    // them fails.
    host::Device() = device;
}

TEST(Platform, APhotoToShareWithNoVideoDriverIsNotSaved)
{
    // The game always has a driver once it runs; before its device is made, the platform has none to write with.
    test::FreshHome home;
    PlatformServices::Install(nullptr);
    // The buffer has to match the arguments below: 4 by 2 pixels at 24 bits, three bytes each,
    // makes 24 bytes.
    const std::vector<uint8_t> pixels(4 * 2 * 3, 0x80);
    Platform::SetSharePhotoImage(pixels.data(), 4, 2, 8, 24);
    const std::filesystem::path photo =
        std::filesystem::path(host::GetDirectory(host::Directory::Documents)) / "Photos" / "speedhall_1.png";
    EXPECT_FALSE(std::filesystem::exists(photo));
}

TEST_F(GameServicesTest, OnlySomeDevicesGetTheOldShadowFormat)
{
    for (const auto& [model, oldFormat] : {std::pair{16, true}, {17, false}, {4, true}, {-1, false}})
    {
        // The defines depend on this global, so it must be set before they are built.
        g_deviceModel = model;
        g_game->BuildShaderDefines();
        const std::string& defines = g_game->GetShaderDefines();
        // The line break in the search text keeps a longer define with the same beginning from
        // counting as a match.
        EXPECT_EQ(defines.find("#define USE_OLD_SHADOW_FORMAT\n") != std::string::npos, oldFormat) << model;
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // text begins with these two lines in this order.
        EXPECT_EQ(defines.rfind("#define OS_IPHONE\n#define FOG\n", 0), 0u) << defines;
    }
    g_deviceModel = -1;
}

}  // namespace
