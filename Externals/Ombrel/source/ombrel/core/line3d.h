#pragma once

#include "ombrel/core/vector3d.h"

#include <algorithm>

namespace ombrel::core
{

/// A line segment in space.
template <class T>
struct line3d
{
    vector3d<T> Start{0, 0, 0};
    vector3d<T> End{1, 1, 1};

    constexpr line3d() = default;
    constexpr line3d(const vector3d<T>& start, const vector3d<T>& end) : Start(start), End(end) {}

    constexpr vector3d<T> getVector() const { return End - Start; }
    T getLength() const { return getVector().getLength(); }

    /// `Start` at t = 0, `End` at t = 1.
    constexpr vector3d<T> getPoint(T t) const { return Start + getVector() * t; }

    /// The point of the segment that is nearest to `point`.
    constexpr vector3d<T> getClosestPoint(const vector3d<T>& point) const
    {
        const T lengthSquared = getVector().getLengthSquared();
        if (lengthSquared == 0)
            return Start;
        return getPoint(std::clamp<T>((point - Start).dot(getVector()) / lengthSquared, 0, 1));
    }

    constexpr bool operator==(const line3d&) const = default;
};

using line3df = line3d<float>;
using line3di = line3d<int>;

}  // namespace ombrel::core
