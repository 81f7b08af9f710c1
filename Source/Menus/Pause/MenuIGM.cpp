/*
 * Connects the pause movie with the race that it interrupts. The movie calls script functions
 * registered here to resume, restart or quit, and to reach the settings and photo functions of the
 * igm namespace, while GoBack and CallExitRacePopUp go the other way and invoke functions in the
 * movie. Quitting and restarting both close the tracked race summary, with different outcomes, and
 * restarting then begins a new one. Whether drags may turn the pause camera is one static flag,
 * set by the movie and switched on again by GoBack.
 */
#include "Menus/Pause/MenuIGM.h"

#include "Menus/Pause/PauseSettings.h"

#include "App/Game.h"
#include "Data/GameDataManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuServices.h"
#include "Menus/MenuTables.h"
#include "Menus/Race/MenuHUD.h"
#include "Menus/Race/RaceMenuLinks.h"
#include "Online/CChallengeManager.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CTrackingManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/Trails/TrailGroup.h"
#include "Scenes/BaseScene.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/TrackScene.h"
#include "States/Race/RaceFlowCars.h"
#include "States/Race/SubStateRaceRestart.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <json/value.h>

#include <utility>

namespace
{

// Outcomes of the pending race summary.
constexpr int kSummaryQuit = 111516;
// Used when the race is restarted, where a new summary begins directly afterwards.
constexpr int kSummaryAbandonedAttempt = 111520;

/// Touch drags turn the pause camera while this is set.
bool s_cameraMovementEnabled = true;

/// Completes the summary of the race that is left, and sends it with that outcome.
void SendAbandonedRaceSummary(CTrackingManager& tracking, int outcome)
{
    // A race that is left never reaches the instant-upgrade offer.
    menu_callbacks::TrackInstantUpgradeNotOffered(tracking);
    // Both values have to be set before updateRaceSummary, which sends the summary with what it
    // holds by then.
    tracking.setRaceSummaryParam("stars_earned", 0);
    tracking.setEventSummaryParam("platinum_stars", 0);
    tracking.updateRaceSummary(0, 1, outcome);
}

}  // namespace

bool IsIGMCameraMovementEnabled()
{
    return s_cameraMovementEnabled;
}

MenuIGM::MenuIGM(const MenuMovieDesc& row) : BaseMenu<MenuIGM>(row)
{
    m_file = kMovieIGM;
}

MenuIGM::~MenuIGM() = default;

MenuIGM* MenuIGM::GetLoaded()
{
    MenuManager* manager = MenuManager::Instance();
    // The cast gives null both for a movie that is not there and for one of another type, so
    // callers have a single case to check.
    return manager ? dynamic_cast<MenuIGM*>(manager->GetMovie(kMovieIGM)) : nullptr;
}

void MenuIGM::update(int dtMs, bool passOn)
{
    // Naming FlashFX calls its update directly and passes over any override in the classes between
    // it and this one.
    FlashFX::update(dtMs, passOn);
}

void MenuIGM::OnLoaded()
{
    ResetCursors();
}

void MenuIGM::GoBack()
{
    // Switched on before the movie goes back, so a screen that turned dragging off does not leave
    // it off.
    s_cameraMovementEnabled = true;
    getRootHandle().invokeMethod("goBack");
}

void MenuIGM::CallExitRacePopUp()
{
    MenuManager* manager = MenuManager::Instance();
    // Works on the general movie type and needs no cast, as only the script root is used. Without
    // a manager or a loaded movie nothing happens.
    if (MenuMovie* movie = manager ? manager->GetMovie(kMovieIGM) : nullptr)
        movie->getRootHandle().invokeMethod("callExitRacePopUp");
}

// The race flow

struct MenuIGMCallbacks
{
    static void OnEnterIGM(const swfplayer::FunctionCall&)
    {
        if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
            crm->pushEvent("pause", Json::Value());
    }

    static void OnQuitRace(const swfplayer::FunctionCall&)
    {
        // Stays -1 without a game; the "abort_mission" event is still pushed with that number,
        // whereas the booster step below is skipped.
        const int eventId = g_game ? g_game->m_raceEventId : -1;
        if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
        {
            Json::Value mission(Json::objectValue);
            mission["mission"] = eventId;
            crm->pushEvent("abort_mission", mission);
        }
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
            SendAbandonedRaceSummary(*tracking, kSummaryQuit);
        if (eventId != -1 && GameDataManager::HasInstance())
        {
            GameDataManager& data = GameDataManager::GetInstance();
            const int bracketId = data.GetRaceEventBracketId(eventId);
            if (bracketId >= 1)
                data.GetCrewManager().RemoveUsedBoosts(data.GetRaceEventType(eventId), bracketId == -1);
        }
        // Independent of the race event: an active challenge race is finished even when the event
        // id is -1.
        CChallengeManager& challenges = CChallengeManager::GetInstance();
        if (challenges.isChallengeRaceActive())
            challenges.finishChallengeRace();
    }

    // Nothing here unpauses the race. The HUD is only asked to refresh its control scheme, which
    // the same movie can change through "CBCsetControlMethod".
    static void Resume(const swfplayer::FunctionCall&) { MenuHUD::RequestControlSchemeRefresh(); }

