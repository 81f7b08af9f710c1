/*
 * Runs the countdown between the intro or a restart and the live race. Restart sets up the cars,
 * sound and camera and loads RaceRestartCountdown; Update takes the frame time off it, and
 * GiveCues turns the remaining time into numbers, sounds and at last the change to racing. Exit
 * then hands the cars over: limits, control, chronometers, recorders and the player's chosen view.
 * The kind of start, rolling or standing, is fixed in Restart and read by the later steps, so it
 * has to be set before anything else there.
 */
#include "States/Race/SubStateRaceRestart.h"

#include "Data/TrackList.h"
#include "GameOptions/GameOptions.h"
#include "Menus/MenuManager.h"
#include "Menus/Race/MenuHUD.h"
#include "Online/CChallenge.h"
#include "Online/CChallengeManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Control/CarControls.h"
#include "Race/Control/CarInput.h"
#include "Race/Replay/ReplayManager.h"
#include "Race/Replay/TrackCheckpointsData.h"
#include "Race/Rewind/RewindManager.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraView.h"
#include "Render/Car/RaceCar.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"
#include "States/Race/RaceFlowCars.h"

namespace
{

// Time left at which a cue is due. A standing start of 5500 ms gives "3" after 2000 ms, "2" after
// 3000, "1" after 4000 and "go" after 5300. A rolling start of 3500 ms is due its "3" at the first
// update.
constexpr int kThreeMs = 3500;
constexpr int kTwoMs = 2500;
constexpr int kOneMs = 1500;
constexpr int kGoMs = 200;
constexpr int kRestartKey = 53;
// In force for the computer's driving from Restart until Exit raises it to kRaceSpeedLimit.
constexpr float kRollingSpeedLimit = 100.0f;
constexpr float kRaceSpeedLimit = 1000.0f;
/// m/s added to every car's forward speed as a rolling start lets it go.
constexpr float kRollingStartSpeed = 9.0f;
/// Opponents ahead that the computer bears, while it drives the player's car, before it slows: one during a
/// rolling start, and the usual two once the player has taken over.
constexpr float kRollingDriverFactor = 1.0f;
constexpr float kRaceDriverFactor = 2.0f;

// A type that is not listed here, an unknown number included, gets a standing start.
bool IsRollingStart(int raceType)
{
    const RaceType type = static_cast<RaceType>(raceType);
    return type == RaceType::Qualification || type == RaceType::Overtake || type == RaceType::KingOfTheHill;
}

// The category is the tier of the car's template. Categories 4 and 5 share a sound, and a number
// outside 1 to 5 falls to the high performance one.
const char* RevSoundOfCategory(int category)
{
    switch (category)
    {
    case 1: return "ev_sfx_rev_muscle_large";
    case 2: return "ev_sfx_rev_regular_small";
    case 3: return "ev_sfx_rev_regular_medium";
    case 4:
    case 5: return "ev_sfx_rev_regular_large";
    default: return "ev_sfx_rev_high_performance_large";
    }
}

}  // namespace

void RequestRaceRestartFromMenu()
{
    RaceRestartRequested = true;
}

std::shared_ptr<TrackCheckpointsData> CreateCheckpointsData(const LogicCar& racer)
{
    auto run = std::make_shared<TrackCheckpointsData>();
    TrackCheckpointsData::Header& header = run->header;
    header.trackId = GetTrackIdAt(GetTrackList(), g_game->m_trackIndex);
    header.gameMode = g_game->GetLapCount();
    header.tier = racer.GetTemplate().m_tier;
    header.carId = racer.GetTemplate().m_id;
    // The upgrade fields are known only for a RaceCarBase; for another LogicCar they keep the
    // values a new header has.
    if (const auto* car = dynamic_cast<const RaceCarBase*>(&racer))
    {
        const CarSettings& upgrades = car->GetSetup().upgrades;
        header.raceMod = upgrades.racemod ? 1 : 0;
        header.brakesStage = upgrades.upgrades[static_cast<int>(UpgradeType::Brakes)];
        header.gearboxStage = upgrades.upgrades[static_cast<int>(UpgradeType::Gearbox)];
        header.engineStage = upgrades.upgrades[static_cast<int>(UpgradeType::Engine)];
        header.suspensionStage = upgrades.upgrades[static_cast<int>(UpgradeType::Suspension)];
    }
    return run;
}

void PlayStartRevSound()
{
    if (RaceCarBase* player = raceflow::GetPlayer())
        SoundManager::GetInstance().PlaySound(RevSoundOfCategory(player->GetTemplate().m_tier));
}

void SubStateRaceRestart::Enter()
{
    // Cleared first, because the Restart below already fulfils a request made before entry. Left
    // set, it would make the first Update restart once more.
    RaceRestartRequested = false;
    Restart();
}

