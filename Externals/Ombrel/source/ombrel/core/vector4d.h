/*
 * Provides a four-component value type with the same arithmetic as the smaller vectors. W is an
 * ordinary component here: it takes part in sums, products, dot, length and comparison, and no
 * method divides by it. A vector3d enters through the constructor that takes a separate W and
 * comes back out through xyz. Compound operators and normalize change the object, while
 * getNormalized works on a copy.
 */
#pragma once

#include "ombrel/core/vector3d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ombrel::core
{

/// Four consecutive components. Products and quotients of two vectors are taken per component.
template <class T>
struct vector4d
{
    T X = 0;
    T Y = 0;
    T Z = 0;
    T W = 0;

    constexpr vector4d() = default;
    constexpr vector4d(T x, T y, T z, T w) : X(x), Y(y), Z(z), W(w) {}
    constexpr explicit vector4d(T all) : X(all), Y(all), Z(all), W(all) {}
    // Not explicit, so a braced pair of vector3d and number converts where a vector4d is expected.
    constexpr vector4d(const vector3d<T>& v, T w) : X(v.X), Y(v.Y), Z(v.Z), W(w) {}
    template <class U>
    constexpr explicit vector4d(const vector4d<U>& o)
        : X(static_cast<T>(o.X)), Y(static_cast<T>(o.Y)), Z(static_cast<T>(o.Z)), W(static_cast<T>(o.W))
    {
    }

    // Valid for 0 to 3, with 3 selecting W; other values read past the table.
    constexpr T& operator[](size_t axis) { return this->*kAxes[axis]; }
    constexpr const T& operator[](size_t axis) const { return this->*kAxes[axis]; }
    // Points at X, for code that reads the four components as consecutive values. It stays valid
    // only as long as the vector itself.
    T* data() { return &X; }
    const T* data() const { return &X; }

    constexpr vector4d operator-() const { return {-X, -Y, -Z, -W}; }
    constexpr vector4d operator+(const vector4d& o) const { return {X + o.X, Y + o.Y, Z + o.Z, W + o.W}; }
    constexpr vector4d operator-(const vector4d& o) const { return {X - o.X, Y - o.Y, Z - o.Z, W - o.W}; }
    constexpr vector4d operator*(const vector4d& o) const { return {X * o.X, Y * o.Y, Z * o.Z, W * o.W}; }
    constexpr vector4d operator/(const vector4d& o) const { return {X / o.X, Y / o.Y, Z / o.Z, W / o.W}; }
    constexpr vector4d operator*(T s) const { return {X * s, Y * s, Z * s, W * s}; }
    // A zero divisor is not caught: floats give infinity or NaN, while for int the behaviour is
    // undefined.
    constexpr vector4d operator/(T s) const { return {X / s, Y / s, Z / s, W / s}; }
    friend constexpr vector4d operator*(T s, const vector4d& v) { return v * s; }
    constexpr vector4d& operator+=(const vector4d& o) { return *this = *this + o; }
    constexpr vector4d& operator-=(const vector4d& o) { return *this = *this - o; }
    constexpr vector4d& operator*=(const vector4d& o) { return *this = *this * o; }
    constexpr vector4d& operator/=(const vector4d& o) { return *this = *this / o; }
    constexpr vector4d& operator*=(T s) { return *this = *this * s; }
    constexpr vector4d& operator/=(T s) { return *this = *this / s; }
    constexpr bool operator==(const vector4d&) const = default;

    constexpr T dot(const vector4d& o) const { return X * o.X + Y * o.Y + Z * o.Z + W * o.W; }
    // Drops W without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
    constexpr vector3d<T> xyz() const { return {X, Y, Z}; }

    constexpr T getLengthSquared() const { return dot(*this); }
    // Includes W, so (1, 1, 1, 1) has length 2 and can differ from the length of xyz().
    T getLength() const { return static_cast<T>(std::sqrt(getLengthSquared())); }
    constexpr T getDistanceSquared(const vector4d& o) const { return (*this - o).getLengthSquared(); }
    T getDistance(const vector4d& o) const { return (*this - o).getLength(); }

    /// Scales to unit length; the zero vector stays as it is.
    vector4d& normalize()
    {
        const T lengthSquared = getLengthSquared();
        // Scales W along with the rest: (1, 1, 1, 1) becomes (0.5, 0.5, 0.5, 0.5).
        return lengthSquared == 0 ? *this : *this *= 1 / std::sqrt(lengthSquared);
    }
    [[nodiscard]] vector4d getNormalized() const { return vector4d(*this).normalize(); }

private:
    // Must list the members in the order of their declaration, or indexing and data() would
    // disagree.
    static constexpr T vector4d::*kAxes[] = {&vector4d::X, &vector4d::Y, &vector4d::Z, &vector4d::W};
};

template <class T>
constexpr vector4d<T> componentMin(const vector4d<T>& a, const vector4d<T>& b)
{
    // Each component is chosen on its own, so the result may equal neither input: (1, 5, 0, 0) and
    // (2, 3, 0, 0) give (1, 3, 0, 0).
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::min(a.Z, b.Z), std::min(a.W, b.W)};
}

template <class T>
constexpr vector4d<T> componentMax(const vector4d<T>& a, const vector4d<T>& b)
{
    return {std::max(a.X, b.X), std::max(a.Y, b.Y), std::max(a.Z, b.Z), std::max(a.W, b.W)};
}

constexpr bool nearlyEqual(const vector4d<float>& a, const vector4d<float>& b, float tolerance = kEpsilon)
{
    // All four must agree within the tolerance, so vectors with equal xyz but different W fail.
    return nearlyEqual(a.X, b.X, tolerance) && nearlyEqual(a.Y, b.Y, tolerance) && nearlyEqual(a.Z, b.Z, tolerance) &&
           nearlyEqual(a.W, b.W, tolerance);
}

using vector4df = vector4d<float>;
using vector4di = vector4d<int>;

}  // namespace ombrel::core
