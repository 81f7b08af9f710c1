#pragma once

#include "ombrel/core/vector3d.h"

/// What a race car tells its `CarEngineSound` in each frame.
struct VehicleSoundState
{
    static constexpr int kNeutralGear = -1;

    int gear = kNeutralGear;   ///< 0 is reverse
    float engineSpeed = 0.0f;  ///< rpm

    /// The car's range of engine speeds is mapped onto the bank's.
    float inputFloor = 0.0f;
    float inputCeiling = 0.0f;
    float outputFloor = 0.0f;
    float outputCeiling = 0.0f;

    ombrel::core::vector3df position;
    ombrel::core::vector3df velocity;
    ombrel::core::vector3df forward;
    ombrel::core::vector3df listenerPosition;
    ombrel::core::vector3df listenerForward{0.0f, 0.0f, -1.0f};  ///< of any length
    ombrel::core::vector3df listenerUp{0.0f, 1.0f, 0.0f};

    bool isPlayer = false;
    bool quickTyreResponse = false;
    bool raining = false;
    bool inTunnel = false;
    bool revPatternChanged = false;  ///< a new burst of revs on the grid began in this frame

    float offroad = 0.0f;        ///< 0 on the road, up to 1
    float grip = 1.0f;           ///< the tyres squeal below 1
    float speed = 0.0f;          ///< km/h; negative in reverse
    float loadOverride = -1.0f;  ///< 0..1; when negative, the load follows from the change of rpm
};
