/*
 * Holds the cars on the grid for 4000 ms of update time and then requests the Racing state. Entry
 * resets camera, cars and rewinds and starts the timer; each update runs the car controls,
 * subtracts the frame time and marks the cues it has passed. Exit lifts what entry blocked, the
 * rewinds and the speed cap. The timer is static, so entry has to set it anew.
 */
#include "States/Race/SubStateCountdown.h"

#include "Data/TrackList.h"
#include "Menus/Race/MenuHUD.h"
#include "Race/Control/CarControls.h"
#include "Race/Control/CarInput.h"
#include "Race/Rewind/RewindManager.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraView.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"
#include "States/Race/RaceFlowCars.h"

#include <utility>

namespace
{

constexpr int kDurationMs = 4000;
/// The remaining times of the cues, in the order of `m_cueFlags`.
constexpr int kCueMs[] = {200, 1500, 2500, 3500};

}  // namespace

void SubStateCountdown::Enter()
{
    Camera* camera = g_game->GetCurrentCamera();
    if (camera)
        camera->Reset(true);
    g_game->m_countdownActive = true;
    SoundManager& sound = SoundManager::GetInstance();
    sound.StopAll(1.0f, false);
    sound.PlayMusic(GetCurrentTrackMusic(g_game->m_trackIndex), false, 0.0f);
    MusicManager::GetInstance().PlaySelectedTrack(true, 0.0f);
    if (TrackScene* scene = raceflow::GetTrackScene())
        scene->ResetCarsForCountdown();
    raceflow::ForEachCar([](RaceCarBase& car, int) {
        car.ResetPhysics();
        car.DisableSpeedCap();
        car.SetControlType(eControlType::Grid);
        car.ResetForStart(-1);
        car.PlaceOnGrid();
    });
    if (camera)
        camera->SetMode(ViewMode::ChaseNear, false);
    RewindManager& rewind = RewindManager::GetInstance();
    rewind.ResetRewindsLeft();
    rewind.SetDisabled(true);
    m_cueFlags = {};
    s_remainingMs = kDurationMs;
}

void SubStateCountdown::Update(int dtMs)
{
    // A pop-up over the race covers the countdown's numbers, which would show behind it.
    if (std::exchange(g_game->m_hideCountdownPending, false))
        MenuHUD::HideCountDown();
    raceflow::ForEachCar([dtMs](RaceCarBase& car, int) {
        if (CarControls* controls = car.GetControls())
            controls->Update(dtMs);
    });
    s_remainingMs -= dtMs;
    if (s_remainingMs > kCueMs[3])
        return;
    // Goes from the longest remaining time to the shortest, so the first cue not yet reached ends
    // the scan. With 2000 ms left, flags 3 and 2 are set and cue 1 returns, as 2000 > 1500.
    for (int cue = 3; cue >= 0; --cue)
    {
        if (s_remainingMs > kCueMs[cue])
            return;
        m_cueFlags[cue] = 1;
    }
    // Strictly below zero: steps of 16 ms reach exactly 0 after 250 updates, and the 251st changes
    // the state.
    if (s_remainingMs < 0)
        g_game->ChangeState(eMenus::Racing, 1);
}

void SubStateCountdown::Exit()
{
    g_game->m_countdownActive = false;
    if (Camera* camera = g_game->GetCurrentCamera())
        camera->Reset(true);
    RewindManager::GetInstance().SetDisabled(false);
    raceflow::ForEachCar([](RaceCarBase& car, int) {
        car.EnableSpeedCap();
        car.GetChronometer().Reset();
    });
}
