/*
 * Finds the triangle that holds a parameter and mixes the clips at its corners by barycentric
 * weights. The projected controller searches one flat chart, while the directional one tries the
 * octant charts that face the direction. If no triangle is hit, both fall back to mixNearestEdge,
 * which walks the boundary and relies on the subclass's findNearestOnEdge for the geometry. The
 * triangles, corners and boundary edges are shared read-only data of the blend space.
 */
#include "ombrel/collada/animation/parametric/CParametricController2D.h"

#include "ombrel/collada/animation/parametric/SimplexSearch.h"

namespace ombrel::collada
{
namespace
{

using core::vector3df;

constexpr uint32_t kOctantCount = 8;

/// The plane of one octant's chart.
struct SOctant
{
    // Chart 5 has bits 0 and 2 set, so its normal points along (-1, 1, -1). The normal's X and Y
    // are never zero, so the tangent can't vanish, and it is perpendicular to the normal by
    // construction.
    explicit SOctant(uint32_t chart)
        : normal(vector3df(chart & 1 ? -1.0f : 1.0f, chart & 2 ? -1.0f : 1.0f, chart & 4 ? -1.0f : 1.0f).normalize()),
          tangent(vector3df(normal.Y, -normal.X, 0.0f).normalize()), bitangent(normal.cross(tangent))
    {
    }

