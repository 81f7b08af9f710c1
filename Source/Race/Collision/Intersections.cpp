/*
 * Stateless geometry helpers for the collision code: rays against boxes and triangles, bounds of
 * segments, and triangles moved by a matrix. A miss is an empty optional, so a distance of 0 stays
 * a valid hit.
 */
#include "Race/Collision/Intersections.h"

#include "ombrel/core/Intersection.h"

namespace
{

constexpr float kParallel = 0.00001f;

}  // namespace

bool SegmentMeetsBox(const line3df& segment, const aabbox3df& box)
{
    float tEnter = 0.0f;
    float tExit = 0.0f;
    return ClipSegmentToBox(box, segment, tEnter, tExit);
}

aabbox3df BoundsOf(const line3df& segment)
{
    return {componentMin(segment.Start, segment.End), componentMax(segment.Start, segment.End)};
}

// Narrows the ray to the stretch between each pair of faces and misses once nothing is left. Entry
// starts at 0, so a box behind the ray fails.
std::optional<float> RayIntersectsBox(const vector3df& origin, const vector3df& direction, const aabbox3df& box)
{
    float entry = 0.0f;
    float exit = kNoHitDistance;
    const auto passesSlab = [&](float from, float along, float low, float high) {
        // Dividing by so small a component would be useless, so the origin itself has to lie
        // between the faces.
        if (std::abs(along) < kParallel)
            return from >= low && from <= high;
        const float toLow = (low - from) / along;
        const float toHigh = (high - from) / along;
        // A negative direction meets the high face first. From Y 10 going -1, a box from 0 to 2
        // gives 10 and 8: entry 8, exit 10.
        entry = std::max(entry, std::min(toLow, toHigh));
        exit = std::min(exit, std::max(toLow, toHigh));
        return entry <= exit;
    };
    // Most rays are vertical, and for them the other two axes need no division.
    if (passesSlab(origin.X, direction.X, box.Min.X, box.Max.X) &&
        passesSlab(origin.Z, direction.Z, box.Min.Z, box.Max.Z) &&
        passesSlab(origin.Y, direction.Y, box.Min.Y, box.Max.Y))
        return entry;
    return std::nullopt;
}

std::optional<float> RayIntersectsTriangle(const vector3df& origin, const vector3df& direction,
                                           const triangle3df& triangle, float epsilon)
{
    const vector3df edge1 = triangle.B - triangle.A;
    const vector3df edge2 = triangle.C - triangle.A;
    const vector3df p = direction.cross(edge2);
    const float determinant = edge1.dot(p);
    if (std::abs(determinant) <= epsilon)
        return std::nullopt;

    const float inverse = 1.0f / determinant;
    const vector3df offset = origin - triangle.A;
    // u and v are the weights of B and C at the hit; outside 0 to 1, or with a sum above 1, it
    // misses the triangle.
    const float u = inverse * offset.dot(p);
    if (u < 0.0f || u > 1.0f)
        return std::nullopt;
    const vector3df q = offset.cross(edge1);
    const float v = inverse * direction.dot(q);
    if (v < 0.0f || u + v > 1.0f)
        return std::nullopt;
    const float distance = inverse * edge2.dot(q);
    return distance >= 0.0f ? std::optional(distance) : std::nullopt;
}

triangle3df Transformed(const triangle3df& triangle, const matrix4f& transform)
{
    return {transform.transformPoint(triangle.A), transform.transformPoint(triangle.B),
            transform.transformPoint(triangle.C)};
}
