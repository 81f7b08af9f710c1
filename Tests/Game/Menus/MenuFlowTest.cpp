/*
 * Drives the menu manager frame by frame over fixture movies and checks which movies are loaded,
 * drawn and touched as the game moves between screens. Go enters a state directly, while a tap
 * goes through a movie's script, which plays a hide animation before the state changes. Movies
 * record the calls made to them, and reading these with CallsOf empties the record, so each check
 * covers only what happened since the last one. Touches collect in the global g_touches, which a
 * test clears itself when it checks several steps.
 */
#include "Game/Ads/FakeAdServices.h"
#include "Game/Menus/MenuRig.h"
#include "Menus/MenuSplash.h"
#include "Online/CAdLinkHandler.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace menus_test;

// A new rig is built for every test, so no loaded movie, stack or modal count carries over from
// one to the next.
class MenuFlow : public testing::Test, public MenuRig
{
};

}  // namespace

TEST_F(MenuFlow, StartsWithTheLoadingScreenAlone)
{
    // No state has been entered yet, so the loading screen comes from the rig's StartPlayer alone.
    ASSERT_NE(MenuSplash::Get(), nullptr);
    EXPECT_NE(menus.GetMovie(kMovieLoadingScreen)->getRoot(), nullptr);
    EXPECT_EQ(menus.GetActiveMovieMask(), 1u << kMovieLoadingScreen);
    Frames(3);
}

TEST_F(MenuFlow, GoesForwardAndBackThroughTheMoviesTransitions)
{
    Go(eMenus::MainMenu101);
    EXPECT_EQ(CallsOf(kMovieMainMenu), "show 101;");
    EXPECT_EQ(CallsOf(kMovieFreemiumBar), "visible true;type mainmenu;menu 101;");
    EXPECT_FALSE(menus.IsMovieLoaded(kMovieLoadingScreen)) << "the main menu's set has no loading screen";

    // The tap takes two frames, press and release. After them the movie's request is pending and
    // its hide animation has begun.
    Tap(kWidth / 2, kHeight / 2);
    EXPECT_EQ(menus.GetTransition(), MenuTransition::Show);
    EXPECT_EQ(menus.GetPendingMenu(), eMenus::Garage201);
    EXPECT_EQ(states.current, eMenus::MainMenu101) << "the state waits for the end of the animation";
    // Ten frames are 330 ms, enough for the animation to end and for the requested state to be
    // applied in a later frame.
    Frames(10);
    EXPECT_EQ(states.current, eMenus::Garage201);
    EXPECT_EQ(CallsOf(kMovieMainMenu), "hide 101 true;hidden 101;");
    EXPECT_EQ(CallsOf(kMovieGarage), "show 201;");
    EXPECT_EQ(CallsOf(kMovieFreemiumBar), "visible true;type carselect;menu 201;");
    // The stack lists the top first, so the garage lies over the main menu.
    EXPECT_EQ(Stack(), (std::vector{eMenus::Garage201, eMenus::MainMenu101}));
    EXPECT_EQ(menus.GetTransition(), MenuTransition::None);

    // The same tap now lands on the garage, whose script goes back. That pops the garage's frame
    // instead of pushing a second main menu.
    Tap(kWidth / 2, kHeight / 2);
    Frames(10);
    EXPECT_EQ(states.current, eMenus::MainMenu101);
    EXPECT_EQ(Stack(), std::vector{eMenus::MainMenu101});
    EXPECT_EQ(CallsOf(kMovieGarage), "hide 201 true;hidden 201;");
    EXPECT_EQ(CallsOf(kMovieMainMenu), "show 101;");
}

TEST_F(MenuFlow, APressAndAReleaseInOneFrameAreBothDelivered)
{
    Go(eMenus::Racing);
    ASSERT_TRUE(menus.IsMovieActive(kMovieHUD) || menus.IsMovieLoaded(kMovieHUD));
    menus.SetMovieActive(kMovieHUD, true);
    Frames();
    // Both touches arrive before any frame runs. They have to be queued in order: keeping only the
    // latest one would lose the press, and with it the click.
    menus.OnTouch(0, 100, 100, 0);
    menus.OnTouch(2, 100, 100, 0);
    Frames(2);
    EXPECT_EQ(g_touches, "down up click ");
}