void SubStateRaceRestart::Restart()
{
    m_rollingStart = IsRollingStart(g_game->GetRaceType());
    g_game->m_countdownActive = !m_rollingStart;
    g_game->m_restartRunning = true;
    g_game->m_freeCameraActive = false;
    g_game->m_raceRunSettled = false;

    SoundManager& sound = SoundManager::GetInstance();
    // Everything started earlier is stopped before the music begins. The rev sound at the end of
    // this method has to stay after this call for the same reason.
    sound.StopAll(1.0f, false);
    sound.PlayMusic(GetCurrentTrackMusic(g_game->m_trackIndex), false, 0.0f);
    MusicManager::GetInstance().PlaySelectedTrack(true, 0.0f);

    if (TrackScene* scene = raceflow::GetTrackScene())
    {
        scene->RestorePlayerCamera();
        scene->RestartRace();
    }

    const bool rolling = m_rollingStart;
    raceflow::ForEachCar([rolling](RaceCarBase& car, int) {
        // The results showed the player's plate; the race starts again without plates.
        if (auto* shown = dynamic_cast<RaceCar*>(&car))
        {
            shown->AttachNameplate(false);
            shown->SetNameplateVisible(false);
        }
        // The cars of a standing start wait under Grid control with the speed cap off; Exit
        // switches the cap on again.
        if (!rolling)
        {
            car.SetControlType(eControlType::Grid);
            car.DisableSpeedCap();
            car.ResetForStart(-1);
            car.PlaceOnGrid();
            return;
        }
        // The speed is added after the reset and the placing, so that neither can undo it. The
        // player's car is also under Controller control here and gets Player control back in Exit.
        car.ResetForStart(-1);
        car.PlaceOnGrid();
        car.GetState().localVelocity.Z += kRollingStartSpeed;
        car.SetControlType(eControlType::Controller);
        car.SetAISpeedLimit(kRollingSpeedLimit);
        if (car.IsPlayer())
            car.SetDriverFactor(kRollingDriverFactor);
    });

    // Stays false outside a challenge race, and also when a challenge race is active but no
    // current challenge is found.
    bool isPro = false;
    if (CChallengeManager::GetInstance().isChallengeRaceActive())
        if (const boost::shared_ptr<CChallenge> challenge = CChallengeManager::GetInstance().getCurrentChallenge())
            isPro = challenge->isPro;
    if (RaceCarBase* player = raceflow::GetPlayer())
        if (CarControls* controls = player->GetControls())
            controls->ReloadSettings(isPro);
    // The countdown is seen from the near chase view, whatever the profile says; the profile's
    // view comes in at Exit.
    if (Camera* camera = g_game->GetCurrentCamera())
    {
        camera->SetMode(ViewMode::ChaseNear, false);
        camera->SetLookBack(false);
    }

    RaceRestartCountdown = m_rollingStart ? kRollingStartMs : kStandingStartMs;
    m_cueFlags = {};
    // Needs at least three cars: a duel or a solo run starts without the rev, and so does a
    // rolling start.
    if (raceflow::GetCarCount() > 2 && !m_rollingStart)
        PlayStartRevSound();
    MenuHUD::RequestControlSchemeRefresh();
    GameOptions::StartPerformanceCounter();
}

void SubStateRaceRestart::Update(int dtMs)
{
    // The flag is used up here, so one popup opens the pause menu once.
    if (g_game->m_popupShown)
    {
        g_game->m_popupShown = false;
        MenuHUD::OpenIGM();
    }
    // Handled before the time is taken off, so the new countdown loses this frame at once: with a
    // 33 ms frame, 5500 becomes 5467 before the cues are checked.
    if (RaceRestartRequested)
    {
        Restart();
        RaceRestartRequested = false;
    }
    MenuHUD::HideHUD();

    // In a standing start the controls are updated from here during the countdown; a rolling start
    // leaves this out.
    if (!m_rollingStart)
        raceflow::ForEachCar([dtMs](RaceCarBase& car, int) {
            if (CarControls* controls = car.GetControls())
                controls->Update(dtMs);
        });

    RaceRestartCountdown -= dtMs;
    GiveCues();

    // Replays the countdown alone: the cars are not put back, and the time is 5500 ms for either
    // kind of start.
    if (g_game->WasKeyPressed(kRestartKey))
    {
        if (Camera* camera = g_game->GetCurrentCamera())
            camera->ResetSequences();
        m_cueFlags = {};
        RaceRestartCountdown = kStandingStartMs;
    }
}

