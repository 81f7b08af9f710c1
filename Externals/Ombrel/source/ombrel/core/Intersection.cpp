#include "ombrel/core/Intersection.h"

#include <algorithm>

namespace ombrel::core
{

bool ClipSegmentToBox(const aabbox3df& box, const line3df& segment, float& enter, float& exit)
{
    enter = 0.0f;
    exit = 1.0f;
    for (size_t axis = 0; axis < 3; ++axis)
    {
        const float from = segment.Start[axis];
        const float to = segment.End[axis];
        const float low = box.Min[axis];
        const float high = box.Max[axis];
        if (std::min(from, to) > high || std::max(from, to) < low)
            return false;

        if (from < low || from > high)
            enter = std::max(enter, ((from < low ? low : high) - from) / (to - from));
        if (to < low || to > high)
            exit = std::min(exit, ((to < low ? low : high) - from) / (to - from));
        if (exit < enter)
            return false;
    }
    return true;
}

std::optional<vector3df> intersectLineWithTriangle(const triangle3df& triangle, const vector3df& point,
                                                   const vector3df& direction)
{
    const std::optional<vector3df> hit = triangle.getPlane().intersectLine(point, direction);
    return hit && triangle.contains(*hit) ? hit : std::nullopt;
}

std::optional<vector3df> intersectsTriangle(const triangle3df& triangle, const line3df& segment,
                                            float maxDistanceSquared, const aabbox3df& box)
{
    if (!box.intersects(triangle.getBoundingBox()))
        return std::nullopt;
    const auto hit = intersectLineWithTriangle(triangle, segment.Start, segment.getVector().getNormalized());
    const bool inReach = hit && hit->getDistanceSquared(segment.Start) < maxDistanceSquared &&
                         hit->getDistanceSquared(segment.End) < maxDistanceSquared;
    return inReach ? hit : std::nullopt;
}

aabbox3df transformBoxCorners(const matrix4f& matrix, const aabbox3df& box)
{
    aabbox3df result(matrix.transformPoint(box.Min));
    result.addInternalPoint(matrix.transformPoint(box.Max));
    return result;
}

}  // namespace ombrel::core
