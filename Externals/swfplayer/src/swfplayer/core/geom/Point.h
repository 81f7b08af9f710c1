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
};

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

}
