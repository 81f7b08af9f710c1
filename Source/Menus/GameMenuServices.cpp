/*
 * Lets the menu code ask about and steer the game without touching the game object itself. Most
 * calls forward to g_game, and those check it first, so before a game exists queries give a
 * neutral value and state changes do nothing. Loading steps go to the LoadingProgress singleton
 * instead, while the percentage is worked out from the current state. One shared object serves all
 * callers, and its own data is just the set of movie files already reported.
 */
#include "Menus/MenuServices.h"

#include "App/Core/Log.h"
#include "App/Game.h"
#include "Platform/Platform.h"
#include "Scenes/TrackScene.h"
#include "States/BaseState.h"
#include "States/LoadingProgress.h"
#include "States/Menu/GS_MenuMain_Load.h"
#include "States/Race/GS_Race_Load.h"

#include <cstring>
#include <set>
#include <string>

namespace
{

constexpr int kFirstRaceCars = 3;
constexpr int kFirstRaceLaps = 1;
constexpr int kFirstRaceTrack = 5;

/// The menu manager's view of the game's state machine.
class GameMenuServices final : public MenuServices
{
public:
    eMenus GetCurrentMenuId() const override
    {
        // The cast relies on eMenus values being the same numbers as the game's state ids;
        // ChangeState relies on it in the other direction.
        return g_game ? static_cast<eMenus>(g_game->GetCurrentStateId()) : eMenus::None;
    }

    eMenus GetPreviousMenuId() const override
    {
        return g_game ? static_cast<eMenus>(g_game->GetPreviousStateId()) : eMenus::None;
    }

    void ChangeState(eMenus id, bool track) override
    {
        if (g_game)
            g_game->ChangeState(ToInt(id), track ? 1 : 0);
    }

    void ShowOverlayMenu(eMenus id) override
    {
        if (g_game)
            g_game->ShowOverlayMenu(ToInt(id));
    }

    int GetCurrentMovieSetRow() const override { return g_game ? g_game->GetCurrentStateConfig().movieSet : -1; }

    const char* GetTopStateName() const override
    {
        const BaseState* state = g_game ? g_game->GetCurrentState() : nullptr;
        // Without a state this is an empty string, not null, so the result can be compared
        // directly.
        return state ? state->GetName() : "";
    }

    ombrel::video::IVideoDriver* GetVideoDriver() const override { return g_game ? g_game->GetVideoDriver() : nullptr; }

    void StepLoadingScreen() override { LoadingProgress::GetInstance().Step(); }
    void ResetLoadingProgress() override { LoadingProgress::GetInstance().Reset(); }

    int GetLoadingPercent() const override
    {
        BaseState* state = g_game ? g_game->GetCurrentState() : nullptr;
        if (!state)
            return 0;
        // The name stands in for a type check before the static_cast, so it must match the class
        // exactly. A renamed state would fall through to 0.
        if (std::strcmp(state->GetName(), "GS_Race_Load") == 0)
        {
            const auto* load = static_cast<const GS_Race_Load*>(state);
            auto* scene = dynamic_cast<TrackScene*>(g_game->GetCurrentScene());
            // Tested before the scene, so a finished load gives 100 even when the current scene is
            // not a TrackScene.
            if (!load->IsLoading())
                return 100;
            return scene ? scene->GetLoadingProgress(load->GetLoadStep()) : 0;
        }
        if (std::strcmp(state->GetName(), "GS_MenuMain_Load") == 0)
            return static_cast<int>(static_cast<const GS_MenuMain_Load*>(state)->GetLoadingPercent());
        return 0;
    }

    int GetRaceType() const override { return g_game ? g_game->GetRaceType() : 0; }
    bool IsInCampaign() const override { return g_game && g_game->m_campaign; }
    bool IsInTimeLimitedEventMode() const override { return g_game && g_game->m_inTLEMode; }

    void StartFirstRace() override
    {
        if (!g_game)
            return;
        // The settings are written before the state change, so they are in place once the load
        // state runs.
        g_game->SetOpponentCount(kFirstRaceCars);
        g_game->SetLapCount(kFirstRaceLaps);
        g_game->m_trackIndex = kFirstRaceTrack;
        g_game->m_raceEventId = -1;
        g_game->ChangeState(eMenus::RaceLoad, 1);
    }

    void ReportMissingMovie(const char* fileName) override
    {
        // Once for each file: the menus of a state load again at each entry.
        if (!m_reported.insert(fileName).second)
            return;
        LogError("menus: %s could not be read; its screens show nothing", fileName);
        const std::string message = std::string("The menu file ") + fileName +
                                    " could not be read, so some screens are missing. Reinstalling the game's data "
                                    "should bring them back.";
        Platform::ShowMessage("Speedhall 2", message.c_str());
    }

private:
    // Holds copies of the names, so repeats are matched by text, not by pointer. Entries are never
    // removed.
    std::set<std::string> m_reported;
};

}  // namespace

MenuServices* GetGameMenuServices()
{
    // Built on the first call and kept until exit; callers must not delete it.
    static GameMenuServices services;
    return &services;
}
