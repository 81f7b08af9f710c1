#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/core/line3d.h"
#include "ombrel/core/triangle3d.h"
#include "ombrel/core/vector3d.h"

#include <algorithm>
#include <cmath>

// The race works in metres, seconds and radians, with y up. A car's own frame has z forward and x to the driver's
// left, so positive steering angles and yaw rates turn left.

using ombrel::core::aabbox3df;
using ombrel::core::line3df;
using ombrel::core::matrix4f;
using ombrel::core::triangle3df;
using ombrel::core::vector3df;

inline constexpr float kGravity = 9.80665f;  ///< m/s²
inline constexpr float kKmhPerMps = 3.6f;
inline constexpr vector3df kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr vector3df kWorldDown{0.0f, -1.0f, 0.0f};

/// -1, 0 or 1.
constexpr float Sign(float value)
{
    return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f;
}

/// `y0` up to `x0`, `y1` from `x1` on, and the straight line between them.
constexpr float Ramp(float x, float x0, float y0, float x1, float y1)
{
    return x <= x0 ? y0 : x >= x1 ? y1 : y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

constexpr vector3df Horizontal(const vector3df& v)
{
    return {v.X, 0.0f, v.Z};
}

/// For the dot product of two unit vectors, which rounding may have carried past 1.
inline float SafeAcos(float cosine)
{
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

constexpr aabbox3df Widened(const aabbox3df& box, float margin)
{
    return {box.Min - vector3df(margin), box.Max + vector3df(margin)};
}

/// The same angle in [0, 2 pi).
inline float WrapAngle(float angle)
{
    using ombrel::core::kTwoPi;
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0.0f)
        angle += kTwoPi;
    return angle < kTwoPi ? angle : 0.0f;
}

/// The yaw that turns the direction `from` into `to`, in [-pi, pi].
inline float YawBetween(const vector3df& from, const vector3df& to)
{
    return std::atan2(from.Z * to.X - from.X * to.Z, from.X * to.X + from.Z * to.Z);
}

/// `v`, shortened to `maxLength` when it is longer.
inline vector3df LimitLength(const vector3df& v, float maxLength)
{
    const float length = v.getLength();
    return length > maxLength ? v * (maxLength / length) : v;
}
