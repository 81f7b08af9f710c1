/*
 * Keeps the showroom car on view and gives the player the camera. On entry the camera is switched
 * to inactive and may start a glide; updates step that glide first and pass touches to the scene's
 * orbit and zoom only after it has ended. Exit stops the ambience, resets the cars and makes the
 * camera active again.
 */
#include "States/Menu/GS_Garage.h"

#include "App/Game.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/MenuManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Render/Camera/Camera.h"
#include "Scenes/MenuScene.h"
#include "Sound/SoundManager.h"
#include "States/Menu/ShowroomView.h"

namespace
{

constexpr const char* kGarageAmbience = "ev_sfx_amb_garage";
/// Pixels of finger movement for a radian of orbit.
constexpr float kOrbitPixelsPerRadian = 80.0f;

}  // namespace

void GS_Garage::OnPush()
{
    Reset();
    MenuScene* scene = showroom::GetMenuScene();
    if (scene)
        scene->ShowShowroomCar(true);
    Camera* camera = showroom::GetCamera();
    if (camera)
    {
        camera->SetActive(false);
        camera->SetTilt(0.0f);
    }
    if (scene && camera && ComesFromCarScreen() && showroom::StartCameraGlide(*scene, *camera))
        m_cameraIntro = 1;
    SoundManager::GetInstance().PlaySound(kGarageAmbience, 0.0f);
}

// The state's name alone does not decide it: the menu id left behind must also be that state's car
// screen, and the current one the garage's.
bool GS_Garage::ComesFromCarScreen() const
{
    if (g_game->GetCurrentStateId() != ToInt(eMenus::Garage201))
        return false;
    const int previous = g_game->GetPreviousStateId();
    return (s_previousStateName == "GS_MenuMain" && previous == ToInt(eMenus::MainMenu101)) ||
           (s_previousStateName == "GS_MenuMultiplayer" && previous == ToInt(eMenus::Multiplayer605));
}

void GS_Garage::Update(int dtMs)
{
    UpdateCommon(dtMs);
    // Touches do not move the camera during the glide; the frame in which it ends goes straight on
    // to them.
    if (m_cameraIntro)
    {
        if (showroom::StepCameraGlide())
            return;
        m_cameraIntro = 0;
    }
    if (!GetCurrentProfile().IsTutorialDone(TutorialStep::GarageScreen))
        return;
    MoveCameraByTouch();
}

void GS_Garage::MoveCameraByTouch()
{
    MenuScene* scene = showroom::GetMenuScene();
    if (!scene)
        return;
    // Two fingers never orbit: the method returns after a pinch even when a pop-up blocks the
    // zoom.
    if (const int pinch = g_game->getTwoFingerState(); pinch != 0)
    {
        if (GetActivePopupsCount() <= 0)
            scene->StepGarageZoom(pinch);
        return;
    }
    const auto& touches = g_game->getActiveTouches();
    if (touches.empty() || GetActivePopupsCount() > 0)
        return;
    // A finger step of 40 pixels gives 0.5 rad; the vertical part is negated.
    const TouchInputManager::Position delta = touches.front()->getDelta();
    scene->RotateCameraOrbit(static_cast<float>(delta.x) / kOrbitPixelsPerRadian,
                             static_cast<float>(-delta.y) / kOrbitPixelsPerRadian);
}

void GS_Garage::OnTouch(int type, int x, int y, int pointer)
{
    BaseState::OnTouch(type, x, y, pointer);
    if (g_game->getActiveTouches().empty())
        MenuCarSelect::SetRotatePressed(false);
}

void GS_Garage::OnExit(bool fullExit)
{
    if (Camera* camera = showroom::GetCamera())
        camera->UpdateLookAt();
    BaseState::OnExit(fullExit);
    SoundManager::GetInstance().StopSound(kGarageAmbience, 0.0f);
    if (MenuScene* scene = showroom::GetMenuScene())
        scene->ResetShowroomCars();
    // Undoes the `SetActive(false)` of `OnPush`, after the cars have been reset.
    if (Camera* camera = showroom::GetCamera())
        camera->SetActive(true);
}

// Paired with `OnResume`, which shows the car again.
void GS_Garage::OnSuspend()
{
    BaseState::OnSuspend();
    if (MenuScene* scene = showroom::GetMenuScene())
        scene->ResetShowroomCars();
}

void GS_Garage::OnResume()
{
    BaseState::OnResume();
    if (MenuScene* scene = showroom::GetMenuScene())
        scene->ShowShowroomCar(true);
}
