#pragma once

#include "ombrel/core/quaternion.h"
#include "ombrel/core/vector2d.h"
#include "ombrel/core/vector3d.h"

// Angles are in radians. The y axis is up, so a heading lies in the x/z plane.

struct Spherical
{
    float length = 0.0f;
    float yaw = 0.0f;    ///< From +x towards +z.
    float pitch = 0.0f;  ///< Down from +y.
};

/// The two ways of turning one direction into another; they add up to a full circle.
struct Turn
{
    float smaller = 0.0f;
    float counterClockwise = 0.0f;  ///< Towards greater atan2 angles; a full circle for no turn.
    float clockwise = 0.0f;
};

enum class HeadingMode
{
    CounterClockwise = 0,
    Signed = 1,
};

/// All zero for the zero vector.
Spherical VectorToSpherical(const ombrel::core::vector3df& v);
ombrel::core::vector3df SphericalToVector(const Spherical& spherical);

/// From `a` to `b`, which need not be of unit length.
Turn AngleBetween2D(const ombrel::core::vector2df& a, const ombrel::core::vector2df& b);
/// The smaller turn from `a` to `b`, negative when it is counter-clockwise.
float SignedAngle2D(const ombrel::core::vector2df& a, const ombrel::core::vector2df& b);
/// The turn from `v` to +z.
float HeadingOf(const ombrel::core::vector3df& v, HeadingMode mode);
/// Euler angles that hold only the yaw of the rotated +z axis.
ombrel::core::vector3df GetYawFromQuaternion(const ombrel::core::quaternion& q);
