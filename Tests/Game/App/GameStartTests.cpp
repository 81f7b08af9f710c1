/*
 * Runs the real game frame by frame inside the test process and checks what the start-up leaves
 * behind: the state on top, the frame clock, key states, sound, texts, alerts and the save file. A
 * test prepares the home and data folders first, then builds a RunningGame on them and calls Step,
 * since the game looks at these folders while it starts. Time moves through game.clock, so a stall
 * is simulated rather than waited for. Alerts, user defaults and several globals outlive a game,
 * so the tests that depend on them empty or reset them.
 */
#include "App/Game.h"
#include "App/GameApp.h"
#include "App/Text/StringManager.h"
#include "Data/CCustomColladaFactory.h"
#include "Game/Support/RunningGame.h"
#include "Menus/MenuIds.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Profile/ProfileSaveManager.h"
#include "Sound/SoundManager.h"
#include "States/BaseState.h"
#include "States/StateMachine.h"
#include "Support/TestFiles.h"
#include "dravo/file/Fs.h"
#include "host/Alerts.h"
#include "host/Directories.h"
#include "host/KeyValueStore.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using test::FreshHome;
using test::RunningGame;

// Asks the save manager for the path, so that the tests look at the same file as the game, the one
// of the device slot.
std::filesystem::path SavePath()
{
    return ProfileSaveManager::GetSaveFilePath(ProfileSaveManager::kDeviceSlot);
}

/// The messages that the game has shown since the last call, which answers them.
std::vector<std::string> TakeAlerts()
{
    // The texts are copied before the loop below answers the alerts, because answered alerts are
    // no longer pending.
    std::vector<std::string> messages;
    for (const host::Alert& alert : host::PendingAlerts())
        messages.push_back(alert.message);
    // The call in the condition does the work and returns false when nothing was left to answer,
    // so the body stays empty.
    while (host::AnswerAlert(0))
    {
    }
    return messages;
}

// Matches a part of a message, so the rest of its wording may change. An empty list gives false.
bool AnyMentions(const std::vector<std::string>& messages, std::string_view text)
{
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.find(text) != std::string::npos; });
}

// One step takes in the start-up and the first frame, so GS_Init is still on top while the race
// has already been asked for.
TEST(GameStart, AFreshHomeWithoutNetworkGoesStraightToTheTutorialRace)
{
    const FreshHome home;
    RunningGame game(test::DataRoot());
    ASSERT_TRUE(game.Step());
    ASSERT_TRUE(g_gameInitialised);
    EXPECT_EQ(game.TopName(), "GS_Init");
    EXPECT_EQ(g_frameTime, 0) << "the first frame counts from the end of the start-up";
    const MenuMovie* loadingScreen = MenuManager::Instance()->GetMovie(kMovieLoadingScreen);
    ASSERT_NE(loadingScreen, nullptr);
    EXPECT_NE(loadingScreen->getRoot(), nullptr) << "the loading screen's movie is playing";

    // After one step the change of state may be waiting or already made, so either id counts.
    const bool raceRequested = game.Machine().GetPendingId() == ToInt(eMenus::RaceLoad) ||
                               game.Machine().GetCurrentId() == ToInt(eMenus::RaceLoad);
    EXPECT_TRUE(raceRequested);
    EXPECT_TRUE(g_game->m_firstRace);
    EXPECT_FALSE(GetCurrentProfile().settings.FirstLaunch);
    EXPECT_EQ(g_game->GetRaceType(), 1);

    EXPECT_TRUE(game.Close());
    EXPECT_TRUE(std::filesystem::exists(SavePath())) << "closing the window saves";
}

// The factory learns the state and the weather through two callbacks, which are checked for being
// set before they are called.
TEST(GameStart, TheSceneFilesAreBuiltForTheStateThatLoadsThemAndItsWeather)
{
    const FreshHome home;
    RunningGame game(test::DataRoot());
    ASSERT_TRUE(game.StepUntilState(eMenus::RaceLoad, 100));
    ASSERT_TRUE(g_customColladaFactory.currentStateName);
    ASSERT_TRUE(g_customColladaFactory.isRaining);
    // Comparing with the state machine ties the callback to the live state; the fixed name below
    // catches both being wrong in the same way.
    EXPECT_EQ(g_customColladaFactory.currentStateName(), game.TopName());
    EXPECT_EQ(g_customColladaFactory.currentStateName(), "GS_Race_Load");
    // The first race is at Alder Park, which is dry.
    EXPECT_FALSE(g_customColladaFactory.isRaining());
    EXPECT_TRUE(game.Close());
}

