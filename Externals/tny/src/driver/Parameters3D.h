#pragma once

#include "tny/Spatial.h"

#include <variant>

namespace tny
{

/// The ids of a voice's 3D properties.
enum class Source3DParameter
{
    RelativeToListener = 0,
    MaxDistance,
    ReferenceDistance,
    RolloffFactor,
    InnerConeAngle,
    OuterConeAngle,
    OuterConeGain,
    Position,
    Velocity,
    Direction,
    Count,
};

/// The ids of the driver's 3D parameters. The tweaks follow in the order of `Enhanced3DTweaks`.
enum class General3DParameter
{
    DopplerFactor = 0,
    SpeedOfSound,
    DistanceModel,
    Enhanced3D,
    ListenerPosition,
    ListenerVelocity,
    ListenerOrientation,
    FirstTweak,
    Count = 25,
};

/// The id says which alternative it must hold; flags and models are ints.
using Value3D = std::variant<int, float, Vector3, Orientation>;

}  // namespace tny
