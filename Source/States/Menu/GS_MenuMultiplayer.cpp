/*
 * Drives the glide of the camera and the name plate of the showroom car through the `showroom`
 * helpers. `OnPush` fills in the plate's texts and may start the glide, `Update` steps it until
 * the helper reports its end, and `OnExit` cuts short one that still runs. Whether the plate shows
 * is left to `OnEnter`, which tests the current screen.
 */
#include "States/Menu/GS_MenuMultiplayer.h"

#include "App/Game.h"
#include "App/Text/StringManager.h"
#include "Data/Templates.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Render/Nameplates/NameplatesManager.h"
#include "Scenes/MenuScene.h"
#include "States/Menu/ShowroomView.h"

#include <string>

namespace
{

std::string TextOf(int index)
{
    const char* text = StringManager::GetInstance().FindText(index);
    // A null text becomes an empty one, because a `std::string` must not be built from null.
    return text ? text : "";
}

bool IsCarScreen()
{
    return g_game->GetCurrentStateId() == ToInt(eMenus::Multiplayer605);
}

}  // namespace

void GS_MenuMultiplayer::OnEnter(int how)
{
    BaseState::OnEnter(how);
    showroom::ShowShowroomNameplate(IsCarScreen());
}

void GS_MenuMultiplayer::SetShowroomNameplate(const RaceCar* car)
{
    if (!car)
        return;
    const CComponentCarInfo& info = car->GetTemplate();
    NameplatesManager::GetInstance().SetLocalNameplate(std::to_string(info.m_id), TextOf(info.m_brandTextId),
                                                       TextOf(info.m_modelTextId));
}

void GS_MenuMultiplayer::OnPush()
{
    Reset();
    MenuScene* scene = showroom::GetMenuScene();
    if (!scene)
        return;
    scene->InitCameraOrbit();
    SetShowroomNameplate(scene->GetShowroomCar());

    const bool fromGarage =
        s_previousStateName == "GS_Garage" && g_game->GetPreviousStateId() == ToInt(eMenus::Garage201) && IsCarScreen();
    // The start comes last in the condition, so the orbit is not stopped unless the earlier tests
    // have passed.
    if (Camera* camera = showroom::GetCamera(); fromGarage && camera && showroom::StartCameraGlide(*scene, *camera))
        m_cameraIntro = 1;
}

void GS_MenuMultiplayer::Update(int dtMs)
{
    UpdateCommon(dtMs);
    // The flag ends the stepping: another step after the end would set the orbit's view mode again
    // every frame.
    if (m_cameraIntro && !showroom::StepCameraGlide())
        m_cameraIntro = 0;
}

void GS_MenuMultiplayer::OnExit(bool fullExit)
{
    if (Camera* camera = showroom::GetCamera())
        camera->UpdateLookAt();
    // A flight cut short would leave the orbit camera stopped for the next screens.
    if (m_cameraIntro)
        showroom::StopCameraGlide();
    m_cameraIntro = 0;
    showroom::ShowShowroomNameplate(false);
    BaseState::OnExit(fullExit);
}
