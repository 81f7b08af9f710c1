#pragma once

#include "States/BaseState.h"

#include <cstdint>

class RaceCar;

/// The state of the multiplayer hub's screens. The showroom car carries the player's name plate on the hub's car
/// screen only, and the camera flies to the car when that screen is opened straight from the garage's first screen.
class GS_MenuMultiplayer : public BaseState
{
public:
    const char* GetName() const override { return "GS_MenuMultiplayer"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override;
    /// At every entry and every change among the hub's screens, so that the plate follows the car screen.
    void OnEnter(int how) override;

    /// The local name plate shows the car's id, brand and model. Nothing for a null car.
    static void SetShowroomNameplate(const RaceCar* car);

    bool IsCameraIntroRunning() const { return m_cameraIntro != 0; }

private:
    /// 1 while the camera's flight to the car runs; leaving the state stops it.
    uint8_t m_cameraIntro = 0;
};
