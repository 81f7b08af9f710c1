#include "App/Game.h"
#include "App/GameApp.h"
#include "App/StringManager.h"
#include "Platform/NewDelegate.h"
#include "Profile/ProfileSaveManager.h"
#include "Scenes/GameEngineFactory.h"
#include "Sound/SoundManager.h"
#include "States/BaseState.h"
#include "States/StateMachine.h"
#include "Support/TestFiles.h"
#include "dravo/Fs.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Directories.h"
#include "host/KeyValueStore.h"
#include "host/Reachability.h"
#include "host/RunLoop.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

/// As the game program does: the engine takes the game's file system and scene manager.
const void* volatile g_linkedEngineFactory = &g_gameEngineFactory;

namespace
{

/// A home of its own for one test, so that no save or setting of another test is found.
class FreshHome
{
public:
    FreshHome()
    {
        host::SetHomeDirectory(m_home.Path().string());
        dravo::Fs::GetInstance().Init();
    }
    ~FreshHome()
    {
        host::SetHomeDirectory(std::getenv("SPEEDHALL_HOME"));
        dravo::Fs::GetInstance().Init();
    }

private:
    test::TempDir m_home;
};

/// The whole game in a small offscreen window, on a clock that only moves when told to or when the game sleeps.
class RunningGame
{
public:
    explicit RunningGame(const std::filesystem::path& data)
    {
        host::SetRandomSeed(1);
        host::SetReachability(host::Reachability::NotReachable);
        host::SetDataDirectory(data.string());
        dravo::Fs::GetInstance().Init();
        host::Device().screenWidthPoints = 320;
        host::Device().screenHeightPoints = 568;
        host::Device().screenScale = 1.0f;
        host::RunLoop::Main().Launch(m_delegate);
    }

    ~RunningGame()
    {
        Close();
        host::SetReachability(std::nullopt);
        host::SetRandomSeed(std::nullopt);
    }

    bool Step() { return host::RunLoop::Main().Step(); }

    /// As closing the window does; answers whether the game ended.
    bool Close()
    {
        host::RunLoop::Main().Quit();
        for (int turn = 0; turn < 10; ++turn)
            if (!Step())
                return true;
        return false;
    }

    NewDelegate& Delegate() { return m_delegate; }
    StateMachine& Machine() const { return g_game->GetStateMachine(); }
    std::string TopName() const
    {
        const BaseState* top = Machine().GetTopState();
        return top ? top->GetName() : "";
    }

    host::ManualClock clock;

private:
    NewDelegate m_delegate;
};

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
