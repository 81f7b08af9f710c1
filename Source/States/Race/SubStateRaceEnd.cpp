/*
 * Closes a finished race and leads over to its results. Entry settles the run once, silences the
 * race, hands the cars over and starts a timer; updates count it down, start a white flash near
 * the end and ask the game for the results at zero. The settled flag lives in the game object, not
 * here, so it holds across repeated entries. The two free functions serve the challenge result:
 * one takes a racer's recorded run, the other sets its points.
 */
#include "States/Race/SubStateRaceEnd.h"

#include "App/Text/StringManager.h"
#include "Data/TrackList.h"
#include "Menus/Race/MenuHUD.h"
#include "Online/CChallengeManager.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Control/CarControls.h"
#include "Race/Control/CarInput.h"
#include "Race/Replay/CChallengeOpponent.h"
#include "Race/Replay/TrackCheckpointsData.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraView.h"
#include "Render/Car/RaceCar.h"
#include "Render/Nameplates/NameplatesManager.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"
#include "States/Race/RaceFlowCars.h"

#include <cstdlib>
#include <map>

namespace
{

/// ms of the white flash that the outro starts.
constexpr int kOutroFadeInMs = 400;
// The flash takes 400 + 600 = 1000 ms but starts with less than 500 ms left, so its second part
// falls after the change to the results.
constexpr int kOutroFadeOutMs = 600;
/// The reason that the race-summary event gives for a finished race.
constexpr int32_t kRaceSummaryReason = 111518;
/// ms behind the player's time, plus a random part below the spread, of an opponent that has not finished.
constexpr int kUnfinishedDelayMs = 2000;
// rand() % 5000 gives 0 to 4999, so the whole delay is 2000 to 6999 ms: a player time of 90000
// puts the opponent between 92000 and 96999.
constexpr int kUnfinishedSpreadMs = 5000;

// Place 0, which PlayResultSound passes when there is no player car, takes the default together
// with fourth place and below.
const char* ResultSound(int place)
{
    switch (place)
    {
    case 1: return "ev_sfx_race_1st";
    case 2: return "ev_sfx_race_2nd";
    case 3: return "ev_sfx_race_3rd";
    default: return "ev_sfx_race_lose";
    }
}

}  // namespace

std::shared_ptr<TrackCheckpointsData> TakeCheckpointsData(LogicCar* racer, bool isLocalPlayer)
{
    if (!racer)
        return nullptr;
    // This reference is taken before ReleaseRunRecorder below, so the recorded data stays alive
    // for the caller once the racer lets go of it. A racer without a recorder still goes through
    // the finish and release calls and yields null.
    std::shared_ptr<TrackCheckpointsData> run = racer->GetRunRecorder();
    racer->FinishRunRecording();
    if (run)
        if (const auto* car = dynamic_cast<const RaceCarBase*>(racer))
        {
            const CarSetup& setup = car->GetSetup();
            TrackCheckpointsData::Header& header = run->header;
            header.colourIndex = setup.colourIndex;
            header.tuning = {setup.weightShift, setup.frontDownforce, setup.rearDownforce, setup.brakeBalanceShift};
            header.performance = {setup.brakeBonus,    setup.highSpeedTorqueBonus, setup.lowSpeedTorqueBonus,
                                  setup.gripBonus,     setup.inertiaReduction,     setup.impactReduction,
                                  setup.reductionP101, setup.reductionP102,        setup.reductionP103};
            // An opponent keeps the performance of the run that it followed.
            if (!isLocalPlayer)
            {
                const std::shared_ptr<TrackCheckpointsData> followed = racer->GetRecordedRun();
                // Replaces just the first four entries: brake, the two torque bonuses and grip.
                // The other five keep the values of the car's own set-up. Without a followed run
                // the four become 0.
                for (size_t i = 0; i < 4; ++i)
                    header.performance[i] = followed ? followed->header.performance[i] : 0.0f;
            }
        }
    racer->ReleaseRunRecorder();
    return run;
}

void AssignPlacePoints(const std::vector<float>& pointsByPlace, RaceCarBase& racer)
{
    if (pointsByPlace.empty())
    {
        racer.SetPlacementPoints(0);
        return;
    }
    // Places count from 1. For the points 10, 6.5, 3, place 2 reads 6.5 and is cut to 6 by the
    // cast, while place 5 gives index 4 and takes the last entry, 3. Place 0 gives index -1 and
    // takes the last entry as well.
    const int index = racer.GetPlace() - 1;
    const bool outside = index < 0 || index >= static_cast<int>(pointsByPlace.size());
    const float points = outside ? pointsByPlace.back() : pointsByPlace[static_cast<size_t>(index)];
    racer.SetPlacementPoints(static_cast<int>(points));
}

