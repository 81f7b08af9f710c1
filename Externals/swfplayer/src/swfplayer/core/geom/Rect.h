#pragma once

#include "swfplayer/core/geom/Point.h"

#include <cfloat>
#include <cmath>
#include <span>

namespace swfplayer
{

class Stream;

/// In pixels.
struct Rect
{
    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;

    /// Holds nothing, and becomes the first point that it is expanded to.
    static constexpr Rect empty() { return {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX}; }

    static Rect around(std::span<const Point> points);

    bool isEmpty() const { return xMin > xMax || yMin > yMax; }
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }

    /// Edges count as inside.
    bool contains(Point point) const
    {
        return point.x >= xMin && point.x <= xMax && point.y >= yMin && point.y <= yMax;
    }

    /// Whether they overlap or share an edge.
    bool touches(const Rect& other) const
    {
        return xMax >= other.xMin && other.xMax >= xMin && yMax >= other.yMin && other.yMax >= yMin;
    }

    void unite(const Rect& other);

    /// A coordinate that is NaN is ignored, as by `std::fmin`, which would not be inlined.
    void expandTo(Point point)
    {
        const auto least = [](float bound, float value) { return value < bound || std::isnan(bound) ? value : bound; };
        const auto most = [](float bound, float value) { return value > bound || std::isnan(bound) ? value : bound; };
        xMin = least(xMin, point.x);
        xMax = most(xMax, point.x);
        yMin = least(yMin, point.y);
        yMax = most(yMax, point.y);
    }

    /// Reads a RECT record.
    void read(Stream& in);
    void setLerp(const Rect& a, const Rect& b, float t);

    bool operator==(const Rect&) const = default;
};

}  // namespace swfplayer