TEST(GameStart, FramesLastAtLeastTheLimitAndLongStallsCountAsOneHundredMilliseconds)
{
    const FreshHome home;
    RunningGame game(test::DataRoot());
    ASSERT_TRUE(game.Step());
    ASSERT_EQ(g_game->GetFrameRateLimit(), 30);
    // The integer division gives 33, slightly less than the exact 33.3 ms of a frame at 30 frames
    // a second, so rounding down in the limiter does not fail the test.
    EXPECT_GE(host::MonotonicMilliseconds() - g_application->GetFrameStartTime(), 1000u / 30)
        << "the limiter sleeps out the rest of the frame";

    // A stall of 250 ms is cut to 100, so that one late frame cannot make the game jump far ahead.
    game.clock.AdvanceMilliseconds(250);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(g_frameTime, 100);

    // 40 ms lies above the 33 ms of the limiter and below the cap of 100, so it comes through
    // unchanged.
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
    // Read after the focus is lost, so that the 3 x 50 ms advanced below would show up in full if
    // the pause let time through.
    const int64_t clock = g_gameClock;
    for (int frame = 0; frame < 3; ++frame)
    {
        game.clock.AdvanceMilliseconds(50);
        ASSERT_TRUE(game.Step());
    }
    EXPECT_EQ(g_gameClock, clock) << "nothing of the game moves while it is in the background";

    game.Delegate().applicationDidBecomeActive();
    EXPECT_FALSE(g_application->IsPaused());
    EXPECT_FALSE(SoundManager::GetInstance().IsEngineSuspended());
    // One frame after the return is enough to show progress; the amount is left open.
    game.clock.AdvanceMilliseconds(50);
    ASSERT_TRUE(game.Step());
    EXPECT_GT(g_gameClock, clock);
}

TEST(GameStart, AKeyPressedAndReleasedWithinOneFrameIsSeenReleased)
{
    constexpr int kSpace = 73;
    const FreshHome home;
    RunningGame game(test::DataRoot());
    ASSERT_TRUE(game.Step());
    // The window system spreads a player's tap over two frames; posted keys, as from scripted input, arrive together.
    g_game->SetKeyState(kSpace, true);
    // Both changes fall between two steps. The key therefore ends up released, yet the frame must
    // still report the press and the release, or a quick tap would be lost.
    g_game->SetKeyState(kSpace, false);
    ASSERT_TRUE(game.Step());
    EXPECT_FALSE(g_game->IsKeyDown(kSpace));
    EXPECT_TRUE(g_game->WasKeyPressed(kSpace));
    EXPECT_TRUE(g_game->WasKeyReleased(kSpace));

    // The release is reported for one frame, so a further step without new input clears it.
    ASSERT_TRUE(game.Step());
    EXPECT_FALSE(g_game->WasKeyReleased(kSpace));
}

TEST(GameStart, ReleasingTheSoundKeyMutesAndRestoresTheSound)
{
    constexpr int kSoundKey = 65;
    const FreshHome home;
    RunningGame game(test::DataRoot());
    ASSERT_TRUE(game.Step());
    // The sound key is a toggle: the first tap brings the volume to 0 and the second back to 1. A
    // press and release within one step count as one change, not two.
    for (const float expected : {0.0f, 1.0f})
    {
        g_game->SetKeyState(kSoundKey, true);
        g_game->SetKeyState(kSoundKey, false);
        ASSERT_TRUE(game.Step());
        EXPECT_FLOAT_EQ(SoundManager::GetInstance().GetMasterVolume(), expected);
    }
}

// The profile and the string manager hold separate languages: French stays in the profile while
// the texts fall back to English.
TEST(GameStart, ASystemLanguageWithoutTextsShowsTheEnglishOnes)
{
    const FreshHome home;
    // Set before the game is built, because the language is chosen during the start-up.
    host::UserDefaults().SetString("AppleLanguages", "fr-FR");
    {
        RunningGame game(test::DataRoot());
        ASSERT_TRUE(game.Step());
        EXPECT_EQ(GetCurrentProfile().GetLanguage(), Language::French) << "the player's choice is kept";
        ASSERT_NE(g_stringManager, nullptr);
        EXPECT_EQ(g_stringManager->GetLanguage(), Language::English);
    }
    // Removed after the inner scope has ended the game, so that later tests do not start in
    // French.
    host::UserDefaults().Remove("AppleLanguages");
}

TEST(GameStart, TheDataConfigurationChoosesTheTextureFolder)
{
    const FreshHome home;
    const test::TempDir data;
    // The folder holds nothing but this configuration, which is enough for the start-up to turn
    // etc1 into the folder name tex_etc.
    test::WriteFile(data.Path() / "data" / "DataConfig.txt", "PACK_SHADERS = yes\nTEXTURE_FORMAT = etc1\n");
    {
        RunningGame game(data.Path());
        ASSERT_TRUE(game.Step());
        EXPECT_EQ(g_textureFormatFolder, "tex_etc");
    }
    // The folder name is a global that outlives the game, so it is set again for the tests that
    // follow.
    g_textureFormatFolder = "tex_pvx";
}

