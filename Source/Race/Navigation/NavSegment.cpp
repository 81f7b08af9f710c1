/*
 * Derives a curve's slope, bend and turn radius from its four control points, once, on
 * construction.
 */
#include "Race/Navigation/NavSegment.h"

#include "Race/Navigation/GroundPlane.h"
#include "ombrel/core/Math.h"

#include <algorithm>
#include <cmath>

using ombrel::core::vector2df;

namespace
{

constexpr float kRadiusMargin = 0.95f;

}  // namespace

NavSegment::NavSegment(const BezierSegment& points) : controlPoints(points)
{
    const auto& [p0, p1, p2, p3] = points;

    slope = std::clamp((p3 - 3.0f * p2 + 3.0f * p1 - p0).getNormalized().Y, -1.0f, 1.0f);
    slopeCosine = std::cos(std::asin(slope));

    const vector2df backwards = OnGround(p0 - p1).getNormalized();
    const vector2df onwards = OnGround(p3 - p2).getNormalized();
    const float opening = std::atan2(onwards.cross(backwards), backwards.dot(onwards));
    // The opening between the two arms is pi on a straight, so the bend is what is missing from
    // pi.
    bend = (opening < 0.0f ? -1.0f : 1.0f) * (ombrel::core::kPi - std::abs(opening));

    const float turn = std::acos(std::clamp(-backwards.dot(onwards), -1.0f, 1.0f));
    // A straight would divide by zero. Ends 20 m apart with a 60 degree turn give 20 / 2 / 0.5 =
    // 20 m, and 19 m after the margin.
    turnRadius = turn == 0.0f ? kStraightRadius : kRadiusMargin * p0.getDistance(p3) / 2.0f / std::sin(turn / 2.0f);
}