    vector3df normal;
    vector3df tangent;
    vector3df bitangent;
};

// The result's simplex is null for an empty chart or a miss, so callers must test it before they
// use the coordinates.
simplex::SHit<SBlendChart::STriangle, 3> locateInChart(const SBlendChart& chart, const std::array<float, 2>& point)
{
    if (chart.isEmpty())
        return {};
    return simplex::locate(chart, chart.triangles.begin(), chart.triangleIndices, point);
}

}  // namespace

CParametricController2D::CParametricController2D(const SSource& source)
    : CParametricControllerBase(source), m_space(*source.record.space.as<STriangulatedBlendSpace>())
{
}

// A triangle stores indices into the shared corner table; corner is the local number, 0 to 2.
const vector3df& CParametricController2D::getCorner(int32_t triangle, uint32_t corner) const
{
    return m_space.corners[m_space.triangles[triangle].corners[corner]];
}

SParametricResult CParametricController2D::mixTriangle(int32_t triangle, const std::array<float, 3>& coordinates,
                                                       const vector3df& projected) const
{
    return simplex::mix(m_space.getMixTables(), m_space.triangles[triangle], coordinates, projected);
}

SParametricResult CParametricController2D::mixNearestEdge(const vector3df& point) const
{
    const SEdge* nearestEdge = nullptr;
    SEdgePoint nearest;
    for (const SEdge& edge : m_space.boundary)
    {
        const SEdgePoint candidate = findNearestOnEdge(point, getCorner(edge.triangle, edge.corners[0]),
                                                       getCorner(edge.triangle, edge.corners[1]));
        // Distances are compared with each other and nothing else, so a subclass may return a
        // squared or even a negative measure. On a tie the earlier edge stays.
        if (!nearestEdge || candidate.distance < nearest.distance)
        {
            nearestEdge = &edge;
            nearest = candidate;
        }
    }
    if (!nearestEdge)
        return {};

    // The edge's corners are local numbers within its triangle, and the corner off the edge keeps
    // weight 0. For corners 2 and 0 with t = 0.25 the coordinates are 0.25, 0 and 0.75.
    std::array<float, 3> coordinates{};
    coordinates[nearestEdge->corners[0]] = 1.0f - nearest.t;
    coordinates[nearestEdge->corners[1]] = nearest.t;
    return mixTriangle(nearestEdge->triangle, coordinates, nearest.point);
}

CParametricController2D::Point CProjectedParametricController2D::toBlendSpace(const vector3df& parameter) const
{
    return {parameter.dot(m_space.axes->first), parameter.dot(m_space.axes->second)};
}

// Undoes toBlendSpace for points in the plane, provided that the two axes are perpendicular unit
// vectors.
vector3df CProjectedParametricController2D::fromBlendSpace(const Point& point) const
{
    return m_space.axes->first * point[0] + m_space.axes->second * point[1];
}

SParametricResult CProjectedParametricController2D::computeWeights(const vector3df& parameter) const
{
    if (const SBlendChart* chart = m_space.charts.at(0))
    {
        if (const auto hit = locateInChart(*chart, toBlendSpace(parameter)); hit.simplex)
            return mixTriangle(hit.simplex->triangle, hit.coordinates, parameter);
    }
    // The parameter is first brought into the plane, so that its height above it doesn't count in
    // the distances to the edges.
    return mixNearestEdge(project(parameter));
}

CParametricController2D::SEdgePoint CProjectedParametricController2D::findNearestOnEdge(const vector3df& point,
                                                                                        const vector3df& from,
                                                                                        const vector3df& to) const
{
    const float along = (point - from).dot(to - from) / from.getDistanceSquared(to);
    // Clamps to the edge: 1.4 becomes 1 and -0.2 becomes 0. The comparison is also false for NaN,
    // so an edge of zero length yields its first corner.
    const float t = along > 0.0f ? std::min(along, 1.0f) : 0.0f;
    const vector3df nearest = from * (1.0f - t) + to * t;
    return {nearest, t, point.getDistanceSquared(nearest)};
}

CParametricController2D::Point CDirectionalParametricController2D::toBlendSpace(const vector3df& direction,
                                                                                uint32_t chart)
{
    const SOctant octant(chart);
    // Scales the direction until it meets the chart's plane, so its length cancels out. The dot
    // product must be positive, which computeWeights checks first; the normal itself lands at (0,
    // 0).
    const vector3df offset = direction / direction.dot(octant.normal) - octant.normal;
    return {offset.dot(octant.tangent), offset.dot(octant.bitangent)};
}

vector3df CDirectionalParametricController2D::fromBlendSpace(const Point& point, uint32_t chart)
{
    const SOctant octant(chart);
    return normalizeDirection(octant.normal + octant.tangent * point[0] + octant.bitangent * point[1]);
}

vector3df CDirectionalParametricController2D::normalizeDirection(const vector3df& direction)
{
    return direction.getLengthSquared() > 0.0f ? direction.getNormalized() : vector3df(1.0f, 0.0f, 0.0f);
}

SParametricResult CDirectionalParametricController2D::computeWeights(const vector3df& direction) const
{
    for (uint32_t chart = 0; chart < std::min(m_space.charts.size(), kOctantCount); ++chart)
    {
        // A direction at or beyond a right angle to the normal has no image on this chart: the
        // division would fail or mirror it to the opposite side. The zero vector is skipped for
        // all charts and reaches the fallback as the X axis.
        if (!(direction.dot(SOctant(chart).normal) > 0.0f))
            continue;
        // The chart serves just to find the triangle. Its flat coordinates aren't the weights,
        // because projection stretches the corners by different amounts, so intersectTriangle
        // computes them from the corners in space.
        if (const auto hit = locateInChart(m_space.charts[chart], toBlendSpace(direction, chart)); hit.simplex)
            return mixTriangle(hit.simplex->triangle, intersectTriangle(hit.simplex->triangle, direction), direction);
    }
    return mixNearestEdge(normalizeDirection(direction));
}

std::array<float, 3> CDirectionalParametricController2D::intersectTriangle(int32_t triangle,
                                                                           const vector3df& direction) const
{
    // Each corner weighs as much as the volume that the ray spans with the other two.
    const auto volume = [&](uint32_t a, uint32_t b) {
        return direction.dot(getCorner(triangle, a).cross(getCorner(triangle, b)));
    };
    // The cyclic order gives the three volumes the same sign for a ray through the triangle, and
    // the division cancels that sign and the direction's length. With the X, Y and Z axes as
    // corners, direction (1, 1, 2) gives 0.25, 0.25 and 0.5.
    const vector3df volumes(volume(1, 2), volume(2, 0), volume(0, 1));
    const float total = volumes.X + volumes.Y + volumes.Z;
    return {volumes.X / total, volumes.Y / total, volumes.Z / total};
}

CParametricController2D::SEdgePoint CDirectionalParametricController2D::findNearestOnEdge(const vector3df& point,
                                                                                          const vector3df& from,
                                                                                          const vector3df& to) const
{
    // The direction's shadow on the plane of the arc is proportional to `from * fromShare + to * toShare`.
    const float cosine = from.dot(to);
    // Both shares lack the same positive divisor, 1 - cosine * cosine, which cancels in t. This
    // holds for unit corners. With the X and Y axes as corners, a point along (3, 1, 5) gives
    // shares in the ratio 3 to 1 and t = 0.25.
    const float fromShare = point.dot(from) - cosine * point.dot(to);
    const float toShare = point.dot(to) - cosine * point.dot(from);
    const float nearerCorner = point.dot(to) > point.dot(from) ? 1.0f : 0.0f;
    // Unless both shares are positive, the shadow falls outside the arc and the nearer corner
    // takes the full weight.
    const float t = fromShare > 0.0f && toShare > 0.0f ? toShare / (fromShare + toShare) : nearerCorner;
    const vector3df nearest = normalizeDirection(from * (1.0f - t) + to * t);
    // For unit vectors the dot product shrinks as the angle grows, so its negative serves as the
    // distance.
    return {nearest, t, -point.dot(nearest)};
}

}  // namespace ombrel::collada
