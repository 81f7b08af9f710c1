/*
 * Sets up the orbit camera and the showroom car's nameplate, and glides the camera when the player
 * returns from the garage. Updates step the glide until it reports its end, and exit stops one
 * still running before the orbit camera is placed.
 */
#include "States/Menu/GS_MenuMain.h"

#include "App/Game.h"
#include "Render/Camera/Camera.h"
#include "Scenes/MenuScene.h"
#include "States/Menu/GS_MenuMultiplayer.h"
#include "States/Menu/ShowroomView.h"

void GS_MenuMain::OnPush()
{
    Reset();
    MenuScene* scene = showroom::GetMenuScene();
    if (!scene)
        return;
    scene->InitCameraOrbit();
    GS_MenuMultiplayer::SetShowroomNameplate(scene->GetShowroomCar());

    // All three must hold, so other ways into the main menu, or out of the garage's other screens,
    // start no glide.
    const bool backFromGarage = s_previousStateName == "GS_Garage" &&
                                g_game->GetPreviousStateId() == ToInt(eMenus::Garage201) &&
                                g_game->GetCurrentStateId() == ToInt(eMenus::MainMenu101);
    if (Camera* camera = showroom::GetCamera(); backFromGarage && camera)
        m_cameraMoving = showroom::StartCameraGlide(*scene, *camera);
}

// Other menu ids handled by this state hide the nameplate.
void GS_MenuMain::OnEnter(int how)
{
    BaseState::OnEnter(how);
    showroom::ShowShowroomNameplate(g_game->GetCurrentStateId() == ToInt(eMenus::MainMenu101));
}

void GS_MenuMain::Update(int dtMs)
{
    UpdateCommon(dtMs);
    if (m_cameraMoving)
        m_cameraMoving = showroom::StepCameraGlide();
}

void GS_MenuMain::OnExit(bool fullExit)
{
    if (Camera* camera = showroom::GetCamera())
        camera->UpdateLookAt();
    // A glide cut short would leave the orbit camera stopped for the next screens.
    if (m_cameraMoving)
        showroom::StopCameraGlide();
    m_cameraMoving = false;
    if (MenuScene* scene = showroom::GetMenuScene())
    {
        scene->PlaceOrbitCamera();
        showroom::ShowShowroomNameplate(false);
    }
    BaseState::OnExit(fullExit);
}
