#include "swfplayer/shape/Path.h"

#include "swfplayer/shape/Outlines.h"

#include <algorithm>

namespace swfplayer
{
namespace
{

/// Bounds the work for a tolerance that floats cannot meet.
constexpr int kMaxCurveSplits = 10;

int countCurveCrossings(Point point, Point from, const Edge& edge)
{
    const Point control = edge.control;
    const Point to = edge.anchor;
    const auto [top, bottom] = std::minmax({from.y, control.y, to.y});
    if (bottom < point.y || top > point.y || std::max({from.x, control.x, to.x}) < point.x)
        return 0;

    // The curve is a t^2 + b t + from. This form of the roots stays exact when a is nearly 0.
    const Point a = from + to - control * 2.0f;
    const Point b = (control - from) * 2.0f;
    const float c = from.y - point.y;
    const float discriminant = b.y * b.y - 4.0f * a.y * c;
    if (discriminant < 0.0f)
        return 0;
    const float q = -0.5f * (b.y + std::copysign(std::sqrt(discriminant), b.y));

    const auto crossesAt = [&](float t) { return t >= 0.0f && t < 1.0f && (a.x * t + b.x) * t + from.x > point.x; };
    return (a.y != 0.0f && crossesAt(q / a.y)) + (q != 0.0f && crossesAt(c / q));
}

Point midpoint(Point a, Point b)
{
    return (a + b) / 2.0f;
}

void flattenCurve(std::vector<Point>& points, Point control, Point anchor, float tolerance, int splitsLeft)
{
    const Point from = points.back();
    const Point onChord = midpoint(from, anchor);
    const Point onCurve = midpoint(control, onChord);
    if (splitsLeft == 0 || tolerance > std::abs(onChord.x - onCurve.x) + std::abs(onChord.y - onCurve.y))
    {
        points.push_back(anchor);
        return;
    }
    flattenCurve(points, midpoint(from, control), onCurve, tolerance, splitsLeft - 1);
    flattenCurve(points, midpoint(control, anchor), anchor, tolerance, splitsLeft - 1);
}

}  // namespace

Edge::Edge(Point controlPoint, Point anchorPoint)
    : control{finiteOrZero(controlPoint.x), finiteOrZero(controlPoint.y)}, anchor{finiteOrZero(anchorPoint.x),
                                                                                  finiteOrZero(anchorPoint.y)}
{
}

bool Path::contains(Point point) const
{
    int crossings = 0;
    Point from = start;
    for (const Edge& edge : edges)
    {
        crossings +=
            edge.isStraight() ? rayCrossesSegment(point, from, edge.anchor) : countCurveCrossings(point, from, edge);
        from = edge.anchor;
    }
    return crossings % 2 != 0;
}

std::vector<Point> Path::flatten(float tolerance) const
{
    std::vector<Point> points = {start};
    for (const Edge& edge : edges)
        flattenCurve(points, edge.control, edge.anchor, tolerance, edge.isStraight() ? 0 : kMaxCurveSplits);
    return points;
}

}  // namespace swfplayer
