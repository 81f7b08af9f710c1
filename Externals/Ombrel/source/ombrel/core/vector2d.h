/*
 * Provides a two-component value type whose operators return new vectors and whose compound forms
 * assign that result back. Length, distance and normalisation all build on dot, and indexed access
 * goes through a table of member pointers. Arithmetic stays in T, so integer vectors truncate
 * quotients and can overflow in products. The free functions add per-component minimum, maximum
 * and comparison with a tolerance.
 */
#pragma once

#include "ombrel/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ombrel::core
{

/// Two consecutive components. Products and quotients of two vectors are taken per component.
template <class T>
struct vector2d
{
    T X = 0;
    T Y = 0;

    constexpr vector2d() = default;
    constexpr vector2d(T x, T y) : X(x), Y(y) {}
    // Explicit, so a lone number does not silently become a vector: v + 1 does not compile, while
    // v * 2 uses the scalar overload.
    constexpr explicit vector2d(T all) : X(all), Y(all) {}
    // Float to int drops the fraction towards zero, so 2.9 becomes 2 and -2.9 becomes -2.
    template <class U>
    constexpr explicit vector2d(const vector2d<U>& o) : X(static_cast<T>(o.X)), Y(static_cast<T>(o.Y))
    {
    }

    // The axis must be 0 or 1; it is not checked.
    constexpr T& operator[](size_t axis) { return this->*kAxes[axis]; }
    constexpr const T& operator[](size_t axis) const { return this->*kAxes[axis]; }
    T* data() { return &X; }
    const T* data() const { return &X; }

    constexpr vector2d operator-() const { return {-X, -Y}; }
    constexpr vector2d operator+(const vector2d& o) const { return {X + o.X, Y + o.Y}; }
    constexpr vector2d operator-(const vector2d& o) const { return {X - o.X, Y - o.Y}; }
    constexpr vector2d operator*(const vector2d& o) const { return {X * o.X, Y * o.Y}; }
    constexpr vector2d operator/(const vector2d& o) const { return {X / o.X, Y / o.Y}; }
    constexpr vector2d operator*(T s) const { return {X * s, Y * s}; }
    constexpr vector2d operator/(T s) const { return {X / s, Y / s}; }
    friend constexpr vector2d operator*(T s, const vector2d& v) { return v * s; }
    constexpr vector2d& operator+=(const vector2d& o) { return *this = *this + o; }
    constexpr vector2d& operator-=(const vector2d& o) { return *this = *this - o; }
    constexpr vector2d& operator*=(const vector2d& o) { return *this = *this * o; }
    // The quotient is complete before the assignment, so v /= v still divides Y by the old Y.
    constexpr vector2d& operator/=(const vector2d& o) { return *this = *this / o; }
    constexpr vector2d& operator*=(T s) { return *this = *this * s; }
    constexpr vector2d& operator/=(T s) { return *this = *this / s; }
    constexpr bool operator==(const vector2d&) const = default;

    constexpr T dot(const vector2d& o) const { return X * o.X + Y * o.Y; }
    /// The z component of the 3D cross product: positive when `o` lies counter-clockwise of this vector.
    constexpr T cross(const vector2d& o) const { return X * o.Y - Y * o.X; }

    // For int, a single component of 46341 already overflows when squared.
    constexpr T getLengthSquared() const { return dot(*this); }
    T getLength() const { return static_cast<T>(std::sqrt(getLengthSquared())); }
    constexpr T getDistanceSquared(const vector2d& o) const { return (*this - o).getLengthSquared(); }
    T getDistance(const vector2d& o) const { return (*this - o).getLength(); }

    /// Scales to unit length; the zero vector stays as it is.
    vector2d& normalize()
    {
        const T lengthSquared = getLengthSquared();
        // (3, 4) has squared length 25, is scaled by 0.2 and becomes (0.6, 0.8). The test keeps a
        // zero vector from dividing by zero.
        return lengthSquared == 0 ? *this : *this *= 1 / std::sqrt(lengthSquared);
    }
    [[nodiscard]] vector2d getNormalized() const { return vector2d(*this).normalize(); }

private:
    static constexpr T vector2d::*kAxes[] = {&vector2d::X, &vector2d::Y};
};

template <class T>
constexpr vector2d<T> componentMin(const vector2d<T>& a, const vector2d<T>& b)
{
    // std::min returns its first argument when neither is less, so a NaN in a stays and one in b
    // is ignored.
    return {std::min(a.X, b.X), std::min(a.Y, b.Y)};
}

template <class T>
constexpr vector2d<T> componentMax(const vector2d<T>& a, const vector2d<T>& b)
{
    return {std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

constexpr bool nearlyEqual(const vector2d<float>& a, const vector2d<float>& b, float tolerance = kEpsilon)
{
    // Each axis is tested alone, so the vectors may lie further apart than the tolerance along a
    // diagonal.
    return nearlyEqual(a.X, b.X, tolerance) && nearlyEqual(a.Y, b.Y, tolerance);
}

using vector2df = vector2d<float>;
using vector2di = vector2d<int>;

}  // namespace ombrel::core
