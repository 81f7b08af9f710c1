/*
 * Provides the three-component value type that the lines, planes, triangles and rotations of this
 * library compute with. Binary operators build new vectors, and compound ones store such a result
 * back into the object. Lengths and distances reduce to dot, while cross yields the perpendicular
 * used for normals and rotation axes. Nothing guards the divisors in the quotient operators; only
 * normalize tests for zero.
 */
#pragma once

#include "ombrel/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ombrel::core
{

/// Three consecutive components. Products and quotients of two vectors are taken per component.
template <class T>
struct vector3d
{
    T X = 0;
    T Y = 0;
    T Z = 0;

    constexpr vector3d() = default;
    constexpr vector3d(T x, T y, T z) : X(x), Y(y), Z(z) {}
    constexpr explicit vector3d(T all) : X(all), Y(all), Z(all) {}
    // Converts each component with static_cast, so going from double to float rounds and going to
    // int truncates. Explicit, so that the loss shows at the call.
    template <class U>
    constexpr explicit vector3d(const vector3d<U>& o)
        : X(static_cast<T>(o.X)), Y(static_cast<T>(o.Y)), Z(static_cast<T>(o.Z))
    {
    }

    // Selects the member through kAxes instead of pointer arithmetic, which also works in constant
    // expressions. The axis must be 0 to 2.
    constexpr T& operator[](size_t axis) { return this->*kAxes[axis]; }
    constexpr const T& operator[](size_t axis) const { return this->*kAxes[axis]; }
    T* data() { return &X; }
    const T* data() const { return &X; }

    constexpr vector3d operator-() const { return {-X, -Y, -Z}; }
    constexpr vector3d operator+(const vector3d& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
    constexpr vector3d operator-(const vector3d& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
    constexpr vector3d operator*(const vector3d& o) const { return {X * o.X, Y * o.Y, Z * o.Z}; }
    constexpr vector3d operator/(const vector3d& o) const { return {X / o.X, Y / o.Y, Z / o.Z}; }
    constexpr vector3d operator*(T s) const { return {X * s, Y * s, Z * s}; }
    constexpr vector3d operator/(T s) const { return {X / s, Y / s, Z / s}; }
    friend constexpr vector3d operator*(T s, const vector3d& v) { return v * s; }
    constexpr vector3d& operator+=(const vector3d& o) { return *this = *this + o; }
    constexpr vector3d& operator-=(const vector3d& o) { return *this = *this - o; }
    constexpr vector3d& operator*=(const vector3d& o) { return *this = *this * o; }
    constexpr vector3d& operator/=(const vector3d& o) { return *this = *this / o; }
    constexpr vector3d& operator*=(T s) { return *this = *this * s; }
    constexpr vector3d& operator/=(T s) { return *this = *this / s; }
    // Compares exactly; use nearlyEqual for computed floats.
    constexpr bool operator==(const vector3d&) const = default;

    constexpr T dot(const vector3d& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
    constexpr vector3d cross(const vector3d& o) const
    {
        // X cross Y gives Z: (1, 0, 0) and (0, 1, 0) yield (0, 0, 1). Swapping the operands flips
        // the sign, and parallel vectors give zero, so the order decides which way a normal faces.
        return {Y * o.Z - Z * o.Y, Z * o.X - X * o.Z, X * o.Y - Y * o.X};
    }

    constexpr T getLengthSquared() const { return dot(*this); }
    // For int the root is truncated: (1, 1, 1) has length 1.
    T getLength() const { return static_cast<T>(std::sqrt(getLengthSquared())); }
    // Needs no root, so it is the cheaper choice for comparing distances and is usable in constant
    // expressions.
    constexpr T getDistanceSquared(const vector3d& o) const { return (*this - o).getLengthSquared(); }
    T getDistance(const vector3d& o) const { return (*this - o).getLength(); }

    /// Scales to unit length; the zero vector stays as it is.
    vector3d& normalize()
    {
        const T lengthSquared = getLengthSquared();
        // (2, 3, 6) has squared length 49 and is scaled by 1/7.
        return lengthSquared == 0 ? *this : *this *= 1 / std::sqrt(lengthSquared);
    }
    [[nodiscard]] vector3d getNormalized() const { return vector3d(*this).normalize(); }

private:
    // The order of the entries defines which component each index means; being static, the table
    // adds nothing to the size of a vector.
    static constexpr T vector3d::*kAxes[] = {&vector3d::X, &vector3d::Y, &vector3d::Z};
};

template <class T>
constexpr vector3d<T> componentMin(const vector3d<T>& a, const vector3d<T>& b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::min(a.Z, b.Z)};
}

template <class T>
constexpr vector3d<T> componentMax(const vector3d<T>& a, const vector3d<T>& b)
{
    return {std::max(a.X, b.X), std::max(a.Y, b.Y), std::max(a.Z, b.Z)};
}

constexpr bool nearlyEqual(const vector3d<float>& a, const vector3d<float>& b, float tolerance = kEpsilon)
{
    // A difference on one axis beyond the tolerance is enough to fail.
    return nearlyEqual(a.X, b.X, tolerance) && nearlyEqual(a.Y, b.Y, tolerance) && nearlyEqual(a.Z, b.Z, tolerance);
}

using vector3df = vector3d<float>;
using vector3di = vector3d<int>;

}  // namespace ombrel::core