    static void Restart(const swfplayer::FunctionCall&)
    {
        // Time scale and rewind belong to the abandoned attempt, so they are cleared before the
        // restart is requested.
        hud::ResetTimeScale();
        hud::EndRewind();
        if (GameSceneManager* scenes = GameSceneManager::GetInstance())
            scenes->GetTrailGroup().ResetTrails();
        AchievementsManager::GetInstance().ResetForRace();
        RequestRaceRestartFromMenu();
        // Lens effects and the player camera exist only with a track scene, so both the kind of
        // scene and the pointer are checked.
        if (BaseScene::s_currentKind == static_cast<int>(SceneKind::Track))
            if (TrackScene* scene = raceflow::GetTrackScene())
            {
                ShowEnvironmentEffectNodes(scene->GetLensEffectsNode());
                scene->RestorePlayerCamera();
            }
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        {
            // The old attempt must be closed before beginRaceSummary opens the next one. The boost
            // count is set between the two, so it is not part of the summary just sent; without
            // game data it is 0.
            SendAbandonedRaceSummary(*tracking, kSummaryAbandonedAttempt);
            const int boosts = GameDataManager::HasInstance()
                                   ? GameDataManager::GetInstance().GetCrewManager().GetBoostTotal(true)
                                   : 0;
            tracking->setRaceSummaryParam("boost_no", boosts);
            tracking->beginRaceSummary(0, 1, TrackingRaceSummaryReason);
        }
    }

    // The answer is the negated profile flag: true as long as TutPwnd is not set.
    static void IsInTutorial(const swfplayer::FunctionCall& call)
    {
        *call.result = swfplayer::ASValue(!GetCurrentProfile().settings.TutPwnd);
    }

    static void IsInIGM(const swfplayer::FunctionCall& call)
    {
        MenuManager* manager = MenuManager::Instance();
        MenuServices* services = manager ? manager->GetServices() : nullptr;
        // A string_view must not be built from a null pointer, so a missing manager, missing
        // services and a null name all become empty text, which answers false.
        const std::string_view top = services && services->GetTopStateName() ? services->GetTopStateName() : "";
        *call.result = swfplayer::ASValue(top == "GS_IGM");
    }

    static void EnableCameraMovement(const swfplayer::FunctionCall& call)
    {
        s_cameraMovementEnabled = call.arg(0).toBool();
    }
};

void MenuIGM::RegisterCallbacks()
{
    using C = MenuIGMCallbacks;
    using namespace igm;
    // The names must match those the movie calls. The template arguments adapt plain setters to
    // the callback type, and for the assists the flag tells steering (false) from braking (true).
    // The array is local, but the name literals and functions last for the whole program.
    const std::pair<const char*, swfplayer::NativeCallback> callbacks[] = {
        {"CBOnEnterIGM", C::OnEnterIGM},
        {"CBOnQuitRace", C::OnQuitRace},
        {"CBIGMResume", C::Resume},
        {"CBIGMRestart", C::Restart},
        {"CBTakeScreenshot", TakeScreenshotCallback},
        {"CBIsInTutorial", C::IsInTutorial},
        {"CBCgetAllControlData", GetAllControlData},
        {"CBCsetControlSteeringAssist", ApplyAssistArgument<false>},
        {"CBCsetControlBreakingAssist", ApplyAssistArgument<true>},
        {"CBCsetControlSensitivity", ApplyNumberArgument<ApplySensitivitySlider>},
        {"CBCsetControlMethod", ApplyNumberArgument<ApplyControlMethod>},
        {"CBCgetSoundData", GetSoundData},
        {"CBSsetMasterVolume", ApplyNumberArgument<ApplyMasterVolume>},
        {"CBSsetMusicVolume", ApplyNumberArgument<ApplyMusicVolume>},
        {"CBSsetEngineVolume", ApplyNumberArgument<ApplyEngineVolume>},
        {"CBSsetEffectsVolume", ApplyNumberArgument<ApplyEffectsVolume>},
        {"CBSenableVoiceover", ApplyFlagArgument<ApplyVoiceOvers>},
        {"CBSsetIGMPlaylist", ApplyNumberArgument<ApplyPlaylist>},
        {"CBIGMOptionsMusicPlay", PlayPreviewMusic},
        {"CBIGMOptionsMusicStop", StopPreviewMusic},
        {"CBConfigGetUserSettings", GetUserSettings},
        {"CBConfigSetSettings", SetUserSettings},
        {"CBConfigSetLanguage", SetLanguage},
        {"CBConfigGetLanguages", GetLanguages},
        {"CBGetLastPhotoFile", GetLastPhotoFile},
        {"CBResetSave", ResetSave},
        {"CBIsInIGM", C::IsInIGM},
        {"CBGetMenuSharePhotoData", GetSharePhotoData},
        {"CBMenuPhotoShareOnFacebookBtnClicked", SharePhoto},
        {"CBEnableIGMCameraMovement", C::EnableCameraMovement},
        {"CBTrackingSharePhotoVisible", TrackSharePhotoVisible},
    };
    for (const auto& [name, callback] : callbacks)
        swfplayer::registerNativeFunction(name, callback);
}

namespace
{

std::unique_ptr<MenuMovie> CreateMenuIGM()
{
    return std::make_unique<MenuIGM>(GetMenuMovieDesc(kMovieIGM));
}

// Takes effect through its constructor during static initialisation. The id has to be the one
// GetLoaded asks for, or the movie would not be found there.
const MenuFactoryRegistrar kIgmFactory{kMovieIGM, &CreateMenuIGM};

}  // namespace
