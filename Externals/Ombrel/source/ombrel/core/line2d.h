/*
 * Stores a segment as its two end points and derives direction and length from them on each call.
 */
#pragma once

#include "ombrel/core/vector2d.h"

namespace ombrel::core
{

/// A line segment in the plane.
template <class T>
struct line2d
{
    vector2d<T> Start{0, 0};
    vector2d<T> End{1, 1};

    constexpr line2d() = default;
    constexpr line2d(const vector2d<T>& start, const vector2d<T>& end) : Start(start), End(end) {}

    constexpr vector2d<T> getVector() const { return End - Start; }
    // For int the root loses its fraction: the default segment gives 1, not 1.41.
    T getLength() const { return getVector().getLength(); }
    constexpr bool operator==(const line2d&) const = default;
};

using line2df = line2d<float>;
using line2di = line2d<int>;

}  // namespace ombrel::core
