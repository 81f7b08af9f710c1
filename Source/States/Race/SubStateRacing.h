#pragma once

#include "States/SubState.h"

#include <cstdint>

class RaceCar;

/// The race is live: the HUD's wheel steers, the camera changes on request (at most once a second) or looks back,
/// the nearest opponent ahead carries a name plate, and the pause key opens the pause menu.
class SubStateRacing : public SubState
{
public:
    void Enter() override;
    void Update(int dtMs) override;
    void OnKey(int eventType, int keyCode) override;
    void Exit() override;
    void Suspend() override;

    /// Run once a frame by the track scene while racing.
    void UpdateRivalNameplate();
    /// The nearest opponent in the race that faces about the same way as the player; null when none. `distance` is
    /// written when the player exists.
    RaceCar* FindNearestOpponent(float* distance);
    void UpdateCamera();
    /// The pause menu's control-method setting changed; nothing to do.
    void OnControlMethodChanged() {}

    /// The HUD's change-camera button.
    void RequestCameraChange() { m_cameraChangeRequested = 1; }
    /// The HUD's look-back button, while held.
    void SetLookBack(bool held) { m_lookBack = held ? 1 : 0; }

    /// ms of application time of the last camera change.
    static inline int32_t s_lastCameraChangeMs = -1000;

private:
    uint8_t m_cameraChangeRequested = 0;
    uint8_t m_lookBack = 0;
    RaceCar* m_rivalCar = nullptr;  ///< not owned
};

/// The step of every state that shows the menu scene.
class SubStateMenuScene : public SubState
{
public:
    void Update(int /*dtMs*/) override {}
    /// Space rebuilds the screen render targets, behind a white flash; Escape goes back where the screen can.
    void OnKey(int eventType, int keyCode) override;
};
