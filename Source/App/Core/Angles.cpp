/*
 * Turns direction vectors into angles and back. `HeadingOf` drops y and measures from (x, z) to
 * (0, 1) through `AngleBetween2D`, which `SignedAngle2D` reduces to one signed number. Nothing is
 * stored between calls.
 */
#include "App/Core/Angles.h"

#include <algorithm>
#include <cmath>

using ombrel::core::kTwoPi;
using ombrel::core::vector2df;
using ombrel::core::vector3df;

namespace
{

/// 0 up to a full circle.
float AngleOf(const vector2df& direction)
{
    const float angle = std::atan2(direction.Y, direction.X);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

}  // namespace

Spherical VectorToSpherical(const vector3df& v)
{
    // `hypot` gives no negative value, so the pitch stays within 0 to pi.
    return {v.getLength(), std::atan2(v.Z, v.X), std::atan2(std::hypot(v.X, v.Z), v.Y)};
}

vector3df SphericalToVector(const Spherical& spherical)
{
    const auto [length, yaw, pitch] = spherical;
    const float radius = length * std::sin(pitch);
    return {radius * std::cos(yaw), length * std::cos(pitch), radius * std::sin(yaw)};
}

Turn AngleBetween2D(const vector2df& a, const vector2df& b)
{
    const float from = AngleOf(a);
    const float to = AngleOf(b);
    // Equal directions take the second branch: 90 to 90 degrees gives 360 counter-clockwise and 0
    // clockwise, so `smaller` is still 0.
    const float counterClockwise = to > from ? to - from : to + (kTwoPi - from);
    const float clockwise = to > from ? (kTwoPi - to) + from : from - to;
    return {std::min(counterClockwise, clockwise), counterClockwise, clockwise};
}

float SignedAngle2D(const vector2df& a, const vector2df& b)
{
    const Turn turn = AngleBetween2D(a, b);
    // From +x to +z the counter-clockwise turn is 90 degrees against 270, so the result is -90.
    return turn.counterClockwise < turn.clockwise ? -turn.smaller : turn.smaller;
}

float HeadingOf(const vector3df& v, HeadingMode mode)
{
    const vector2df direction(v.X, v.Z);
    const vector2df forward(0.0f, 1.0f);
    return mode == HeadingMode::Signed ? SignedAngle2D(direction, forward)
                                       : AngleBetween2D(direction, forward).counterClockwise;
}

vector3df GetYawFromQuaternion(const ombrel::core::quaternion& q)
{
    const float forwardX = 2.0f * (q.X * q.Z + q.Y * q.W);
    const float forwardZ = 1.0f - 2.0f * (q.X * q.X + q.Y * q.Y);
    return {0.0f, std::atan2(forwardX, forwardZ), 0.0f};
}
