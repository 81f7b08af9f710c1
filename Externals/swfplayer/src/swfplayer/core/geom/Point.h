#pragma once

#include <cmath>

namespace swfplayer
{

constexpr float kTwipsPerPixel = 20.0f;

/// In pixels.
struct Point
{
    float x = 0.0f;
    float y = 0.0f;

    float length() const { return std::sqrt(x * x + y * y); }
    bool operator==(const Point&) const = default;

    Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    Point operator*(float factor) const { return {x * factor, y * factor}; }
    Point operator/(float divisor) const { return {x / divisor, y / divisor}; }
};

inline float dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

/// Positive when `b` turns clockwise from `a` on the screen, where y points down.
inline float cross(Point a, Point b)
{
    return a.x * b.y - a.y * b.x;
}

struct Point3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    /// The zero vector stays as it is.
    void normalize()
    {
        if (const float length = std::sqrt(x * x + y * y + z * z); length > 0.0f)
            *this = {x / length, y / length, z / length};
    }
};

/// What matrices and colour transforms store in place of a result that is not finite.
inline float finiteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

inline float interpolate(float a, float b, float t)
{
    return a + t * (b - a);
}

inline Point interpolate(Point a, Point b, float t)
{
    return a + (b - a) * t;
}

}  // namespace swfplayer
