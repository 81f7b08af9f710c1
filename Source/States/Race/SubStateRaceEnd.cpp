#include "States/Race/SubStateRaceEnd.h"

#include "Data/TrackList.h"
#include "Online/CTrackingManager.h"
#include "Menus/Race/MenuHUD.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Render/Camera/CameraView.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Control/CarControls.h"
#include "Race/Control/CarInput.h"
#include "Race/Replay/TrackCheckpointsData.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"
#include "States/Race/RaceFlowCars.h"

namespace
{

/// The reason that the race-summary event gives for a finished race.
constexpr int32_t kRaceSummaryReason = 111518;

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
    std::shared_ptr<TrackCheckpointsData> run = racer->GetRunRecorder();
    racer->FinishRunRecording();
    if (run)
        if (const auto* car = dynamic_cast<const RaceCarBase*>(racer))
        {
            const CarSetup& setup = car->GetSetup();
            TrackCheckpointsData::Header& header = run->header;
            header.colourIndex = setup.colourIndex;
            header.tuning = {setup.weightShift, setup.frontDownforce, setup.rearDownforce, setup.brakeBalanceShift};
            header.performance = {setup.brakeBonus,       setup.highSpeedTorqueBonus, setup.lowSpeedTorqueBonus,
                                  setup.gripBonus,        setup.inertiaReduction,     setup.impactReduction,
                                  setup.reductionP101,    setup.reductionP102,        setup.reductionP103};
            // An opponent keeps the performance of the run that it followed.
            if (!isLocalPlayer)
            {
                const std::shared_ptr<TrackCheckpointsData> followed = racer->GetRecordedRun();
                for (size_t i = 0; i < 4; ++i)
                    header.performance[i] = followed ? followed->header.performance[i] : 0.0f;
            }
        }
    racer->ReleaseRunRecorder();
    return run;
}

void AssignPlacePoints(const std::vector<int>& pointsByPlace, RaceCarBase& racer)
{
    if (pointsByPlace.empty())
    {
        racer.SetPlacementPoints(0);
        return;
    }
    const int index = racer.GetPlace() - 1;
    const bool outside = index < 0 || index >= static_cast<int>(pointsByPlace.size());
    racer.SetPlacementPoints(outside ? pointsByPlace.back() : pointsByPlace[static_cast<size_t>(index)]);
}

void SubStateRaceEnd::Enter()
{
    PlayerProfile& profile = GetCurrentProfile();
    g_game->GetGameDataManager();
    g_game->ApplyRaceResult(g_game->m_raceEventId);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->beginRaceSummary(g_raceWon ? 1 : 0, 1, kRaceSummaryReason);

    ++profile.stats.TotalRacesCompleted;
    g_game->ApplyDailyRaceRewards(g_game->m_dailyRaceType);
    g_game->GetProfileSaveManager().SaveCurrentProfile(true);

    if (TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance())
        events->SetRacingEventId(g_game->m_timeLimitedEventId);
    if (g_game->m_timeLimitedEventId != -1)
        g_game->m_inTLEMode = true;
    MenuHUD::HideHUD();
    g_game->m_raceEnded = true;

    MusicManager::GetInstance().StopMusic(0.0f);
    SoundManager& sound = SoundManager::GetInstance();
    sound.StopEffects(0.0f);
    sound.PlaySound("evn_music_intro", 3.0f);
    PlayResultSound();
    HandCarsToAutopilot();
    m_outroStarted = false;
    if (Camera* camera = g_game->GetCurrentCamera())
        camera->SetMode(ViewMode::ChaseNear, false);
    m_remainingMs = kDurationMs;
}

void SubStateRaceEnd::PlayResultSound()
{
    const RaceCarBase* player = raceflow::GetPlayer();
    SoundManager::GetInstance().PlaySound(ResultSound(player ? player->GetPlace() : 0));
}

void SubStateRaceEnd::HandCarsToAutopilot()
{
    raceflow::ForEachCar([](RaceCarBase& car, int) {
        if (auto* looks = dynamic_cast<RaceCar*>(&car))
            looks->SetSoundEnabled(false);
        car.StoreDistanceCovered();
        car.SetControlType(eControlType::Controller);
    });
    if (RaceCarBase* player = raceflow::GetPlayer())
        if (CarControls* controls = player->GetControls())
            controls->SetInputFlags(0);
}

void SubStateRaceEnd::Update(int dtMs)
{
    m_remainingMs -= dtMs;
    if (m_remainingMs < kOutroMs && !m_outroStarted)
    {
        g_game->StartScreenFade(400, 2000, 400, FadeColour{255.0f, 255.0f, 255.0f});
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
}
