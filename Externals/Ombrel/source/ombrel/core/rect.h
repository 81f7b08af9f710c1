/*
 * Stores two corners and derives width, height, area and centre from them. No constructor sorts
 * the corners, so swapped ones give negative sides, which isEmpty reports as empty. Clipping and
 * growing change the corners in place through componentMin and componentMax, while the + and -
 * operators return a moved copy.
 */
#pragma once

#include "ombrel/core/dimension2d.h"
#include "ombrel/core/vector2d.h"

namespace ombrel::core
{

/// An axis-aligned rectangle with Y growing downwards.
template <class T>
struct rect
{
    vector2d<T> UpperLeft;
    vector2d<T> LowerRight;

    constexpr rect() = default;
    constexpr rect(T left, T top, T right, T bottom) : UpperLeft(left, top), LowerRight(right, bottom) {}
    constexpr rect(const vector2d<T>& upperLeft, const vector2d<T>& lowerRight)
        : UpperLeft(upperLeft), LowerRight(lowerRight)
    {
    }
    constexpr rect(const vector2d<T>& upperLeft, const dimension2d<T>& size)
        : UpperLeft(upperLeft), LowerRight(upperLeft.X + size.Width, upperLeft.Y + size.Height)
    {
    }
    template <class U>
    constexpr explicit rect(const rect<U>& o) : UpperLeft(o.UpperLeft), LowerRight(o.LowerRight)
    {
    }

    constexpr T getWidth() const { return LowerRight.X - UpperLeft.X; }
    constexpr T getHeight() const { return LowerRight.Y - UpperLeft.Y; }
    constexpr dimension2d<T> getSize() const { return {getWidth(), getHeight()}; }
    // Two negative sides give a positive product, so use isEmpty rather than the sign of this to
    // detect an empty rectangle.
    constexpr T getArea() const { return getWidth() * getHeight(); }
    // Integer division drops the half: corners (0, 0) and (5, 3) give (2, 1).
    constexpr vector2d<T> getCenter() const { return (UpperLeft + LowerRight) / T(2); }

    /// True when the rectangle covers no area.
    constexpr bool isEmpty() const { return getWidth() <= 0 || getHeight() <= 0; }

    /// The border counts as inside.
    constexpr bool contains(const vector2d<T>& p) const
    {
        // With int, a rectangle from (0, 0) to (10, 10) contains 11 by 11 points although its
        // width is 10.
        return p.X >= UpperLeft.X && p.X <= LowerRight.X && p.Y >= UpperLeft.Y && p.Y <= LowerRight.Y;
    }

    /// Rectangles that only touch do not intersect.
    constexpr bool intersects(const rect& o) const
    {
        return LowerRight.X > o.UpperLeft.X && UpperLeft.X < o.LowerRight.X && LowerRight.Y > o.UpperLeft.Y &&
               UpperLeft.Y < o.LowerRight.Y;
    }

    /// Shrinks to the part inside `bounds`; without one, the upper-left corner collapses onto the lower-right.
    constexpr void clipTo(const rect& bounds)
    {
        LowerRight = componentMin(LowerRight, bounds.LowerRight);
        // Runs second because it needs the clipped lower-right corner as its cap: 0..10 clipped to
        // 20..30 becomes 10..10 on that axis.
        UpperLeft = componentMin(componentMax(UpperLeft, bounds.UpperLeft), LowerRight);
    }

    constexpr void addInternalPoint(const vector2d<T>& p)
    {
        // Growing a default rectangle keeps the origin inside; to enclose only given points, start
        // with both corners on the first point.
        UpperLeft = componentMin(UpperLeft, p);
        LowerRight = componentMax(LowerRight, p);
    }

    constexpr rect operator+(const vector2d<T>& offset) const { return {UpperLeft + offset, LowerRight + offset}; }
    constexpr rect operator-(const vector2d<T>& offset) const { return {UpperLeft - offset, LowerRight - offset}; }
    constexpr rect& operator+=(const vector2d<T>& offset) { return *this = *this + offset; }
    constexpr rect& operator-=(const vector2d<T>& offset) { return *this = *this - offset; }
    constexpr bool operator==(const rect&) const = default;
};

using rectf = rect<float>;
using recti = rect<int>;

}  // namespace ombrel::core
