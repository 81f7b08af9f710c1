#pragma once

class Camera;
class MenuScene;

/// What the menu states share of the menu scene: finding it, the camera's glide to the showroom car, and the car's
/// name plate. Game thread only.
namespace showroom
{

/// The current scene when it is the menu scene; null otherwise.
MenuScene* GetMenuScene();
/// The current scene's camera; null without a scene.
Camera* GetCamera();

/// Stops the orbit camera and starts the camera's placement animation toward the first car place. False, with
/// nothing changed, when the scene has no car place or no camera.
bool StartCameraGlide(MenuScene& scene, Camera& camera);
/// Advances a running glide; when it has ended the orbit camera goes on. True while it runs.
bool StepCameraGlide();
/// Ends a glide that is cut short, and lets the orbit camera go on.
void StopCameraGlide();

/// Attaches and shows the showroom car's plate, or detaches and hides it. Nothing without a showroom car.
void ShowShowroomNameplate(bool shown);

}  // namespace showroom