TEST(GameStart, WithoutGameDataTheSaveIsLeftAsItWas)
{
    const FreshHome home;
    const test::TempDir emptyData;
    const std::string save = "not a save the game could read, but the player's all the same";
    // Written before the game starts. As the text is no valid save, a game that wrote its own
    // profile over it would change the bytes compared at the end.
    test::WriteFile(SavePath(), save);

    // Drops alerts left by earlier tests, so that the one found below comes from this game.
    TakeAlerts();
    RunningGame game(emptyData.Path());
    // Several frames show that the game stays in GS_Init and is not merely passing through it.
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(game.Step());
    EXPECT_EQ(game.TopName(), "GS_Init") << "nothing can be raced without the game's data";
    EXPECT_TRUE(AnyMentions(TakeAlerts(), "game data could not be read")) << "the player is told why";
    EXPECT_TRUE(game.Close());

    // Compared after Close, since closing is a moment at which the game otherwise saves.
    EXPECT_EQ(test::ReadFile(SavePath()), save);
}

TEST(GameStart, AHomeThatCannotBeWrittenIsReportedAndTheGameGoesOn)
{
    // Below a plain file no folder can be made, whoever runs the test.
    const test::TempDir place;
    test::WriteFile(place.Path() / "file", "");
    host::SetHomeDirectory((place.Path() / "file" / "home").string());
    // The file system is initialised again after the home has changed, here and at the end of the
    // test.
    dravo::Fs::GetInstance().Init();
    TakeAlerts();
    {
        RunningGame game(test::DataRoot());
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_TRUE(game.Step());
        EXPECT_TRUE(AnyMentions(TakeAlerts(), "progress cannot be saved"));
        const bool raceRequested = game.Machine().GetPendingId() == ToInt(eMenus::RaceLoad) ||
                                   game.Machine().GetCurrentId() == ToInt(eMenus::RaceLoad);
        EXPECT_TRUE(raceRequested) << "the game goes on without saving";
        EXPECT_TRUE(game.Close());
    }
    // Runs after the inner scope has destroyed the game, and keeps later tests from inheriting the
    // home that cannot be written.
    host::SetHomeDirectory(std::getenv("SPEEDHALL_HOME"));
    dravo::Fs::GetInstance().Init();
}

TEST(GameStart, AMissingArchiveIsSkippedAndTheFirstRaceStillStarts)
{
    // The menus' archive gone: no loading screen, HUD or results can be shown, but the race is drawn and runs.
    const FreshHome home;
    const test::TempDir data;
    for (const auto& entry : std::filesystem::directory_iterator(test::DataRoot()))
        std::filesystem::create_directory_symlink(entry.path(), data.Path() / entry.path().filename());
    // This removes the link and not the folder it points to. A real folder takes its place, so
    // that the entries can be linked one by one without swf.cvk; links made through the old one
    // would land in the real data.
    std::filesystem::remove(data.Path() / "data");
    std::filesystem::create_directory(data.Path() / "data");
    for (const auto& entry : std::filesystem::directory_iterator(test::DataRoot() / "data"))
        if (entry.path().filename() != "swf.cvk")
            std::filesystem::create_symlink(entry.path(), data.Path() / "data" / entry.path().filename());

    TakeAlerts();
    RunningGame game(data.Path());
    bool intro = false;
    // Stops at the first frame of the race intro; the bound of 3000 frames turns a start that
    // hangs into a failure.
    for (int frame = 0; frame < 3000 && !intro; ++frame)
    {
        ASSERT_TRUE(game.Step());
        intro = g_game->GetCurrentStateId() == ToInt(eMenus::RaceIntro);
    }
    EXPECT_TRUE(intro);
    // A movie that could not be loaded may be missing altogether or be present without a root, and
    // both are accepted.
    const MenuMovie* hud = MenuManager::Instance()->GetMovie(kMovieHUD);
    EXPECT_TRUE(hud == nullptr || hud->getRoot() == nullptr) << "the test removed the movies";
    EXPECT_NE(g_game->GetCurrentScene(), nullptr);
    const std::vector<std::string> alerts = TakeAlerts();
    EXPECT_TRUE(AnyMentions(alerts, "HUD.swf could not be read")) << "the player is told why the screens are empty";
    // Counts the alerts that name the file, so a second one for the same file fails the test.
    EXPECT_EQ(std::count_if(alerts.begin(), alerts.end(),
                            [](const std::string& alert) { return alert.find("HUD.swf") != std::string::npos; }),
              1)
        << "once for each file";
}

}  // namespace
