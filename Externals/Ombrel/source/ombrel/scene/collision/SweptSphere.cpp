/*
 * Moves a unit sphere through a set of triangles and lets it slide along what it meets. In each
 * round `slideUnitSphere` takes the earliest contact that `sweep` finds, stops short of it by the
 * clearance and turns the rest of the move along the touched surface. `sweep` tries the triangle's
 * face first and falls back to its corners and edges. Times are fractions of the current velocity,
 * from 0 to 1.
 */
#include "ombrel/scene/collision/SweptSphere.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ombrel::scene
{
namespace
{

using core::vector3df;

constexpr int kMaxSlides = 6;

struct SContact
{
    float time = 1.0f;  ///< the fraction of the velocity
    vector3df point;
};

/// The smallest root of a t^2 + b t + c between 0 and `limit`.
std::optional<float> getLowestRoot(float a, float b, float c, float limit)
{
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f || a == 0.0f)
        return std::nullopt;
    const float first = (-b - std::sqrt(discriminant)) / (2.0f * a);
    const float second = (-b + std::sqrt(discriminant)) / (2.0f * a);
    // `a` is negative for edges, which swaps the two roots, hence the sorting: a = -1, b = 3, c =
    // -2 gives `first` 2 and `second` 1.
    for (const float root : {std::min(first, second), std::max(first, second)})
        if (root > 0.0f && root < limit)
            return root;
    return std::nullopt;
}

std::optional<SContact> sweepVertex(const vector3df& start, const vector3df& velocity, const vector3df& vertex,
                                    float limit)
{
    const vector3df offset = start - vertex;
    // Solves for the centre being at distance 1 from the vertex. Starting 3 away and moving 4
    // straight at it gives 0.5, when the centre has covered 2.
    const auto time = getLowestRoot(velocity.getLengthSquared(), 2.0f * velocity.dot(offset),
                                    offset.getLengthSquared() - 1.0f, limit);
    return time ? std::optional(SContact{*time, vertex}) : std::nullopt;
}

std::optional<SContact> sweepEdge(const vector3df& start, const vector3df& velocity, const vector3df& from,
                                  const vector3df& to, float limit)
{
    const vector3df edge = to - from;
    const vector3df offset = from - start;
    const float lengthSquared = edge.getLengthSquared();
    const float alongVelocity = edge.dot(velocity);
    const float alongOffset = edge.dot(offset);
    // Finds when the centre is at distance 1 from the endless line through the edge. An edge of no
    // length makes the first coefficient 0, so no root comes back and the division below is not
    // reached.
    const auto time =
        getLowestRoot(core::square(alongVelocity) - lengthSquared * velocity.getLengthSquared(),
                      2.0f * (lengthSquared * velocity.dot(offset) - alongVelocity * alongOffset),
                      lengthSquared * (1.0f - offset.getLengthSquared()) + core::square(alongOffset), limit);
    if (!time)
        return std::nullopt;
    const float place = (alongVelocity * *time - alongOffset) / lengthSquared;
    return place >= 0.0f && place <= 1.0f ? std::optional(SContact{*time, from + edge * place}) : std::nullopt;
}

std::optional<SContact> sweepBorder(const vector3df& start, const vector3df& velocity,
                                    const core::triangle3df& triangle)
{
    const vector3df corners[] = {triangle.A, triangle.B, triangle.C};
    std::optional<SContact> first;
    for (size_t i = 0; i < 3; ++i)
    {
        if (const auto contact = sweepVertex(start, velocity, corners[i], first ? first->time : 1.0f))
            first = contact;
        if (const auto contact =
                sweepEdge(start, velocity, corners[i], corners[(i + 1) % 3], first ? first->time : 1.0f))
            first = contact;
    }
    return first;
}

std::optional<SContact> sweep(const vector3df& start, const vector3df& velocity, const core::triangle3df& triangle)
{
    const core::plane3df plane = triangle.getPlane();
    const float approach = plane.Normal.dot(velocity);
    const float distance = plane.getDistance(start);
    if (approach > 0.0f)
        return std::nullopt;
    if (core::nearlyZero(approach))
        return std::abs(distance) < 1.0f ? sweepBorder(start, velocity, triangle) : std::nullopt;

    // The times when the centre is 1 in front of the plane and 1 behind it. At distance 3 with
    // approach -4 they are 0.5 and 1.
    const float touches = (1.0f - distance) / approach;
    const float leaves = (-1.0f - distance) / approach;
    if (touches > 1.0f || leaves < 0.0f)
        return std::nullopt;
    const float time = std::max(touches, 0.0f);
    const vector3df point = start - plane.Normal + velocity * time;
    return triangle.contains(point) ? SContact{time, point} : sweepBorder(start, velocity, triangle);
}

}  // namespace

const core::triangle3df* slideUnitSphere(vector3df& position, vector3df velocity,
                                         std::span<const core::triangle3df> triangles, float clearance)
{
    const core::triangle3df* touched = nullptr;
    for (int slide = 0; slide < kMaxSlides; ++slide)
    {
        std::optional<SContact> first;
        for (const core::triangle3df& triangle : triangles)
            if (const auto contact = sweep(position, velocity, triangle);
                contact && (!first || contact->time < first->time))
            {
                first = contact;
                touched = &triangle;
            }

        const vector3df destination = position + velocity;
        if (!first)
        {
            position = destination;
            break;
        }
        // With a distance of 5 and a clearance of 0.1 the sphere moves 4.9. The contact point
        // shifts back by the same amount, so the normal between the two stays the same.
        if (const float distance = first->time * velocity.getLength(); distance >= clearance)
        {
            position += velocity.getNormalized() * (distance - clearance);
            first->point -= velocity.getNormalized() * clearance;
        }

        const auto slope = core::plane3df::fromPointAndNormal(first->point, (position - first->point).getNormalized());
        // Projects the destination onto the plane that touches the sphere at the contact, which
        // removes the part going into it. A sphere at 0, 1, 0 on a floor at height 0, heading for
        // 2, -1, 0, goes on with 2, 0, 0.
        velocity = destination - slope.Normal * slope.getDistance(destination) - first->point;
        if (velocity.getLength() < clearance)
            break;
    }
    return touched;
}

}  // namespace ombrel::scene
