#pragma once

#include "swfplayer/core/geom/Point.h"

#include <vector>

namespace swfplayer
{

/// A quadratic curve from the end of the edge before it, in twips. A straight one has its control point on its anchor.
struct Edge
{
    Edge() = default;

    /// A coordinate that is not finite becomes 0.
    Edge(Point controlPoint, Point anchorPoint);
    explicit Edge(Point anchorPoint) : Edge(anchorPoint, anchorPoint) {}

    bool isStraight() const { return control == anchor; }

    Point control;
    Point anchor;
};

/// Connected edges with the same styles, in twips. Styles count from 1; 0 and -1 stand for none.
struct Path
{
    int leftFill = 0;
    int rightFill = 0;
    int line = 0;
    Point start = {};
    std::vector<Edge> edges = {};
    bool isNewShape = false;  ///< this path and those after it are drawn above those before

    /// Whether a ray from the point towards +x crosses the edges an odd number of times.
    bool contains(Point point) const;

    /// The start, and then points that stray from the edges by less than the tolerance.
    std::vector<Point> flatten(float tolerance) const;
};

}  // namespace swfplayer
