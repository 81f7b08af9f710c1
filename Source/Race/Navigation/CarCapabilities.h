#pragma once

#include <array>

/// What the navigation lines must know of a car to work out how fast it can take them.
struct CarCapabilities
{
    /// Grip factors by `SurfaceType`; there is none for the air.
    using SurfaceFactors = std::array<float, 10>;

    int templateId = -1;
    int tier = 0;
    bool isPlayer = false;  ///< Speed zones do not apply to the local player.
    int topSpeed = 0;       ///< km/h
    float mass = 0.0f;      ///< kg
    float frontGrip = 0.0f;
    float rearGrip = 0.0f;
    float frontDownforce = 0.0f;  ///< kg per (m/s)²
    float rearDownforce = 0.0f;
    float speedScale = 1.0f;  ///< On every corner limit.
    float brakeStrength = 0.0f;
    float wheelRadius = 0.0f;  ///< m
    float wheelInertia = 0.0f;
    SurfaceFactors frontSurfaceGrip{};
    SurfaceFactors rearSurfaceGrip{};
};