TEST_F(MenuFlow, AWelcomePageOverTheGameTakesTheTouches)
{
    Go(eMenus::Racing);
    menus.SetMovieActive(kMovieHUD, true);
    Frames();
    FakeLinkServices links;
    CAdLinkHandler handler(&links);
    // Touches made while the page is shown are dropped, not held back. Otherwise the first pair
    // would turn up along with the second, and the last check would see two clicks.
    links.welcomeShown = true;
    menus.OnTouch(0, 100, 100, 0);
    menus.OnTouch(2, 100, 100, 0);
    Frames(2);
    EXPECT_EQ(g_touches, "") << "the page is in front";
    links.welcomeShown = false;
    menus.OnTouch(0, 100, 100, 0);
    menus.OnTouch(2, 100, 100, 0);
    Frames(2);
    EXPECT_EQ(g_touches, "down up click ");
}

TEST_F(MenuFlow, OnlyTheHudHearsASecondFingerAndAModalMovieTakesEveryPress)
{
    Go(eMenus::Racing);
    menus.SetMovieActive(kMovieHUD, true);
    menus.SetMovieActive(kMovieFreemiumBar, true);
    Frames();

    // The last argument is the pointer. Both movies are active, but only the HUD may receive
    // pointer 1; the bar would have written its own word into g_touches.
    menus.OnTouch(0, 50, 50, 1);
    Frames();
    menus.OnTouch(2, 50, 50, 1);
    Frames();
    EXPECT_EQ(g_touches, "down up click ") << "the HUD, and not the bar, took pointer 1";
    g_touches.clear();

    menus.SetModal(kMovieFreemiumBar);
    Tap(60, 60);
    EXPECT_EQ(g_touches, "bar ") << "the HUD saw neither the press nor, without it, the release";
    g_touches.clear();

    // The address is kept to prove that the change of state leaves the same movie object in place,
    // not a newly loaded one.
    MenuMovie* bar = menus.GetMovie(kMovieFreemiumBar);
    Go(eMenus::RaceLoad);
    EXPECT_FALSE(menus.IsMovieLoaded(kMovieHUD));
    ASSERT_EQ(menus.GetMovie(kMovieFreemiumBar), bar) << "the bar is kept loaded";
    menus.UnloadMovies(nullptr);
    EXPECT_EQ(menus.GetModalCount(kMovieFreemiumBar), 1) << "kept, so still modal";
}

// Unlike the bar, the HUD is unloaded on entering RaceLoad. Its modal count has to go with it, or
// a movie that is no longer there would keep taking every press.
TEST_F(MenuFlow, UnloadingAModalMovieReleasesItsTouches)
{
    Go(eMenus::Racing);
    menus.SetModal(kMovieHUD);
    EXPECT_EQ(menus.FindModalMovie(), kMovieHUD);
    Go(eMenus::RaceLoad);
    EXPECT_EQ(menus.FindModalMovie(), kMovieNone);
}

namespace
{

const char* const kFixtureMovies[] = {"MainMenu.swf", "Garage.swf", "FreemiumBar.swf", "HUD.swf", "loading_screen.swf"};

/// The fixture folder without one of its files.
class WithoutOneMovie : public testing::TestWithParam<const char*>
{
};

}  // namespace

TEST_P(WithoutOneMovie, EveryScreenStillDrawsAndNavigates)
{
    const test::TempDir folder;
    for (const auto& entry : std::filesystem::directory_iterator(test::Fixture()))
        if (entry.path().filename() != GetParam())
            std::filesystem::copy(entry.path(), folder / entry.path().filename());

    // The folder is declared before the rig and so outlives it, which matters because the rig
    // reads its movies from there.
    MenuRig rig(folder.Path());
    rig.Frames(2);
    rig.Go(eMenus::MainMenu101);
    rig.Tap(kWidth / 2, kHeight / 2);
    rig.Frames(10);
    // Saved here because the state changes below overwrite the current screen.
    const eMenus afterTap = rig.states.current;
    rig.Go(eMenus::RaceLoad);
    rig.Frames(2);
    rig.Go(eMenus::Racing);
    rig.Tap(10, 10);
    rig.menus.OnTouch(0, 20, 20, 1);
    rig.Frames(2);
    rig.Go(eMenus::Results501);
    rig.Frames(2);
    rig.Go(eMenus::MainMenuLoad);
    rig.Frames(2);
    // Only the main menu's own movie answers the tap, so only its absence keeps the game on that
    // screen. With any other file missing, the tap still leads to the garage.
    const bool menuMissing = std::string_view(GetParam()) == "MainMenu.swf";
    EXPECT_EQ(afterTap, menuMissing ? eMenus::MainMenu101 : eMenus::Garage201)
        << "a screen without its movie is a dead end, and nothing more";
}

INSTANTIATE_TEST_SUITE_P(EachMovie, WithoutOneMovie, testing::ValuesIn(kFixtureMovies));