// Walks down the thresholds and returns at the first that is not reached yet, while the flags keep
// a cue from repeating. A long frame can therefore give several at once: from 2600 to 1400 ms, "2"
// and "1" both come in the same call.
void SubStateRaceRestart::GiveCues()
{
    SoundManager& sound = SoundManager::GetInstance();
    if (RaceRestartCountdown > kThreeMs)
        return;
    if (!m_cueFlags[Three])
    {
        m_cueFlags[Three] = 1;
        sound.PlaySound("ev_sfx_menu_countdown_number");
        MusicManager::GetInstance().PlayVoiceOver("evn_vo_start_01", true);
        MenuHUD::Show3();
    }
    if (RaceRestartCountdown > kTwoMs)
        return;
    if (!m_cueFlags[Two])
    {
        m_cueFlags[Two] = 1;
        sound.PlaySound("ev_sfx_menu_countdown_number");
        MenuHUD::Show2();
    }
    if (RaceRestartCountdown > kOneMs)
        return;
    if (!m_cueFlags[One])
    {
        m_cueFlags[One] = 1;
        sound.PlaySound("ev_sfx_menu_countdown_number");
        MenuHUD::Show1();
    }
    if (RaceRestartCountdown > kGoMs)
        return;
    if (!m_cueFlags[Go])
    {
        m_cueFlags[Go] = 1;
        sound.PlaySound("ev_sfx_menu_countdown_go");
        MenuHUD::ShowGo();
    }
    // Exactly 0 still waits; the change to racing needs a value below zero.
    if (RaceRestartCountdown >= 0)
        return;

    // Called each frame until the change applies; only the first call reports.
    GameOptions::StopPerformanceCounter();
    g_game->ChangeState(eMenus::Racing, 1);
    g_game->GetAchievementsManager().OnCountdownEnd();
    // A rolling car is already moving, so only a standing start puts the player into first gear.
    if (!m_rollingStart)
        if (RaceCarBase* player = raceflow::GetPlayer())
            player->SetGear(1);
}

void SubStateRaceRestart::Exit()
{
    // Recording begins as the countdown ends, so the countdown itself is not recorded by this
    // step.
    ReplayManager& replay = ReplayManager::GetInstance();
    replay.StartRecording();
    replay.ResumeRecording();
    g_game->m_countdownActive = false;
    g_game->m_restartRunning = false;
    if (Camera* camera = g_game->GetCurrentCamera())
        camera->Reset(true);

    const bool rolling = m_rollingStart;
    raceflow::ForEachCar([rolling](RaceCarBase& car, int) {
        car.SetAISpeedLimit(kRaceSpeedLimit);
        if (car.IsPlayer() && rolling)
        {
            car.SetControlType(eControlType::Player);
            car.SetDriverFactor(kRaceDriverFactor);
            car.SetFollowedLine(0);
        }
        car.EnableSpeedCap();
        // Reset at the release, so the time spent in the countdown does not count.
        car.GetChronometer().Reset();
    });
    RewindManager::GetInstance().Reset();
    RewindManager::GetInstance().ResetRewindsLeft();
    // A challenge race without a player car ends here, before the sequences are stopped and the
    // profile's view is chosen.
    if (CChallengeManager::GetInstance().isChallengeRaceActive() && !StartChallengeRecorders())
        return;
    if (Camera* camera = g_game->GetCurrentCamera())
        camera->StopSequences();
    ChooseCameraFromProfile();
}

bool SubStateRaceRestart::StartChallengeRecorders()
{
    TrackScene* scene = raceflow::GetTrackScene();
    RaceCar* player = scene ? scene->GetPlayerCar() : nullptr;
    if (!player)
        return false;
    player->SetRunRecorder(CreateCheckpointsData(*player));
    raceflow::ForEachCar([](RaceCarBase& car, int) {
        // The recorded run is started on each car first, because the check below decides by its
        // presence which cars get a recorder with a fresh header.
        car.StartRecordedRun();
        if (car.GetRecordedRun())
            car.SetRunRecorder(CreateCheckpointsData(car));
    });
    return true;
}

void SubStateRaceRestart::ChooseCameraFromProfile()
{
    Camera* camera = g_game->GetCurrentCamera();
    if (!camera)
        return;
    const int mode = MenuManager::GetCameraModeFromSetting(static_cast<unsigned>(GetCurrentProfile().settings.CamMode));
    // The views from inside the car come in behind a short white flash.
    if (mode == ViewMode::Cockpit || mode == ViewMode::Bumper)
    {
        g_game->StartScreenFade(10, 400, 400, kWhiteFade);
        camera->SetMode(mode, false);
    }
    else
    {
        camera->SetMode(mode, true);
    }
    // The cockpit alone loses the look-back button; the bumper view keeps it although it also
    // comes in behind the flash.
    if (mode == ViewMode::Cockpit)
        MenuHUD::HideLookBackButton();
    else
        MenuHUD::ShowLookBackButton();
}
