#pragma once

#include "ombrel/core/aabbox3d.h"
#include "ombrel/core/plane3d.h"

#include <optional>

namespace ombrel::core
{

template <class T>
struct triangle3d
{
    vector3d<T> A;
    vector3d<T> B;
    vector3d<T> C;

    constexpr triangle3d() = default;
    constexpr triangle3d(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c) : A(a), B(b), C(c) {}

    /// (B - A) x (C - A): not normalised, its length is twice the area.
    constexpr vector3d<T> getNormal() const { return (B - A).cross(C - A); }
    plane3d<T> getPlane() const { return plane3d<T>::fromPoints(A, B, C); }
    T getArea() const { return getNormal().getLength() / 2; }
    constexpr vector3d<T> getCenter() const { return (A + B + C) / T(3); }

    constexpr aabbox3d<T> getBoundingBox() const
    {
        return {componentMin(A, componentMin(B, C)), componentMax(A, componentMax(B, C))};
    }

    /// True when `point`, projected along the normal, falls inside the triangle or on its border.
    constexpr bool contains(const vector3d<T>& point) const
    {
        const vector3d<T> normal = getNormal();
        return (B - A).cross(point - A).dot(normal) >= 0 && (C - B).cross(point - B).dot(normal) >= 0 &&
               (A - C).cross(point - C).dot(normal) >= 0;
    }

    /// Where the endless line meets the triangle's plane; nothing when it runs parallel.
    std::optional<vector3d<T>> intersectPlaneWithLine(const vector3d<T>& point, const vector3d<T>& direction) const
    {
        const vector3d<T> normal = getNormal().normalize();
        const T approach = normal.dot(direction);
        if (std::abs(approach) <= kEpsilon)
            return std::nullopt;
        return point + direction * (normal.dot(A - point) / approach);
    }

    std::optional<vector3d<T>> intersectWithLine(const vector3d<T>& point, const vector3d<T>& direction) const
    {
        const auto hit = intersectPlaneWithLine(point, direction);
        return hit && contains(*hit) ? hit : std::nullopt;
    }

    /// The ends count as part of the segment.
    std::optional<vector3d<T>> intersectWithSegment(const vector3d<T>& start, const vector3d<T>& end) const
    {
        const auto hit = intersectWithLine(start, end - start);
        const T lengthSquared = start.getDistanceSquared(end);
        const bool between =
            hit && hit->getDistanceSquared(start) <= lengthSquared && hit->getDistanceSquared(end) <= lengthSquared;
        return between ? hit : std::nullopt;
    }

    constexpr bool operator==(const triangle3d&) const = default;
};

using triangle3df = triangle3d<float>;

}  // namespace ombrel::core