TEST_F(MenuFlow, TheSplashDrawsItsPictureUnderTheMovie)
{
    // Draws the splash alone and reads one pixel before the scene ends. The row is given on a
    // stage 768 high: 313 * 384 / 768 is 156 here.
    const auto underline = [this] {
        device.BeginFrame();
        MenuSplash::UpdateAndRender(33);
        const ombrel::video::SColor pixel = device.PixelAt(kWidth / 2, 313 * kHeight / 768);
        device.Driver().endScene();
        return pixel;
    };
    // The pictures' title is underlined in the kit's accent colour, 0xF2A81D.
    EXPECT_TRUE(test::ColorsMatch(underline(), ombrel::video::SColor(0xF2, 0xA8, 0x1D, 0xFF), 24));

    MenuSplash::HideLoadingTip();
    MenuSplash::ReleaseBackground();
    EXPECT_TRUE(test::ColorsMatch(underline(), ombrel::video::SColor(0xF2, 0xA8, 0x1D, 0xFF), 24))
        << "the plain splash, loaded again";

    menus.SetActiveMovieMask(kMovieNone);
    MenuSplash::OnContinue(false);
    Frames();
}

TEST_F(MenuFlow, KeepsOrEmptiesTheDrawOrderAsTheStateAsks)
{
    // The draw order holds movie indices by position. Entering the profile screen must leave the
    // racing entries where they are and fill only position 4.
    Go(eMenus::Racing);
    const std::array<int32_t, kMovieCount> racing = menus.GetDrawOrder();
    EXPECT_EQ(racing[0], kMovieFreemiumBar);
    EXPECT_EQ(racing[3], kMovieHUD);

    Go(eMenus::PlayerProfile901);
    std::array<int32_t, kMovieCount> overlay = racing;
    overlay[4] = kMoviePlayerProfile;
    EXPECT_EQ(menus.GetDrawOrder(), overlay) << "the order is kept, and the screen's own movie added";
    EXPECT_TRUE(menus.IsMovieLoaded(kMovieHUD));
    EXPECT_TRUE(menus.IsMovieLoaded(kMoviePlayerProfile));

    // This state keeps no order from the one before: of all the movies, only the bar stays loaded.
    Go(eMenus::RaceCountdown);
    for (int movie = 0; movie < kMovieCount; ++movie)
        EXPECT_EQ(menus.IsMovieLoaded(movie), movie == kMovieFreemiumBar) << movie;
    Frames(2);
}

TEST_F(MenuFlow, TheEndOfTheMainMenusLoadChoosesTheFirstScreen)
{
    ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
    PlayerProfile& profile = GetCurrentProfile();
    profile.settings.FirstLaunch = true;
    // The flag is cleared as the first race starts, so this happens once. No screen is requested
    // in that case, which is why pending stays empty.
    MenuSplash::OnContinue(true);
    EXPECT_EQ(states.firstRaces, 1) << "a fresh profile races first";
    EXPECT_FALSE(profile.settings.FirstLaunch);
    EXPECT_EQ(states.pending, eMenus::None);

    const struct
    {
        // With no steps done, the campaign leads to the dealer. The first car and the crew done,
        // but not the garage step, lead to the garage even outside the campaign; the first car
        // alone, outside it, leads to the main menu.
        std::vector<TutorialStep> stepsDone;
        bool campaign;
        eMenus next;
    } kCases[] = {
        {{}, true, eMenus::CarDealer206},
        {{TutorialStep::FirstCar, TutorialStep::PreRaceCrew}, false, eMenus::Garage201},
        {{TutorialStep::FirstCar, TutorialStep::PreRaceCrew, TutorialStep::GarageScreen}, true, eMenus::Garage201},
        {{TutorialStep::FirstCar}, false, eMenus::MainMenu101},
    };
    for (const auto& [stepsDone, campaign, next] : kCases)
    {
        // The profile is shared by all the cases, so steps from the one before are wiped first.
        profile.settings.menuTuts.fill(false);
        for (const TutorialStep step : stepsDone)
            profile.SetTutorialDone(step, true);
        states.campaign = campaign;
        menus.PushMenuStack(eMenus::MainMenuLoad);
        MenuSplash::OnContinue(true);
        EXPECT_EQ(states.pending, next) << stepsDone.size() << (campaign ? " in the campaign" : "");
        // No frame has run, so the requested screen is still only pending and not yet on the
        // stack. The load screen pushed above has given way to the main menu.
        EXPECT_EQ(Stack(), std::vector{eMenus::MainMenu101}) << "the main menu lies under the first screen";
        EXPECT_FALSE(menus.IsMovieActive(kMovieLoadingScreen));
        // Continuing switched the loading screen off; the next case needs it on again.
        menus.SetMovieActive(kMovieLoadingScreen, true);
    }
}
