#pragma once

#include <array>

enum class SteeringMode : int
{
    Keys = 0,
    Tilt = 1,
    Wheel = 2,  ///< The wheel on the screen.
    TiltWithPedals = 3,
};

/// How throttle and brake are worked.
enum class ControlScheme : int
{
    Pedals = 0,
    DirectPedals = 1,  ///< Without ramps: a pedal is either up or down.
    AutoThrottle = 2,  ///< Full throttle unless the brake is held.
};

enum class GearMode : int
{
    Default = 0,  ///< Automatic.
    Automatic = 1,
    Manual = 2,
};

/// A driver's choice of controls and assists. Levels run from 0 to 100.
struct ControlSettings
{
    SteeringMode steeringMode = SteeringMode::Keys;
    ControlScheme controlScheme = ControlScheme::Pedals;
    GearMode gearMode = GearMode::Default;
    float sensitivity = 0.0f;
    std::array<float, 3> tuning{};
    int assistLevel = 0;  ///< Stability.
    bool tractionControl = false;
    int brakingAssist = 0;
    int steeringAssist = 0;
};
