#pragma once

#include "Data/Components/SceneComponents.h"
#include "Race/Triggers/TriggerBoxShape.h"

#include <optional>

struct CarCapabilities;

/// What the speed zones around a point ask of a car.
struct ZoneTarget
{
    float factor = 1.0f;              ///< On the corner limit.
    float speed = 0.0f;               ///< km/h; a cap.
    std::optional<int> brakingCount;  ///< How many segments back the braking for this point may reach.
    bool flag = true;                 ///< Overtaking is allowed.
};

/// A box in which the opponents' target speeds are changed.
struct STargetSpeedZone
{
    TriggerBoxShape box;
    CComponentSpeedZoneInfo info;

    /// Adds this zone's demands to those of the zones before it.
    void Apply(const CarCapabilities& car, ZoneTarget& target) const;
};
