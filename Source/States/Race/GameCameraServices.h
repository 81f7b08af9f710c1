/*
 * Declares the overrides through which camera code asks about the racers, the scene, the input and
 * the current state, and through which it acts back on the race, for instance by moving a point
 * out of the cars or starting slow motion. The class adds no data members, so it keeps no state
 * between calls.
 */
#pragma once

#include "Render/Camera/CameraServices.h"
#include "Render/Camera/CameraView.h"

/// The cameras' services in a running game: the racers, scene, state and clocks of `Game`. Without a game each
/// answer falls back to that of the plain services.
class GameCameraServices : public CameraServices
{
public:
    RaceCarBase* GetRacer(int index) const override;
    int GetLocalRacerIndex() const override;
    CameraCarState DescribeCar(const RaceCarBase& car) const override;
    void SetCockpitView(RaceCarBase& car, bool on) override;
    void ShowCockpitHud(bool cockpit) override;

    bool IsFreeCameraActive() const override;
    bool IsReplayActive() const override;
    int GetCurrentStateId() const override;
    int32_t GetCurrentPresetIndex() const override;
    // An empty optional lets the caller tell a missing frame time from a frame of 0 ms.
    std::optional<int> GetGameFrameTimeMs() const override;
    void OnCameraAnimationEnded(bool preparedScene) override;

    ombrel::scene::CSceneManager* GetSceneManager() const override;
    ombrel::scene::ISceneNodeAnimator* GetSceneAnimator() const override;
    void PrepareSceneForCamera() override;
    // The point is passed by reference so that it can be corrected in place; the result is
    // reported apart from it.
    bool ClampCameraAboveGround(ombrel::core::vector3df& point) override;
    void PushCameraOutOfCars(ombrel::core::vector3df& point) override;
    bool IsTiltSteeringOn() const override;
    bool IsCameraTiltEnabled() const override;
    bool UsesControllerTilt() const override;
    float GetControllerTilt() const override;
    ombrel::core::vector3df GetAccelerometer() const override;
    bool WasKeyPressed(int keyCode) const override;

    void AddRewindEvent(const SRewindEvent& event) override;
    Camera* GetCurrentCamera() const override;
    void StartSlowMotion(int easeInMs, int easeOutMs, int totalMs, float timeScale) override;

    bool IsMenuOverFreeCamera() const override;
    bool CanShowStillPicture() const override;
    void ShowStillPicture(int durationMs) override;
    void HideStillPicture() override;
};
