/*
 * Advances a replay while its camera is shown, and adds a free camera on top. The replay step
 * passes the frame time to the replay state and the car sounds; the free camera runs that step
 * first and then the preview camera manager. Its flag is raised in Activate, before the manager is
 * switched on in Enter.
 */
#include "States/Race/SubStateReplayCamera.h"

#include "Render/Camera/PreviewCameraZones.h"
#include "Render/PostEffects/PostEffects.h"
#include "States/BaseState.h"
#include "States/Race/GS_Replay.h"
#include "States/Race/RaceFlowCars.h"

#include <cstring>

namespace
{

constexpr int kLeaveKey = 26;

}  // namespace

void SubStateReplayCamera::Enter()
{
    if (PostEffects* effects = g_game->GetPostEffects())
        effects->RequestDepthClear();
}

void SubStateReplayCamera::Update(int dtMs)
{
    const int step = static_cast<int>(static_cast<float>(dtMs) * 1.0f);
    BaseState* state = g_game->GetCurrentState();
    const char* name = state ? state->GetName() : "";
    // Both states are cast to GS_Replay by name alone, so whatever carries either name has to
    // derive from that class.
    if (std::strcmp(name, "GS_Replay") == 0 || std::strcmp(name, "GS_Debrief") == 0)
        static_cast<GS_Replay*>(state)->AddStep(step);
    if (TrackScene* scene = raceflow::GetTrackScene())
        scene->UpdateCarSounds(step);
}

void SubStateReplayCamera::OnKey(int /*eventType*/, int /*keyCode*/)
{
    if (g_game->WasKeyPressed(kLeaveKey))
        g_game->ChangeState(eMenus::MainMenuLoad, 1);
}

void SubStateFreeCamera::Activate()
{
    g_game->m_freeCameraActive = true;
}

void SubStateFreeCamera::Enter()
{
    SubStateReplayCamera::Enter();
    PreviewCameraManager::GetInstance().SetActive(true);
}

void SubStateFreeCamera::Update(int dtMs)
{
    SubStateReplayCamera::Update(dtMs);
    PreviewCameraManager::GetInstance().Update();
}

void SubStateFreeCamera::Exit()
{
    g_game->m_freeCameraActive = false;
    PreviewCameraManager::GetInstance().SetActive(false);
    // Leaving the free camera also takes back the mark of a finished race.
    g_game->m_raceEnded = false;
    SubStateReplayCamera::Exit();
}
