#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/vector3d.h"

namespace ombrel::core
{

/// A rotation; W is the scalar part and the default is the identity. Angles are radians, counter-clockwise about
/// their axis, and `a * b` applies b first, as with matrices.
struct quaternion
{
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float W = 1.0f;

    constexpr quaternion() = default;
    constexpr quaternion(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}

    /// Rotates about X first, then about Y, then about Z.
    static quaternion fromEuler(const vector3df& angles);
    static quaternion fromAxisAngle(const vector3df& unitAxis, float angle);
    /// The shortest rotation that turns one direction into the other.
    static quaternion fromTo(const vector3df& from, const vector3df& to);

    /// Takes the rotation of an unscaled matrix.
    quaternion& setFromMatrix(const matrix4f& matrix);

    /// Becomes the rotation at fraction t of the shorter arc between the two.
    quaternion& slerp(quaternion from, quaternion to, float t);

    /// The rotation matrix; the quaternion is not normalised first.
    matrix4f getMatrix() const;
    /// The matrix that scales, then rotates, then translates.
    matrix4f getTransform(const vector3df& translation, const vector3df& scale = vector3df(1.0f)) const;
    /// The inverse of `fromEuler`, with Y in -pi/2..pi/2.
    vector3df toEuler() const;

    constexpr quaternion operator*(const quaternion& o) const
    {
        return {W * o.X + X * o.W + Y * o.Z - Z * o.Y, W * o.Y + Y * o.W + Z * o.X - X * o.Z,
                W * o.Z + Z * o.W + X * o.Y - Y * o.X, W * o.W - X * o.X - Y * o.Y - Z * o.Z};
    }
    constexpr quaternion& operator*=(const quaternion& o) { return *this = *this * o; }

    /// Rotates a vector.
    constexpr vector3df operator*(const vector3df& v) const
    {
        const vector3df axis(X, Y, Z);
        const vector3df twiceCross = axis.cross(v) * 2.0f;
        return v + twiceCross * W + axis.cross(twiceCross);
    }

    constexpr quaternion operator-() const { return {-X, -Y, -Z, -W}; }
    constexpr quaternion operator+(const quaternion& o) const { return {X + o.X, Y + o.Y, Z + o.Z, W + o.W}; }
    constexpr quaternion operator-(const quaternion& o) const { return {X - o.X, Y - o.Y, Z - o.Z, W - o.W}; }
    constexpr quaternion operator*(float s) const { return {X * s, Y * s, Z * s, W * s}; }
    constexpr bool operator==(const quaternion&) const = default;

    constexpr float dot(const quaternion& o) const { return X * o.X + Y * o.Y + Z * o.Z + W * o.W; }
    /// For a unit quaternion, the opposite rotation.
    [[nodiscard]] constexpr quaternion getConjugate() const { return {-X, -Y, -Z, W}; }

    /// Scales to unit length; the zero quaternion stays as it is.
    quaternion& normalize();
    [[nodiscard]] quaternion getNormalized() const { return quaternion(*this).normalize(); }

    float* data() { return &X; }
    const float* data() const { return &X; }
};
static_assert(sizeof(quaternion) == 16);

}  // namespace ombrel::core
