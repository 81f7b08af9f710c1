#pragma once

#include "Race/CarSettings.h"
#include "Race/Cars/RenderOptionFlags.h"

#include <cstdint>

/// What a car is built from, and keeps for its lifetime.
struct CarSetup
{
    static constexpr uint8_t kAnyColour = 255;

    bool menuCar = false;       ///< Shown in a menu; its physics come from the list of menu cars.
    bool simpleView = true;     ///< The parts for the lower levels of detail are not built.
    bool defaultPaint = false;  ///< Always the first paint.
    uint8_t materialLevel = 0;

    // Tuning, in percent.
    float weightShift = 0.0f;  ///< Towards the front axle.
    float frontDownforce = 100.0f;
    float rearDownforce = 100.0f;
    float brakeBalanceShift = 0.0f;  ///< Towards the front axle.
    float brakeBonus = 0.0f;
    float highSpeedTorqueBonus = 0.0f;  ///< Above 100 km/h.
    float lowSpeedTorqueBonus = 0.0f;
    float gripBonus = 0.0f;
    float inertiaReduction = 0.0f;
    float impactReduction = 0.0f;
    float reductionP101 = 0.0f;  ///< Of the body's roll under steering.
    float reductionP102 = 0.0f;  ///< Of its pitch under acceleration.
    float reductionP103 = 0.0f;  ///< Of its pitch under braking.

    CarSettings upgrades;  ///< What the tuning was derived from; kept for replays.
    uint8_t colourIndex = kAnyColour;
    RenderOptionFlags renderOptions;  ///< Kept for replays, which store them for each car.
};
