/*
 * Holds the race still while the pause menu is up and undoes that on the way out. `OnPush` pauses
 * the scene, the sounds and the car effects and disables rewinding; `Update` turns touches into
 * moves of the free camera; `OnExit` puts the rewind flag back and then picks by the state id
 * whether the sounds stop or resume.
 */
#include "States/Race/GS_IGM.h"

#include "App/GameApp.h"
#include "Menus/MenuManager.h"
#include "Menus/Pause/MenuIGM.h"
#include "Race/Control/CarControls.h"
#include "Race/Rewind/RewindManager.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"
#include "States/Race/RaceFlowCars.h"

namespace
{

constexpr float kPauseFade = 0.8f;
constexpr float kReverbTransition = 0.4f;

}  // namespace

void GS_IGM::OnPush()
{
    Reset();
    if (g_application)
        g_application->SetAppFlag(false);
    if (BaseScene* scene = g_game->GetCurrentScene())
        scene->SetPaused(true);
    MusicManager::GetInstance().StopVoiceOver(0.0f);
    SoundManager::GetInstance().PauseAll(kPauseFade);
    if (TrackScene* scene = raceflow::GetTrackScene())
        scene->PauseCarEffects();
    ReloadDrivingSettings();
    RewindManager& rewind = RewindManager::GetInstance();
    // Read before it is overwritten, so that leaving the menu does not enable a rewind that was
    // already disabled.
    m_savedRewindDisabled = rewind.IsDisabled();
    rewind.SetDisabled(true);
}

void GS_IGM::ReloadDrivingSettings()
{
    if (RaceCarBase* player = raceflow::GetPlayer())
        if (CarControls* controls = player->GetControls())
            controls->ReloadSettings(false);
}

void GS_IGM::Update(int dtMs)
{
    // The race is paused already, so the request is dropped. Left set, it would make
    // `GS_Race::Update` open this menu again after the return.
    if (g_application && g_application->IsRaceInterrupted())
        g_application->SetRaceInterrupted(false);
    UpdateCommon(dtMs);
    UpdateCameraTouch();
}

void GS_IGM::UpdateCameraTouch()
{
    // A finger turns the frozen race's camera, two zoom it, but only on the pause menu's first screen.
    constexpr float kPixelsPerStep = 80.0f;
    const BaseScene* scene = g_game->GetCurrentScene();
    if (!scene || !scene->IsPaused() || !IsIGMCameraMovementEnabled())
        return;
    // Without a menu description the touches still count; only a description with another menu id
    // ends the method.
    if (const MenuDesc* desc = g_game->GetCurrentMenuDesc();
        desc && desc->menuId != GetMenuDesc(ToInt(eMenus::Pause401)).menuId)
        return;
    TrackScene* track = raceflow::GetTrackScene();
    if (!track)
        return;
    // A pinch returns at once, so that the same fingers do not also turn the camera.
    if (const int pinch = g_game->getTwoFingerState(); pinch != 0)
    {
        track->ZoomFreeCamera(pinch);
        return;
    }
    const auto& touches = g_game->getActiveTouches();
    if (touches.empty())
        return;
    const TouchInputManager::Position delta = touches.front()->getDelta();
    // A delta of (160, 40) pixels gives 2.0 and -0.5: the vertical part changes its sign.
    track->RotateFreeCamera(static_cast<float>(delta.x) / kPixelsPerStep,
                            -static_cast<float>(delta.y) / kPixelsPerStep);
}

void GS_IGM::Render()
{
    BaseState::Render();
}

void GS_IGM::OnExit(bool fullExit)
{
    if (BaseScene* scene = g_game->GetCurrentScene())
        scene->SetPaused(false);
    BaseState::OnExit(fullExit);
    ReloadDrivingSettings();
    RewindManager::GetInstance().SetDisabled(m_savedRewindDisabled);

    // The id is compared with the places to go to, so it has to name the new state by the time
    // this runs.
    const int id = g_game->GetCurrentStateId();
    SoundManager& sound = SoundManager::GetInstance();
    TrackScene* scene = raceflow::GetTrackScene();
    if (MenuManager* menus = MenuManager::Instance())
        menus->SetMovieActive(kMovieIGM, false);
    // Quitting and restarting end in this branch, so the app flag is not set again and neither the
    // music nor the car effects resume.
    if (id == ToInt(eMenus::MainMenuLoad) || id == ToInt(eMenus::RaceRestart))
    {
        sound.StopAll(0.0f, true);
        sound.SetReverbPreset(ReverbPreset::Exterior, kReverbTransition);
        if (scene)
            scene->SetCarSoundsEnabled(false);
        return;
    }
    if (g_application)
        g_application->SetAppFlag(true);
    MusicManager::GetInstance().ResumeMusic(0.0f);
    sound.ResumeAll(1.0f);
    if (scene)
        scene->ResumeCarEffects();
}
