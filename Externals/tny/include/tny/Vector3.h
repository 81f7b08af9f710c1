/*
 * Float arithmetic on three components, where each operator returns a new value and leaves its
 * operands alone.
 */
#pragma once

#include <cmath>

namespace tny
{

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Vector3&) const = default;
    Vector3 operator+(const Vector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3 operator-(const Vector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    // The divisor must not be zero: a zero vector divided by its own `Length` gives NaN.
    Vector3 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }

    float Dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    // Swapping the operands flips the sign: (1,0,0) with (0,1,0) gives (0,0,1).
    Vector3 Cross(const Vector3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    float Length() const { return std::sqrt(Dot(*this)); }
    // Compares exactly, so -0 counts as zero but 1e-30 does not.
    bool IsZero() const { return *this == Vector3{}; }
};

}  // namespace tny
