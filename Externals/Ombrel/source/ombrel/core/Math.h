#pragma once

#include <cmath>
#include <limits>
#include <numbers>

namespace ombrel::core
{

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kHalfPi = kPi / 2.0f;
inline constexpr float kTwoPi = kPi * 2.0f;
inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.29578f;
inline constexpr float kFloatMax = std::numeric_limits<float>::max();
/// The default tolerance of approximate comparisons.
inline constexpr float kEpsilon = 1e-6f;

template <class T>
constexpr T square(T value)
{
    return value * value;
}

/// `from` at t = 0, `to` at t = 1; for numbers, vectors and float colours.
template <class T>
constexpr T lerp(const T& from, const T& to, float t)
{
    return static_cast<T>(from + (to - from) * t);
}

constexpr bool nearlyEqual(float a, float b, float tolerance = kEpsilon)
{
    return a + tolerance >= b && a - tolerance <= b;
}

constexpr bool nearlyZero(float value, float tolerance = kEpsilon)
{
    return nearlyEqual(value, 0.0f, tolerance);
}

/// The smallest multiple of `alignment` that is not below `value`.
template <class T>
constexpr T alignUp(T value, T alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

/// Truncates toward zero. Unlike a cast it is defined for every input: it saturates, and NaN gives 0.
constexpr int truncateToInt(double value)
{
    using Limits = std::numeric_limits<int>;
    if (value != value)
        return 0;
    return value >= Limits::max() ? Limits::max() : value <= Limits::min() ? Limits::min() : static_cast<int>(value);
}

}  // namespace ombrel::core
