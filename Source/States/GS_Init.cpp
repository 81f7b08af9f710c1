/*
 * Finishes the start-up once and then chooses where the player goes. `OnPush` shows the loading
 * screen, loads the application's resources and wakes the online, notification and tracking
 * services that exist. `Update` then waits for the game data and asks either for the main menu or,
 * through `StartFirstRace`, for the tutorial race, whose settings are written into `g_game` before
 * race loading is requested.
 */
#include "States/GS_Init.h"

#include "App/Core/GameRandom.h"
#include "App/Device/LocalNotificationManager.h"
#include "App/Game.h"
#include "App/GameApp.h"
#include "Data/CarFilter.h"
#include "Data/GameDataManager.h"
#include "Data/Templates.h"
#include "Data/TrackList.h"
#include "Menus/MenuSplash.h"
#include "Online/CCrmEventQueue.h"
#include "Online/COnlineManager.h"
#include "Online/CTrackingManager.h"
#include "Platform/Platform.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Opponents/OpponentCarSettings.h"
#include "States/LoadingProgress.h"
#include "trevik/TrackingManager.h"

#include <json/value.h>

void GS_Init::OnPush()
{
    Reset();
    MenuSplash::HideLoadingTip();
    // Comes before `LoadResources`, because `LoadingProgress::Step` draws nothing until loading
    // has begun.
    LoadingProgress::BeginGlobal();

    Platform::HideLogo();
    Platform::CreateAdViewController();

    if (g_application)
        g_application->LoadResources();

    if (trevik::TrackingManager* tracking = trevik::TrackingManager::FindInstance())
        tracking->Update();
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().initOnlineServices();
    if (LocalNotificationManager* notifications = LocalNotificationManager::FindInstance())
    {
        const PlayerProfile::SettingsData& settings = GetCurrentProfile().settings;
        notifications->Reset(settings.DspMechs, settings.DspCrew, settings.DspDaily);
    }
    if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        // Read here while the flag still holds its stored value; `StartFirstRace` clears it later,
        // during `Update`.
        parameters["first_time"] = GetCurrentProfile().settings.FirstLaunch;
        parameters["resumed"] = false;
        crm->pushEvent("launch", parameters);
    }
}

void GS_Init::Update(int dtMs)
{
    // Runs ahead of the data check, so that the menus keep being updated even when the game data
    // is missing and nothing further happens.
    UpdateCommon(dtMs);
    // Without the game data there is nothing to race; the player has been told, and the game waits to be closed.
    if (!g_game->IsGameDataLoaded())
        return;

    const PlayerProfile::SettingsData& settings = GetCurrentProfile().settings;
    const bool tutorialPassed = settings.TutPwnd;
    // A build without the main menu races again rather than waiting in front of a screen that cannot come.
    const bool hasMainMenu = g_stateSlots[static_cast<size_t>(StateSlot::MenuMainLoad)].state != nullptr;
    if (settings.FirstLaunch || !tutorialPassed || !hasMainMenu)
        StartFirstRace();
    else
        g_game->ChangeState(eMenus::MainMenuLoad, 1);

    // The setting is read afresh instead of reusing `tutorialPassed`, since `StartFirstRace` sets
    // it to false. A player who had passed the tutorial but is sent to race again is therefore
    // reported as false.
    COnlineManager::GetInstance().setMainMenuSeen(GetCurrentProfile().settings.TutPwnd);
}

void GS_Init::StartFirstRace()
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->setRaceSummaryParam("boost_no", 0);

    PlayerProfile::SettingsData& settings = GetCurrentProfile().settings;
    // Copied before `FirstLaunch` is cleared two lines below; in the other order the race would
    // never count as the first.
    g_game->m_firstRace = settings.FirstLaunch;
    settings.TutPwnd = false;
    settings.FirstLaunch = false;

    const CTemplateRaceTutorial& tutorial = g_game->GetGameDataManager().GetRaceTutorial();
    // One template object is both components, and the two references choose whose members are
    // read: the race's rules from one, the car from the other.
    const CComponentRaceEvent& race = tutorial;
    const CComponentRaceTutorial& car = tutorial;
    g_game->m_campaign = false;
    g_game->SetOpponentCount(race.m_opponents);
    Game::s_eventFlag = race.m_flag2;
    g_game->SetLapCount(race.m_laps);
    g_game->SetRaceType(1);

    const GameDataManager& data = g_game->GetGameDataManager();
    for (int place = 1; place <= kPlacementCount; ++place)
    {
        // Places count from 1 and the arrays from 0: first place is stored at index 0, the last at
        // `kPlacementCount` - 1.
        g_game->m_placementCoins[static_cast<size_t>(place - 1)] = data.GetDefaultPlacementReward1(place);
        g_game->m_placementXP[static_cast<size_t>(place - 1)] = data.GetDefaultPlacementReward2(place);
    }

    g_game->m_trackIndex = FindTrackIndex(GetTrackList(), race.m_trackId);

    CarSettings player;
    player.carId = car.m_value;
    g_game->SetCarSettings(0, player);
    // Written into slot 0 itself, after `SetCarSettings` has filled it from `player`.
    g_game->GetCarSettings(0).racemod = race.m_flag1;

    std::vector<CarSettings> candidates;
    BuildOpponentCarSettings(CarFilter{.specificCarID = car.m_value}, candidates);
    g_game->FillOpponentSlots(candidates);

    g_game->ChangeState(eMenus::RaceLoad, 1);
    g_game->m_selectedEventIndex = -1;
}
