#pragma once

#include "ombrel/core/vector3d.h"

#include <optional>

namespace ombrel::core
{

/// The points p with Normal . p + D = 0. The default is the ground plane through the origin.
template <class T>
struct plane3d
{
    vector3d<T> Normal{0, 1, 0};
    T D = -T(0);

    constexpr plane3d() = default;
    constexpr plane3d(const vector3d<T>& normal, T d) : Normal(normal), D(d) {}

    static constexpr plane3d fromPointAndNormal(const vector3d<T>& point, const vector3d<T>& normal)
    {
        return {normal, -normal.dot(point)};
    }

    /// The normal faces the side from which a, b, c run counter-clockwise; it is zero when they lie on one line.
    static plane3d fromPoints(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c)
    {
        return fromPointAndNormal(a, (b - a).cross(c - a).normalize());
    }

    /// Positive on the normal's side, in lengths of the normal.
    constexpr T getDistance(const vector3d<T>& point) const { return Normal.dot(point) + D; }

    /// Scales the equation so that the normal has unit length.
    plane3d& normalize()
    {
        const T length = Normal.getLength();
        if (length != 0)
            *this = {Normal / length, D / length};
        return *this;
    }

    /// Where the endless line through `point` meets the plane; nothing when it runs parallel.
    constexpr std::optional<vector3d<T>> intersectLine(const vector3d<T>& point, const vector3d<T>& direction) const
    {
        const T approach = Normal.dot(direction);
        if (approach == 0)
            return std::nullopt;
        return point - direction * (getDistance(point) / approach);
    }

    constexpr bool operator==(const plane3d&) const = default;
};

using plane3df = plane3d<float>;

}  // namespace ombrel::core
