/*
 * Looks up the menu scene and the camera through `g_game` on each call and keeps no state between
 * calls. `StartCameraGlide` stops the orbit; after that either `StepCameraGlide`, on the call that
 * finds the animation over, or `StopCameraGlide` has to follow to set it running again.
 */
#include "States/Menu/ShowroomView.h"

#include "App/Game.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Scenes/MenuScene.h"

namespace showroom
{

namespace
{

constexpr uint8_t kOrbitStopped = 0;
constexpr uint8_t kOrbitRunning = 1;

}  // namespace

MenuScene* GetMenuScene()
{
    return g_game ? dynamic_cast<MenuScene*>(g_game->GetCurrentScene()) : nullptr;
}

Camera* GetCamera()
{
    return g_game ? g_game->GetCurrentCamera() : nullptr;
}

bool StartCameraGlide(MenuScene& scene, Camera& camera)
{
    const ombrel::scene::ISceneNode* place = scene.GetCarPlacementNode(false);
    // Both tests come before the orbit stops, since a caller that is told false makes no later
    // call to restart it.
    if (!place || !camera.GetCameraSceneNode())
        return false;
    scene.SetViewMode(kOrbitStopped);
    // The world position is the centre of the node's box when the node takes its place from its box.
    camera.MoveTo(place->getWorldPosition());
    return true;
}

bool StepCameraGlide()
{
    Camera* camera = GetCamera();
    // A missing camera counts as an ended glide, so the orbit still resumes.
    if (camera && camera->StepPlacementAnimation())
        return true;
    if (MenuScene* scene = GetMenuScene())
        scene->SetViewMode(kOrbitRunning);
    return false;
}

void StopCameraGlide()
{
    if (Camera* camera = GetCamera())
        camera->StopPlacementAnimation();
    if (MenuScene* scene = GetMenuScene())
        scene->SetViewMode(kOrbitRunning);
}

void ShowShowroomNameplate(bool shown)
{
    const MenuScene* scene = GetMenuScene();
    RaceCar* car = scene ? scene->GetShowroomCar() : nullptr;
    if (!car)
        return;
    car->AttachNameplate(shown);
    car->SetNameplateVisible(shown);
}

}  // namespace showroom
