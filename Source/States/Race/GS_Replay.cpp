/*
 * Plays the recording over and over on a clock fed by `AddStep`. `OnPush` brings the cars, the
 * camera and the recording to their start; `Update` starts a fade near the end, goes back to the
 * beginning once no time remains, and then plays the milliseconds gathered since the last frame.
 * `OnExit` stops the playback and empties the car settings after slot 0.
 */
#include "States/Race/GS_Replay.h"

#include "App/Game.h"
#include "App/GameApp.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/Race/MenuHUD.h"
#include "Platform/Platform.h"
#include "Race/Replay/ReplayManager.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraView.h"
#include "Render/Car/RaceCar.h"
#include "Scenes/BaseScene.h"

namespace
{

// In ms; a recording of this length or less starts over without a fade.
constexpr int32_t kFadeMinLengthMs = 2000;
constexpr int32_t kFadeBeforeEndMs = 600;
// Shorter than the 600 ms above, so at normal replay speed the fade-in is over before the
// recording restarts.
constexpr int kFadeInMs = 400;
constexpr int kFadeHoldMs = 2000;
constexpr int kFadeOutMs = 400;

}  // namespace

void GS_Replay::OnPush()
{
    MenuFreemium::SetFreemiumBarVisible(true);
    if (g_game->m_trackIndex == -1)
        g_game->m_trackIndex = 0;
    Reset();
    if (BaseScene* scene = g_game->GetCurrentScene())
        for (int i = 0; i < scene->GetRacerCount(); ++i)
            if (RaceCar* car = scene->GetRacer(i))
            {
                car->ClearContacts();
                // The hood and the bumpers, which are their own meshes, go back to rest.
                car->ResetBodySprings();
                car->ResetDamageVisual();
            }
    FollowInChaseView();
    ReplayManager& replay = ReplayManager::GetInstance();
    replay.StartPlayback();
    // One millisecond forward and back puts every car at the start of the recording.
    replay.Update(1);
    replay.Update(-1);
    // The pause follows the two updates, so the cars stand at the start even when the playback
    // waits.
    if (!replay.GetAutoPlay())
        replay.Pause();
    m_pendingReplayMs = 0;
    m_fadeStarted = false;
}

void GS_Replay::FollowInChaseView()
{
    BaseScene* scene = g_game->GetCurrentScene();
    Camera* camera = scene ? scene->GetCamera().get() : nullptr;
    if (!camera)
        return;
    const int32_t mode = camera->GetMode();
    // Either chase view is kept, so a choice between near and far survives.
    if (mode != ViewMode::ChaseNear && mode != ViewMode::ChaseFar)
        camera->SetMode(ViewMode::ChaseNear, false);
}

void GS_Replay::OnExit(bool fullExit)
{
    BaseState::OnExit(fullExit);
    ReplayManager& replay = ReplayManager::GetInstance();
    replay.StopPlayback();
    // The first slot with car id -1 ends the loop, so the slots have to be filled without gaps for
    // all of them to be cleared.
    for (int slot = 1; slot < kCarSettingsSlots && g_game->GetCarSettings(slot).carId != -1; ++slot)
        g_game->SetCarSettings(slot, CarSettings{});
    Platform::EnableMotionSensors(1);
    replay.SetAutoPlay(true);
}

void GS_Replay::Update(int dtMs)
{
    if (g_application && g_application->IsRaceInterrupted())
    {
        // The frame ends before the pending milliseconds are played; they stay for the next one.
        g_application->SetRaceInterrupted(false);
        MenuHUD::HideCountDown();
        return;
    }
    ReplayManager& replay = ReplayManager::GetInstance();
    if (replay.HasData() && replay.GetLastTime() > kFadeMinLengthMs && replay.GetRemaining() < kFadeBeforeEndMs &&
        !m_fadeStarted)
    {
        // Without the flag each frame of the last 600 ms would start another fade.
        m_fadeStarted = true;
        g_game->StartScreenFade(kFadeInMs, kFadeHoldMs, kFadeOutMs, kWhiteFade);
    }
    if (!replay.HasData() || replay.GetRemaining() < 1)
    {
        m_fadeStarted = false;
        // Stepping back by the whole position lands on 0: at 45000 ms the step is -45000.
        replay.Update(replay.HasData() ? -replay.GetPosition() : 1);
    }
    // Replay time comes from the added steps and not from `dtMs`; with none added this step is 0.
    replay.Update(m_pendingReplayMs);
    m_pendingReplayMs = 0;
    UpdateCommon(static_cast<int>(static_cast<float>(dtMs) * g_game->GetTimeScale()));
}

void GS_Replay::LoadScene()
{
    BaseState::LoadScene();
    m_scene = g_game->GetCurrentScene();
}
