/*
 * Puts a menu manager, a device and a small state machine together and runs them one frame at a
 * time. A requested state waits in pending until the next frame applies it, so a test can look at
 * the moment between request and change. Each frame then updates the menus and draws them. Calls
 * from the fixture movies come back in two ways: through takeCalls for each movie, and through one
 * global text for touches.
 */
#pragma once

#include "Menus/BaseMenu.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuServices.h"
#include "Menus/MenuTables.h"
#include "Ombrel/Support/TestDevice.h"
#include "States/StateTables.h"
#include "Support/TestFiles.h"
#include "ombrel/io/IFileSystem.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <filesystem>
#include <string>
#include <vector>

namespace menus_test
{

/// The state machine as the menus see it: a change requested in one frame happens at the start of the next.
class FrameStates : public MenuServices
{
public:
    FrameStates(MenuManager& menus, ombrel::video::IVideoDriver& driver) : m_menus(menus), m_driver(driver) {}

    eMenus GetCurrentMenuId() const override { return current; }
    eMenus GetPreviousMenuId() const override { return previous; }
    void ChangeState(eMenus id, bool) override { pending = id; }
    // The stack is cut back at once, while the state changes in the next frame. Apply then pushes
    // an id that is already on top, which adds nothing.
    void ShowOverlayMenu(eMenus id) override
    {
        m_menus.PopMenuStackTo(id);
        pending = id;
    }
    int GetCurrentMovieSetRow() const override { return GetStateConfig(ToInt(current)).movieSet; }
    const char* GetTopStateName() const override { return "GS_Test"; }
    ombrel::video::IVideoDriver* GetVideoDriver() const override { return &m_driver; }
    bool IsInCampaign() const override { return campaign; }
    void StartFirstRace() override { ++firstRaces; }

    void Apply()
    {
        if (pending == eMenus::None)
            return;
        previous = current;
        // Pending is cleared before the manager is called, so a request made while the state is
        // being entered survives until the next frame.
        current = std::exchange(pending, eMenus::None);
        m_menus.PushMenuStack(current);
        m_menus.OnStateEnter();
        m_menus.ShowStateMenu();
    }

    eMenus current = eMenus::None;
    eMenus previous = eMenus::None;
    eMenus pending = eMenus::None;
    bool campaign = false;
    int firstRaces = 0;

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

// The factory takes no arguments, so the movie index has to be part of its type.
template <int Movie>
std::unique_ptr<MenuMovie> CreateFixtureMenu()
{
    return std::make_unique<FixtureMenu<Movie>>();
}

/// A frame of the game at 30 frames a second.
constexpr int kFrameMs = 33;

// One variable shared by all test files that include this header; the rig's constructor empties
// it.
inline std::string g_touches;

// Called by the fixture scripts with a word for the event. The space after each word gives texts
// such as "down up click ".
inline void RecordTouch(const swfplayer::FunctionCall& fn)
{
    g_touches += fn.arg(0).getString().c_str();
    g_touches += " ";
}

/// Runs menu frames of 33 ms as the game does: the pending state change, the update, the drawing.
inline void RunMenuFrames(FrameStates& states, MenuManager& menus, test::TestDevice& device, int count)
{
    for (int frame = 0; frame < count; ++frame)
    {
        // The state goes first, so a request made in the last frame already shows in this frame's
        // update and drawing.
        states.Apply();
        menus.Update(kFrameMs);
        device.BeginFrame();
        menus.Render();
        device.Driver().endScene();
    }
}

// Half of 1024 x 768 in each direction, so the stage is drawn at a scale of 0.5.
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
        // Factories, movie files and services are all in place before StartPlayer, which brings up
        // the loading screen.
        device.Device().getFileSystem()->addUnzipArchive(movies.string());
        menus.SetServices(&states);
        menus.StartPlayer();
        swfplayer::registerNativeFunction("CBTestTouch", RecordTouch);
        g_touches.clear();
    }

    static void SetFactory(int movie)
    {
        // The position in the table is the movie index, and the table ends at 9, so a larger index
        // must not be passed.
        static constexpr MenuFactory kFactories[] = {
            nullptr, nullptr, CreateFixtureMenu<2>, CreateFixtureMenu<3>, CreateFixtureMenu<4>, nullptr, nullptr,
            nullptr, nullptr, CreateFixtureMenu<9>};
        const MenuFactoryRegistrar registrar{movie, kFactories[movie]};
    }

    void Frames(int count = 1) { RunMenuFrames(states, menus, device, count); }

    // Skips the hide animation: the request is applied at the start of the one frame run here.
    void Go(eMenus id)
    {
        states.ChangeState(id, true);
        Frames();
    }

    // Action 0 is the press and 2 the release, each followed by its own frame.
    void Tap(int x, int y)
    {
        menus.OnTouch(0, x, y, 0);
        Frames();
        menus.OnTouch(2, x, y, 0);
        Frames();
    }

    // Empties the movie's record as it reads it. "(none)" tells a movie that isn't loaded from a
    // loaded one that got no calls.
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

    // The order of these members matters: the states refer to the manager and to the device's
    // driver, so both are built before them and destroyed after them.
    test::TestDevice device{kWidth, kHeight};
    MenuManager menus;
    FrameStates states{menus, device.Driver()};
};

}  // namespace menus_test
