#include "App/Game.h"
#include "App/GameApp.h"
#include "App/StringManager.h"
#include "Game/Support/RunningGame.h"
#include "Profile/ProfileSaveManager.h"
#include "Sound/SoundManager.h"
#include "States/BaseState.h"
#include "States/StateMachine.h"
#include "Support/TestFiles.h"
#include "host/KeyValueStore.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>

namespace
{

using test::FreshHome;
using test::RunningGame;

std::filesystem::path SavePath()
{
    return ProfileSaveManager::GetSaveFilePath(ProfileSaveManager::kDeviceSlot);
}

TEST(GameStart, AFreshHomeWithoutNetworkGoesStraightToTheTutorialRace)
{
    const FreshHome home;
    RunningGame game(test::DataRoot());
    ASSERT_TRUE(game.Step());
    ASSERT_TRUE(g_gameInitialised);
    EXPECT_EQ(game.TopName(), "GS_Init");
    EXPECT_EQ(g_frameTime, 0) << "the first frame counts from the end of the start-up";

    const bool raceRequested = game.Machine().GetPendingId() == ToInt(eMenus::RaceLoad) ||
                               game.Machine().GetCurrentId() == ToInt(eMenus::RaceLoad);
    EXPECT_TRUE(raceRequested);
    EXPECT_TRUE(g_game->m_firstRace);
    EXPECT_FALSE(GetCurrentProfile().settings.FirstLaunch);
    EXPECT_EQ(g_game->GetRaceType(), 1);

    EXPECT_TRUE(game.Close());
    EXPECT_TRUE(std::filesystem::exists(SavePath())) << "closing the window saves";
}

TEST(GameStart, FramesLastAtLeastTheLimitAndLongStallsCountAsOneHundredMilliseconds)
{
    const FreshHome home;
    RunningGame game(test::DataRoot());
    ASSERT_TRUE(game.Step());
    ASSERT_EQ(g_game->GetFrameRateLimit(), 30);
    EXPECT_GE(host::MonotonicMilliseconds() - g_application->GetFrameStartTime(), 1000u / 30)
        << "the limiter sleeps out the rest of the frame";

    game.clock.AdvanceMilliseconds(250);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(g_frameTime, 100);

    game.clock.AdvanceMilliseconds(40);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(g_frameTime, 40);
}

TEST(GameStart, LosingTheFocusPausesTheGameAndItsSound)
{
    const FreshHome home;
    RunningGame game(test::DataRoot());
    ASSERT_TRUE(game.Step());
    game.Delegate().applicationWillResignActive();
    EXPECT_TRUE(g_application->IsPaused());
    EXPECT_TRUE(SoundManager::GetInstance().IsEngineSuspended());
    ASSERT_TRUE(game.Step());

    game.Delegate().applicationDidBecomeActive();
    EXPECT_FALSE(g_application->IsPaused());
    EXPECT_FALSE(SoundManager::GetInstance().IsEngineSuspended());
}

TEST(GameStart, AKeyPressedAndReleasedWithinOneFrameIsSeenReleased)
{
    constexpr int kSpace = 73;
    const FreshHome home;
    RunningGame game(test::DataRoot());
    ASSERT_TRUE(game.Step());
    // The window system spreads a player's tap over two frames; posted keys, as from scripted input, arrive together.
    g_game->SetKeyState(kSpace, true);
    g_game->SetKeyState(kSpace, false);
    ASSERT_TRUE(game.Step());
    EXPECT_FALSE(g_game->IsKeyDown(kSpace));
    EXPECT_TRUE(g_game->WasKeyPressed(kSpace));
    EXPECT_TRUE(g_game->WasKeyReleased(kSpace));

    ASSERT_TRUE(game.Step());
    EXPECT_FALSE(g_game->WasKeyReleased(kSpace));
}

TEST(GameStart, ReleasingTheSoundKeyMutesAndRestoresTheSound)
{
    constexpr int kSoundKey = 65;
    const FreshHome home;
    RunningGame game(test::DataRoot());
    ASSERT_TRUE(game.Step());
    for (const float expected : {0.0f, 1.0f})
    {
        g_game->SetKeyState(kSoundKey, true);
        g_game->SetKeyState(kSoundKey, false);
        ASSERT_TRUE(game.Step());
        EXPECT_FLOAT_EQ(SoundManager::GetInstance().GetMasterVolume(), expected);
    }
}

TEST(GameStart, ASystemLanguageWithoutTextsShowsTheEnglishOnes)
{
    const FreshHome home;
    host::UserDefaults().SetString("AppleLanguages", "fr-FR");
    {
        RunningGame game(test::DataRoot());
        ASSERT_TRUE(game.Step());
        EXPECT_EQ(GetCurrentProfile().GetLanguage(), Language::French) << "the player's choice is kept";
        ASSERT_NE(g_stringManager, nullptr);
        EXPECT_EQ(g_stringManager->GetLanguage(), Language::English);
    }
    host::UserDefaults().Remove("AppleLanguages");
}

TEST(GameStart, TheDataConfigurationChoosesTheTextureFolder)
{
    const FreshHome home;
    const test::TempDir data;
    test::WriteFile(data.Path() / "data" / "DataConfig.txt", "PACK_SHADERS = yes\nTEXTURE_FORMAT = etc1\n");
    {
        RunningGame game(data.Path());
        ASSERT_TRUE(game.Step());
        EXPECT_EQ(g_textureFormatFolder, "tex_etc");
    }
    g_textureFormatFolder = "tex_pvx";
}

TEST(GameStart, WithoutGameDataTheSaveIsLeftAsItWas)
{
    const FreshHome home;
    const test::TempDir emptyData;
    const std::string save = "not a save the game could read, but the player's all the same";
    test::WriteFile(SavePath(), save);

    RunningGame game(emptyData.Path());
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(game.Step());
    EXPECT_EQ(game.TopName(), "GS_Init") << "nothing can be raced without the game's data";
    EXPECT_TRUE(game.Close());

    EXPECT_EQ(test::ReadFile(SavePath()), save);
}

}  // namespace
