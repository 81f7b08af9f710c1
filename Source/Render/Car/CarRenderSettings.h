#pragma once

#include <cstdint>

/// How cars are drawn on this device. Filled once at start-up by `InitCarRenderSettings`, read everywhere after.
struct CarRenderSettings
{
    static constexpr int kFixedLod = 4;  ///< The level that a car's own setting gives by default.

    float noneDistanceSq = 200.0f * 200.0f;  ///< m²; beyond it a car is not drawn
    float boxDistanceSq = 100.0f * 100.0f;   ///< beyond it the box model
    float lowDistanceSq = 50.0f * 50.0f;     ///< beyond it the low model
    float midDistanceSq = 40.0f * 40.0f;     ///< beyond it the mid model, within it full detail
    float detailDistanceSq = 20.0f * 20.0f;  ///< within it the wheels and the driver
    int32_t gameplayCarLod = kFixedLod;      ///< of the local player's car
    int32_t menuCarLod = kFixedLod;
    bool useDamageScratches = false;
};

/// Reads the device profile into the settings.
void InitCarRenderSettings();
const CarRenderSettings& GetCarRenderSettings();
/// For tests.
void SetCarRenderSettings(const CarRenderSettings& settings);
