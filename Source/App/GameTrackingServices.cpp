/*
 * Gathers the facts that the tracking reports need about the race, the player's progress and the
 * launch. GetRaceFacts does most of the work: it starts from a default-built struct and fills it
 * source by source, so a field whose source is absent keeps its default. The methods that read
 * g_game return 0, -1, false or an empty value when there is none, so these can be called before a
 * game exists. Reward figures add the achievements' bonus to the place's own amount.
 */
#include "App/GameTrackingServices.h"

#include "App/Game.h"
#include "App/GameApp.h"
#include "Data/Components/CareerComponents.h"
#include "Data/GameDataManager.h"
#include "Menus/Race/MenuTutorial.h"
#include "Online/CChallengeManager.h"
#include "Online/CSocialManager.h"
#include "Online/GameIdentification.h"
#include "Platform/NewDelegate.h"
#include "Platform/Platform.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/CarSettings.h"
#include "States/BaseState.h"
#include "States/LoadingProgress.h"
#include "ombrel/Timer.h"

namespace
{

/// How the summaries tell race kinds apart: a challenge first, then an event outside the brackets, then the career.
TrackingRaceFacts::Kind DecideKind(const Game& game, bool tutorialRace)
{
    // The order of the tests decides the kind: a campaign event run as a challenge is reported as
    // a challenge. HasInstance is asked first because the manager may not exist.
    if (CChallengeManager::HasInstance() && CChallengeManager::GetInstance().isChallengeRaceActive())
        return TrackingRaceFacts::Kind::Challenge;
    const bool selected = game.m_raceEventId != -1;
    // Tested ahead of the campaign flag, so an event without a bracket is TimeLimited even if
    // m_campaign is set.
    if (selected && GameDataManager::GetInstance().GetRaceEventBracketId(game.m_raceEventId) == -1)
        return TrackingRaceFacts::Kind::TimeLimited;
    // The first tutorial race counts as career even when no event is selected.
    if ((selected && game.m_campaign) || tutorialRace)
        return TrackingRaceFacts::Kind::Career;
    return TrackingRaceFacts::Kind::None;
}

}  // namespace

TrackingRaceFacts GameTrackingServices::GetRaceFacts() const
{
    TrackingRaceFacts race;
    if (!g_game)
        return race;
    Game& game = *g_game;
    const GameDataManager& data = GameDataManager::GetInstance();
    race.tutorialRace = game.IsFirstRaceTutorialPending();
    race.campaign = game.m_campaign;
    race.eventSelected = game.m_raceEventId != -1;
    race.kind = DecideKind(game, race.tutorialRace);

    const ProfileGameHooks::PlayerCar car = ProfileGameHooks::Get().GetPlayerCar();
    // The place is taken only if the game has a player's racer; 0 stands for no place.
    race.place = game.GetRacer(-1) ? car.place : 0;
    race.raceTimeMs = car.raceTimeMs;
    const int32_t carId = game.GetCarSettings(0).carId;
    // 0 is a valid car id. A negative one means no car, and the tracking id and power then keep
    // their defaults.
    if (carId >= 0)
    {
        race.carTrackingId = data.GetCarTrackingId(carId);
        race.carPower = data.GetCarPowerWithRacemod(carId);
    }
    if (race.eventSelected)
    {
        race.eventType = static_cast<int32_t>(data.GetRaceEventType(game.m_raceEventId));
        race.championshipIndex = data.GetChampionshipIndexOfEvent(game.m_raceEventId);
        const int32_t bracketId = data.GetRaceEventBracketId(game.m_raceEventId);
        // The count is the number of car ids listed in the bracket. An event outside the brackets,
        // or a bracket that is not found, leaves the default.
        if (const CTemplateRaceBracket* bracket = bracketId != -1 ? data.FindBracket(bracketId) : nullptr)
            race.bracketIdCount = static_cast<int32_t>(bracket->m_carIds.size());
        if (const TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance())
        {
            // A race event need not belong to a time-limited event; the mission name is then left
            // as it was built.
            if (const CComponentTimeLimitedEvent* event = events->FindEventOfRaceEvent(game.m_raceEventId))
                race.tleMissionName = event->m_id;
        }
    }
    if (const CSocialManager* social = CSocialManager::FindInstance())
        race.rating = social->getMyProfile().getRating();
    if (CChallengeManager::HasInstance())
        race.challengeRatingChanges = CChallengeManager::GetInstance().getRaceResults();
    return race;
}

int32_t GameTrackingServices::GetPlacementCoins(int32_t place) const
{
    // The bonus is added whatever the place: 500 coins for the place and a bonus of 50 give 550,
    // and a place that pays nothing still gives 50. ApplyRaceResult pays the same sum when the
    // race is not a daily one.
    return g_game ? g_game->GetPlacementCurrency(place) + AchievementsManager::GetInstance().GetBonusCurrency() : 0;
}

int32_t GameTrackingServices::GetPlacementXp(int32_t place) const
{
    return g_game ? g_game->GetPlacementXP(place) + AchievementsManager::GetInstance().GetBonusXP() : 0;
}

// Uses the career test of DecideKind without its challenge and bracket checks, so it can be true
// while GetRaceFacts reports another kind.
bool GameTrackingServices::IsCareerSummaryActive() const
{
    return g_game && ((g_game->m_raceEventId != -1 && g_game->m_campaign) || g_game->IsFirstRaceTutorialPending());
}

uint64_t GameTrackingServices::GetElapsedTimeMs() const
{
    const int64_t elapsed = GameApp::GetElapsedTime();
    // A negative time is cut to 0, because converting it to unsigned would give a huge number.
    return elapsed > 0 ? static_cast<uint64_t>(elapsed) : 0;
}

uint64_t GameTrackingServices::GetRealTimeMs() const
{
    return ombrel::timer::getRealTime();
}

uint64_t GameTrackingServices::GetLoadStartTimeMs() const
{
    return g_game ? g_game->m_loadStartTime : 0;
}

std::optional<int32_t> GameTrackingServices::GetLaunchNotificationKind() const
{
    // An empty result means a launch without options, which callers can tell apart from a
    // notification kind of 0.
    if (!g_launchedWithOptions)
        return std::nullopt;
    return g_notificationType;
}

void GameTrackingServices::SendLaunchReport()
{
    Platform::SendLaunchReport(static_cast<int>(GetCurrentProfile().GetLanguage()), GetGameVersion(), GetProductCode(),
                               GetProductIdNumber());
}

bool GameTrackingServices::IsFirstTutorialStepDone() const
{
    // Asks the tutorial menu for the step, whereas GetRaceFacts reads the same step from the
    // profile.
    return MenuTutorial::GetInstance().IsStepDone(TutorialStep::FirstCar);
}

int32_t GameTrackingServices::GetUnlockedBracketCount() const
{
    return GameDataManager::GetInstance().CountUnlockedBrackets();
}

int32_t GameTrackingServices::GetUnlockedEventCount() const
{
    return GameDataManager::GetInstance().CountEventsInUnlockedBrackets();
}

int32_t GameTrackingServices::GetCurrentStateId() const
{
    return g_game ? g_game->GetCurrentStateId() : -1;
}

std::string GameTrackingServices::GetCurrentStateName() const
{
    BaseState* state = g_game ? g_game->GetCurrentState() : nullptr;
    // An empty name stands for no game or no current state. The text is copied into the string, so
    // the caller can keep it after the state is gone.
    return state ? state->GetName() : std::string();
}

bool GameTrackingServices::IsLoadingScreenShown() const
{
    return LoadingProgress::GetInstance().IsActive();
}
