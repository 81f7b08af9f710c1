#pragma once

#include "swfplayer/core/geom/Point.h"

#include <cfloat>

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

    bool isEmpty() const { return xMin > xMax || yMin > yMax; }
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }

    /// Edges count as inside.
    bool contains(Point point) const { return point.x >= xMin && point.x <= xMax && point.y >= yMin && point.y <= yMax; }

    /// A coordinate that is NaN is ignored.
    void expandTo(Point point);

    /// Reads a RECT record.
    void read(Stream& in);
    void setLerp(const Rect& a, const Rect& b, float t);

    bool operator==(const Rect&) const = default;
};

}
