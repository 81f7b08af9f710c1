#pragma once

#include "Race/RaceMath.h"

/// The spotlight of a neighbouring car that falls on a car. The track scene rewrites it every frame.
struct RaceCarMarker
{
    float range = 60.0f;  ///< m
    bool on = false;
    vector3df lightPosition;
    vector3df lightDirection;
};
