#pragma once

#include "States/BaseState.h"

#include <cstdint>

/// The state of the garage screens: the player's car in the showroom, the garage's ambience, a camera flight to the
/// car when the garage opens from the main menu's or the multiplayer hub's car screen, and, once the garage's
/// tutorial step is done and no pop-up is open, a camera that the player orbits with a finger and zooms with two.
class GS_Garage : public BaseState
{
public:
    const char* GetName() const override { return "GS_Garage"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void OnSuspend() override;
    void OnResume() override;
    void Update(int dtMs) override;
    void OnTouch(int type, int x, int y, int pointer) override;

    bool IsCameraIntroRunning() const { return m_cameraIntro != 0; }

private:
    /// True when this entry comes from a screen that flies the camera to the car.
    bool ComesFromCarScreen() const;
    void MoveCameraByTouch();

    /// 1 while the camera's flight to the car runs. A flight left unfinished is settled by a later visit's update.
    uint8_t m_cameraIntro = 0;
};
