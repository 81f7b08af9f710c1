#include "Menus/BaseMenu.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuServices.h"
#include "Menus/MenuSplash.h"
#include "Menus/MenuTables.h"
#include "Ombrel/Support/TestDevice.h"
#include "States/StateTables.h"
#include "Support/TestFiles.h"
#include "ombrel/io/IFileSystem.h"
#include "swfplayer/core/NativeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

/// The state machine as the menus see it: a change requested in one frame happens at the start of the next.
class FrameStates : public MenuServices
{
public:
    FrameStates(MenuManager& menus, ombrel::video::IVideoDriver& driver) : m_menus(menus), m_driver(driver) {}

    eMenus GetCurrentMenuId() const override { return current; }
    eMenus GetPreviousMenuId() const override { return previous; }
    void ChangeState(eMenus id, bool) override { pending = id; }
    void ShowOverlayMenu(eMenus id) override
    {
        m_menus.PopMenuStackTo(id);
        pending = id;
    }
    int GetCurrentMovieSetRow() const override { return GetStateConfig(ToInt(current)).movieSet; }
    const char* GetTopStateName() const override { return "GS_Test"; }
    ombrel::video::IVideoDriver* GetVideoDriver() const override { return &m_driver; }

    void Apply()
    {
        if (pending == eMenus::None)
            return;
        previous = current;
        current = std::exchange(pending, eMenus::None);
        m_menus.PushMenuStack(current);
        m_menus.OnStateEnter();
        m_menus.ShowStateMenu();
    }

    eMenus current = eMenus::None;
    eMenus previous = eMenus::None;
    eMenus pending = eMenus::None;

private:
    MenuManager& m_menus;
    ombrel::video::IVideoDriver& m_driver;
};

/// A menu class for a movie that has none of its own here.
template <int Movie>
class FixtureMenu : public BaseMenu<FixtureMenu<Movie>>
{
public:
    FixtureMenu() : BaseMenu<FixtureMenu<Movie>>(GetMenuMovieDesc(Movie)) {}
};

template <int Movie>
std::unique_ptr<MenuMovie> CreateFixtureMenu()
{
    return std::make_unique<FixtureMenu<Movie>>();
}

std::string g_touches;

void RecordTouch(const swfplayer::FunctionCall& fn)
{
    g_touches += fn.arg(0).getString().c_str();
    g_touches += " ";
}

constexpr int kWidth = 512;
constexpr int kHeight = 384;

/// The menu manager over the fixture movies, on a real driver.
class MenuRig
{
public:
    explicit MenuRig(const std::filesystem::path& movies = test::Fixture())
    {
        for (const int movie : {kMovieMainMenu, kMovieFreemiumBar, kMovieGarage, kMovieHUD})
            SetFactory(movie);
        device.Device().getFileSystem()->addUnzipArchive(movies.string());
        menus.SetServices(&states);
        menus.StartPlayer();
        swfplayer::registerNativeFunction("CBTestTouch", RecordTouch);
        g_touches.clear();
    }

    static void SetFactory(int movie)
    {
        static constexpr MenuFactory kFactories[] = {
            nullptr, nullptr, CreateFixtureMenu<2>, CreateFixtureMenu<3>, CreateFixtureMenu<4>, nullptr, nullptr,
            nullptr, nullptr, CreateFixtureMenu<9>};
        const MenuFactoryRegistrar registrar{movie, kFactories[movie]};
    }

    void Frames(int count = 1)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            states.Apply();
            menus.Update(33);
            device.BeginFrame();
            menus.Render();
            device.Driver().endScene();
        }
    }

    void Go(eMenus id)
    {
        states.ChangeState(id, true);
        Frames();
    }

    void Tap(int x, int y)
    {
        menus.OnTouch(0, x, y, 0);
        Frames();
        menus.OnTouch(2, x, y, 0);
        Frames();
    }

    std::string CallsOf(int movie)
    {
        MenuMovie* loaded = menus.GetMovie(movie);
        return loaded ? loaded->getRootHandle().invokeMethod("takeCalls").toString().c_str() : "(none)";
    }

    std::vector<eMenus> Stack() const
    {
        std::vector<eMenus> ids;
        for (const sMenuStackFrame& frame : menus.GetMenuStack())
            ids.push_back(frame.id);
        return ids;
    }

    test::TestDevice device{kWidth, kHeight};
    MenuManager menus;
    FrameStates states{menus, device.Driver()};
};

class MenuFlow : public testing::Test, public MenuRig
{
};

}  // namespace

TEST_F(MenuFlow, StartsWithTheLoadingScreenAlone)
{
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

    Tap(kWidth / 2, kHeight / 2);
    EXPECT_EQ(menus.GetTransition(), MenuTransition::Show);
    EXPECT_EQ(menus.GetPendingMenu(), eMenus::Garage201);
    EXPECT_EQ(states.current, eMenus::MainMenu101) << "the state waits for the end of the animation";
    Frames(10);
    EXPECT_EQ(states.current, eMenus::Garage201);
    EXPECT_EQ(CallsOf(kMovieMainMenu), "hide 101 true;hidden 101;");
    EXPECT_EQ(CallsOf(kMovieGarage), "show 201;");
    EXPECT_EQ(CallsOf(kMovieFreemiumBar), "visible true;type carselect;menu 201;");
    EXPECT_EQ(Stack(), (std::vector{eMenus::Garage201, eMenus::MainMenu101}));
    EXPECT_EQ(menus.GetTransition(), MenuTransition::None);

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

    MenuMovie* bar = menus.GetMovie(kMovieFreemiumBar);
    Go(eMenus::RaceLoad);
    EXPECT_FALSE(menus.IsMovieLoaded(kMovieHUD));
    ASSERT_EQ(menus.GetMovie(kMovieFreemiumBar), bar) << "the bar is kept loaded";
    menus.UnloadMovies(nullptr);
    EXPECT_EQ(menus.GetModalCount(kMovieFreemiumBar), 1) << "kept, so still modal";
}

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

    MenuRig rig(folder.Path());
    rig.Frames(2);
    rig.Go(eMenus::MainMenu101);
    rig.Tap(kWidth / 2, kHeight / 2);
    rig.Frames(10);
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
    const bool menuMissing = std::string_view(GetParam()) == "MainMenu.swf";
    EXPECT_EQ(afterTap, menuMissing ? eMenus::MainMenu101 : eMenus::Garage201)
        << "a screen without its movie is a dead end, and nothing more";
}

INSTANTIATE_TEST_SUITE_P(EachMovie, WithoutOneMovie, testing::ValuesIn(kFixtureMovies));
