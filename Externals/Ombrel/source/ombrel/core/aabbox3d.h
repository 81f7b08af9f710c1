#pragma once

#include "ombrel/core/vector3d.h"

#include <array>
#include <limits>

namespace ombrel::core
{

/// An axis-aligned box. The default is the empty box, which the first point or box added replaces.
template <class T>
struct aabbox3d
{
    vector3d<T> Min{std::numeric_limits<T>::max()};
    vector3d<T> Max{std::numeric_limits<T>::lowest()};

    constexpr aabbox3d() = default;
    constexpr aabbox3d(const vector3d<T>& min, const vector3d<T>& max) : Min(min), Max(max) {}
    constexpr explicit aabbox3d(const vector3d<T>& point) : Min(point), Max(point) {}

    /// True when the box holds no point at all; a single point or a flat box is not empty.
    constexpr bool isEmpty() const { return Min.X > Max.X || Min.Y > Max.Y || Min.Z > Max.Z; }

    constexpr vector3d<T> getCenter() const { return (Min + Max) / T(2); }
    /// The full edge lengths.
    constexpr vector3d<T> getSize() const { return Max - Min; }

    /// Bits 0, 1 and 2 of the index choose the maximum of X, Y and Z.
    constexpr vector3d<T> getCorner(unsigned index) const
    {
        return {index & 1 ? Max.X : Min.X, index & 2 ? Max.Y : Min.Y, index & 4 ? Max.Z : Min.Z};
    }

    constexpr std::array<vector3d<T>, 8> getCorners() const
    {
        std::array<vector3d<T>, 8> corners;
        for (unsigned i = 0; i < corners.size(); ++i)
            corners[i] = getCorner(i);
        return corners;
    }

    constexpr void addInternalPoint(const vector3d<T>& point)
    {
        Min = componentMin(Min, point);
        Max = componentMax(Max, point);
    }

    /// Grows to contain `other`; the empty box adds nothing.
    constexpr void addInternalBox(const aabbox3d& other)
    {
        if (other == aabbox3d())
            return;
        addInternalPoint(other.Max);
        addInternalPoint(other.Min);
    }

    /// In all three tests the surface counts as inside.
    constexpr bool contains(const vector3d<T>& p) const
    {
        return p.X >= Min.X && p.X <= Max.X && p.Y >= Min.Y && p.Y <= Max.Y && p.Z >= Min.Z && p.Z <= Max.Z;
    }
    constexpr bool contains(const aabbox3d& o) const { return contains(o.Min) && contains(o.Max); }
    constexpr bool intersects(const aabbox3d& o) const
    {
        return Min.X <= o.Max.X && Max.X >= o.Min.X && Min.Y <= o.Max.Y && Max.Y >= o.Min.Y && Min.Z <= o.Max.Z &&
               Max.Z >= o.Min.Z;
    }

    /// The point of the box that is nearest to `point`.
    constexpr vector3d<T> getClosestPoint(const vector3d<T>& point) const
    {
        return componentMin(componentMax(point, Min), Max);
    }

    constexpr bool operator==(const aabbox3d&) const = default;
};

using aabbox3df = aabbox3d<float>;

}  // namespace ombrel::core