void SubStateRaceEnd::Enter()
{
    // The phase can be entered again within one run (a state change away and back); the run is paid only once.
    if (!g_game->m_raceRunSettled)
    {
        // The result's bookkeeping lets the time-limited event go; the race that just ended was still one of its.
        const int32_t timeLimitedEventId = g_game->m_timeLimitedEventId;
        // Comes before HandCarsToAutopilot, so a challenge run is closed before the cars drive on
        // by themselves.
        SettleRace();
        g_game->m_raceRunSettled = true;
        if (TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance())
            events->SetRacingEventId(timeLimitedEventId);
        // An id of -1 leaves the mode flag as it was.
        if (timeLimitedEventId != -1)
            g_game->m_inTLEMode = true;
    }
    MenuHUD::HideHUD();
    g_game->m_raceEnded = true;

    MusicManager::GetInstance().StopMusic(0.0f);
    SoundManager& sound = SoundManager::GetInstance();
    sound.StopEffects(0.0f);
    sound.PlaySound("evn_music_intro", 3.0f);
    PlayResultSound();
    HandCarsToAutopilot();
    // Cleared on each entry; a flag left set by an earlier pass would suppress the flash and its
    // sound.
    m_outroStarted = false;
    if (Camera* camera = g_game->GetCurrentCamera())
        camera->SetMode(ViewMode::ChaseNear, false);
    // The first race is the tutorial, which shows no plates.
    if (!g_game->IsFirstRaceTutorialPending())
        ShowPlayerNameplate(true);
    m_remainingMs = kDurationMs;
}

void SubStateRaceEnd::SettleRace()
{
    PlayerProfile& profile = GetCurrentProfile();
    g_game->GetGameDataManager();
    g_game->ApplyRaceResult(g_game->m_raceEventId);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        tracking->beginRaceSummary(g_raceWon ? 1 : 0, 1, kRaceSummaryReason);
        tracking->updateRaceSummary(g_raceWon ? 1 : 0, 0, 0);
    }
    if (CChallengeManager::GetInstance().isChallengeRaceActive())
        SubmitChallengeResult();

    ++profile.stats.TotalRacesCompleted;
    g_game->ApplyDailyRaceRewards(g_game->m_dailyRaceType);
    // Saved after the race count and the daily rewards, so that the count raised above is part of
    // the saved profile.
    g_game->GetProfileSaveManager().SaveCurrentProfile(true);
    StoreBestLap();
}

void SubStateRaceEnd::StoreBestLap()
{
    if (!COnlineManager::HasInstance())
        return;
    TrackScene* scene = raceflow::GetTrackScene();
    const RaceCar* player = scene ? scene->GetPlayerCar() : nullptr;
    if (!player)
        return;
    COnlineManager::GetInstance().setMyBestLap(GetTrackIdAt(GetTrackList(), g_game->m_trackIndex),
                                               static_cast<uint32_t>(player->GetBestLapTime()), g_game->m_raceEventId,
                                               static_cast<uint32_t>(player->GetFinishTime()));
}

