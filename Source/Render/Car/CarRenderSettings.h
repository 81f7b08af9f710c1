#pragma once

#include <cstdint>

/// How cars are drawn on this device. Filled once at start-up by `InitCarRenderSettings`, read everywhere after; until
/// then no distance is set and no level chosen.
struct CarRenderSettings
{
    static constexpr int kFixedLod = 4;  ///< The level that the profile gives by default.

    float noneDistanceSq = 0.0f;    ///< m²; beyond it a car is not drawn
    float boxDistanceSq = 0.0f;     ///< m²; beyond it the box model
    float lowDistanceSq = 0.0f;     ///< m²; beyond it the low model
    float midDistanceSq = 0.0f;     ///< m²; beyond it the mid model, within it full detail
    float detailDistanceSq = 0.0f;  ///< m²; within it the wheels and the driver
    int32_t gameplayCarLod = -1;    ///< of the local player's car
    int32_t menuCarLod = -1;        ///< of a menu car that has none chosen
    bool useDamageScratches = false;
};

/// Reads the device profile into the settings; an option that it lacks takes its default.
void InitCarRenderSettings();
const CarRenderSettings& GetCarRenderSettings();
