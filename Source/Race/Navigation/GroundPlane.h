#pragma once

#include "ombrel/core/vector2d.h"
#include "ombrel/core/vector3d.h"

#include <cmath>

// The race seen from above. Offsets and angles are positive to the right of the way one is facing,
// which is the opposite of the physics' steering angles.

constexpr ombrel::core::vector2df OnGround(const ombrel::core::vector3df& v)
{
    return {v.X, v.Z};
}

/// `direction` turned a quarter to the right about the vertical.
constexpr ombrel::core::vector3df RightOf(const ombrel::core::vector3df& direction)
{
    return {-direction.Z, direction.Y, direction.X};
}

/// The angle from a car's unit forward axis to the unit direction of a line.
inline float HeadingDifference(const ombrel::core::vector3df& forward, const ombrel::core::vector3df& direction)
{
    return std::atan2(OnGround(forward).cross(OnGround(direction)) + forward.Y * direction.Y, forward.dot(direction));
}
