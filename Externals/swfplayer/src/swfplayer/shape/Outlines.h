#pragma once

#include "swfplayer/core/geom/Point.h"

#include <cstdint>
#include <span>
#include <vector>

/// The geometry of flattened paths, in twips. Left and right are as seen on the screen, where y points down.
namespace swfplayer
{

struct Polyline
{
    std::vector<Point> points;
    bool isFilledOnLeft = false;
};

/// A strip along an outline that fades from the outline's colour to nothing.
struct Fringe
{
    std::vector<Point> vertices;
    std::vector<uint8_t> alpha;  ///< 1 on the outline, 0 outside
    std::vector<uint32_t> indices;
};

/// The ray runs from the point towards +x. A segment includes its lower end only, so a joint counts once.
bool rayCrossesSegment(Point point, Point from, Point to);

/// Joins the pieces of one fill end to end, and gives the closed contours, each without its closing point.
/// Pieces that stay open make one more contour together.
std::vector<Polyline> joinIntoContours(std::vector<Polyline> pieces);

/// Whether, by the odd rule, the area just left of one of the contours is filled.
bool probeFilledOnLeft(const Polyline& contour, std::span<const Polyline> contours);

/// The outline of a stroke, with bevelled corners and square ends. A closed line has two. They are filled on their
/// right, by the non-zero rule.
std::vector<Polyline> widenLine(std::span<const Point> line, float width);

/// On the side that is not filled.
Fringe buildFringe(const Polyline& contour, float width);

}  // namespace swfplayer