void SubStateRaceEnd::SubmitChallengeResult()
{
    TrackScene* scene = raceflow::GetTrackScene();
    RaceCar* player = scene ? scene->GetPlayerCar() : nullptr;
    // A null player yields a null run, so the check below also covers the later uses of player. An
    // empty run ends here as well, before points are assigned or opponents are touched.
    const std::shared_ptr<TrackCheckpointsData> run = TakeCheckpointsData(player, true);
    if (!run || run->checkpoints.empty())
        return;
    CChallengeManager& challenges = CChallengeManager::GetInstance();
    AssignPlacePoints(challenges.getRaceResults(), *player);
    const int playerTime = player->GetRaceTime();

    std::map<int, int> finishTimes;
    std::map<int, std::shared_ptr<TrackCheckpointsData>> opponentRuns;
    // Opponent slots start at 1 and include the count itself, while opponent records count from 0:
    // slot 3 belongs to record 2. Racers that follow no recorded run get no entry in either map.
    for (int slot = 1; slot <= Game::GetOpponentCount(); ++slot)
    {
        RaceCarBase* racer = raceflow::GetCar(slot);
        if (!racer || !racer->IsFollowingRecordedRun())
            continue;
        // Must come before StopRecordedRun, since it reads the performance values from the run
        // that the racer is following. A null result is still stored, so both maps hold the same
        // slots.
        const std::shared_ptr<TrackCheckpointsData> opponentRun = TakeCheckpointsData(racer, false);
        int finish = racer->GetFinishTime();
        // An opponent still on the track is given a finish a little behind the player's.
        if (finish == 0)
            finish = std::rand() % kUnfinishedSpreadMs + playerTime + kUnfinishedDelayMs;
        // An invented time goes into this map alone; the racer's own finish time is not written.
        finishTimes[slot] = finish;
        opponentRuns[slot] = opponentRun;
        racer->StopRecordedRun();
        if (const boost::shared_ptr<CChallengeOpponent> opponent = challenges.createOpponentRecord(slot - 1))
            AssignPlacePoints(opponent->GetRatings(), *racer);
    }
    challenges.onChallengeRaceFinished(run, opponentRuns, playerTime, finishTimes);
}

void SubStateRaceEnd::ShowPlayerNameplate(bool shown)
{
    TrackScene* scene = raceflow::GetTrackScene();
    RaceCar* player = scene ? scene->GetPlayerCar() : nullptr;
    if (!player)
        return;
    // The plate's content is queued before the plate is attached. Hiding needs no content and goes
    // straight to the two calls below. Without a social manager the avatar path is empty, and a
    // missing place text becomes an empty string.
    if (shown)
    {
        const CSocialManager* social = CSocialManager::FindInstance();
        const char* place = StringManager::GetInstance().GetText(g_game->m_finalPlace + 1);
        NameplatesManager::GetInstance().QueuePlayerPlate(social ? social->getMyAvatarPath() : std::string(),
                                                          player->GetRacerName(), place ? place : "");
    }
    player->AttachNameplate(shown);
    player->SetNameplateVisible(shown);
}

void SubStateRaceEnd::PlayResultSound()
{
    const RaceCarBase* player = raceflow::GetPlayer();
    SoundManager::GetInstance().PlaySound(ResultSound(player ? player->GetPlace() : 0));
}

void SubStateRaceEnd::HandCarsToAutopilot()
{
    raceflow::ForEachCar([](RaceCarBase& car, int) {
        // The sound switch belongs to RaceCar, so a car of another type skips it but still gets
        // the steps below.
        if (auto* looks = dynamic_cast<RaceCar*>(&car))
            looks->SetSoundEnabled(false);
        car.StoreDistanceCovered();
        // From here on every contact update lets the car collide again.
        car.GetState().contact.flags |= ContactFlag::RaceEnded;
        car.SetControlType(eControlType::Controller);
    });
    // Drops the input flags left from the race, so that a control held at the finish does not
    // carry over into the outro.
    if (RaceCarBase* player = raceflow::GetPlayer())
        if (CarControls* controls = player->GetControls())
            controls->SetInputFlags(0);
}

void SubStateRaceEnd::Update(int dtMs)
{
    m_remainingMs -= dtMs;
    // With 16 ms frames the timer goes from 504 to 488 on update 282, which starts the flash; the
    // flag keeps later updates from restarting it. One long frame, say from 600 to -50, starts the
    // flash and requests the results in the same call.
    if (m_remainingMs < kOutroMs && !m_outroStarted)
    {
        // A flash over the cut to the results, which are ready at once: a held white would stand as a blank screen
        // behind their panel.
        g_game->StartScreenFade(kOutroFadeInMs, 0, kOutroFadeOutMs, kWhiteFade);
        m_outroStarted = true;
        SoundManager::GetInstance().PlaySound("ev_sfx_menu_race_outro_appear");
    }
    if (m_remainingMs <= 0)
        g_game->GoToRaceResults();
}

void SubStateRaceEnd::Exit()
{
    raceflow::ForEachCar([](RaceCarBase& car, int) {
        if (auto* looks = dynamic_cast<RaceCar*>(&car))
            looks->SetSoundEnabled(false);
    });
    // The same condition as in Enter, so the tutorial race, which put up no plate, has none to
    // take down.
    if (!g_game->IsFirstRaceTutorialPending())
        ShowPlayerNameplate(false);
}
