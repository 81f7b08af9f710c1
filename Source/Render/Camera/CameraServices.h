#pragma once

#include "Data/GameEnums.h"
#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/core/vector3d.h"

#include <cstdint>
#include <optional>

class Camera;
class RaceCarBase;
struct SRewindEvent;
namespace ombrel::scene
{
class CSceneManager;
class ISceneNodeAnimator;
}  // namespace ombrel::scene

/// What the race camera reads of the car that it follows, once a frame. Lengths in metres, angles in radians.
struct CameraCarState
{
    ombrel::core::vector3df position;                      ///< Of the physics body.
    ombrel::core::vector3df referencePosition;             ///< The point that the camera rays start from.
    ombrel::core::matrix4f bodyRotation;                   ///< Car frame to world.
    ombrel::core::vector3df bodyVelocity;                  ///< m/s
    ombrel::core::quaternion nodeRotation;                 ///< Of the car's scene node.
    ombrel::core::vector3df angles;                        ///< Pitch, yaw and roll, as the car keeps them.
    ombrel::core::vector3df nodeUpAxis{0.0f, 1.0f, 0.0f};  ///< Of the car's scene node, scaled as the node is.
    float speedKmh = 0.0f;
    float fovBoostLowKmh = 100.0f;   ///< Above this the chase views widen.
    float fovBoostHighKmh = 200.0f;  ///< From this they are widest.
    float frontLength = 2.0f;        ///< Along the car's z axis, from its reference point.
    float rearLength = 2.0f;
    ombrel::core::vector3df cockpitCameraPosition;  ///< In the car frame; zero without an interior camera.
    float steerLockRatio = 0.0f;
    bool inAir = false;
    float airHeight = 0.0f;        ///< How far the car is above the ground; lifts the camera over jumps.
    float lateralVelocity = 0.0f;  ///< m/s, across the car; swings the chase views.
    bool hasControls = false;
    bool throttleHeld = false;
    bool brakeHeld = false;
    int32_t gearChangeTimerMs = 0;  ///< 1 or more while an upshift runs.
    int32_t pullDelayMs = 0;        ///< How long the throttle pull waits after the scene asked it to hold.
    float jitterFactor = 0.0f;      ///< 0 lets the camera stay still at speed.
    float bobInput = 0.0f;
    float leanInput = 0.0f;
    bool leanHeld = false;  ///< The local player's input drives it and it holds the camera's lean back.
    bool hasCockpitModel = false;
};

/// Everything that the cameras need from the game and the scene around them.
///
/// The answers given here are those of a world without a game: the racers come from the race services, and there is
/// no scene, state, HUD or rewind. The game's own services take over once a game exists; a test installs its own.
class CameraServices
{
public:
    virtual ~CameraServices() = default;

    static CameraServices& Get();
    /// `services` must live until it is replaced; null brings the default back.
    static void Install(CameraServices* services);

    /// Racer `index` of the current scene, -1 being the local player; null when there is none.
    virtual RaceCarBase* GetRacer(int index) const;
    virtual int GetLocalRacerIndex() const { return 0; }
    virtual CameraCarState DescribeCar(const RaceCarBase& car) const;
    virtual void SetCockpitView(RaceCarBase& /*car*/, bool /*on*/) {}
    /// Shows or hides what the cockpit view replaces on the HUD: the speed meter and the look-back button.
    virtual void ShowCockpitHud(bool /*cockpit*/) {}

    virtual RaceType GetRaceType() const;
    virtual bool IsMultiplayerActive() const;
    /// The results replay's free camera runs.
    virtual bool IsFreeCameraActive() const { return false; }
    /// A recorded race plays.
    virtual bool IsReplayActive() const { return false; }
    /// -1 without a game state.
    virtual int GetCurrentStateId() const { return -1; }
    /// The camera preset index of the current state, or kNoCameraPreset.
    virtual int32_t GetCurrentPresetIndex() const { return -1; }
    /// The game loop's frame time in ms; nothing when it is the step that the camera is given.
    virtual std::optional<int> GetGameFrameTimeMs() const { return std::nullopt; }
    /// The state's reply to the end of the camera's scene animation.
    virtual void OnCameraAnimationEnded(bool /*preparedScene*/) {}

    virtual ombrel::scene::CSceneManager* GetSceneManager() const { return nullptr; }
    /// The current scene's own animator, which plays the scene file's animation with its events; null when none.
    virtual ombrel::scene::ISceneNodeAnimator* GetSceneAnimator() const { return nullptr; }
    /// Before a camera that needs the scene prepared is set up.
    virtual void PrepareSceneForCamera() {}
    /// The scene holds back the camera's throttle pull, and nudges it as in a gear change.
    virtual bool IsPullHeld() const { return false; }
    /// Keeps a camera point above the ground; false when no ground was found.
    virtual bool ClampCameraAboveGround(ombrel::core::vector3df& /*point*/) { return false; }
    /// Lifts a camera point out of the cars near it.
    virtual void PushCameraOutOfCars(ombrel::core::vector3df& /*point*/) {}

    virtual bool IsTiltSteeringOn() const { return false; }
    /// The player's camera-tilt setting: the race camera leans with the device's tilt only while it is on.
    virtual bool IsCameraTiltEnabled() const { return true; }
    /// The tilt comes from the local player's car controller rather than the accelerometer.
    virtual bool UsesControllerTilt() const { return false; }
    /// Radians.
    virtual float GetControllerTilt() const { return 0.0f; }
    virtual ombrel::core::vector3df GetAccelerometer() const { return {}; }
    /// The debug cameras' keys, by the game's key codes.
    virtual bool WasKeyPressed(int /*keyCode*/) const { return false; }

    /// Records a camera event for rewinds and replays.
    virtual void AddRewindEvent(const SRewindEvent& /*event*/) {}

    // What the commands of animation events reach.
    /// The current scene's camera; null when there is none.
    virtual Camera* GetCurrentCamera() const { return nullptr; }
    /// The game's time eases to `timeScale` over `easeInMs`, holds, and eases back to 1 over the last `easeOutMs` of
    /// `totalMs`.
    virtual void StartSlowMotion(int /*easeInMs*/, int /*easeOutMs*/, int /*totalMs*/, float /*timeScale*/) {}
    /// Sets the drifting-smoke value of the current scene's racer of that index, when there is one.
    virtual void SetDriftingSmoke(int racerIndex, float value);

    // The results' free camera.
    /// A menu other than the pause menu is on top; the free camera holds still under it.
    virtual bool IsMenuOverFreeCamera() const { return false; }
    /// The game can lay a still picture of the scene over it; without one no picture is taken.
    virtual bool CanShowStillPicture() const { return false; }
    /// Fades the still picture in over `durationMs`.
    virtual void ShowStillPicture(int /*durationMs*/) {}
    /// Takes the still picture away at once.
    virtual void HideStillPicture() {}
};
