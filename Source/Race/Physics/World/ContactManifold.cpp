/*
 * Keeps the contact points of a pair of bodies from step to step, so that a solver's accumulators
 * last as long as the contact. A new point comes in through AddContact, which sorts out which body
 * is which, and then renews a near neighbour, fills a free place or pushes out one of the four.
 * Refresh measures the stored points again from their local positions at the bodies' present
 * poses.
 */
#include "Race/Physics/World/ContactManifold.h"

#include "Race/Physics/World/PhysicsBody.h"

namespace
{

// Compared with the squared distances on both bodies added up: a shift of 0.06 on each gives
// 0.0072 and is still the same point.
constexpr float kSamePointSquared = 0.01f;
constexpr float kMaxSeparation = 0.001f;
constexpr float kMaxDriftSquared = 0.001f;

/// Grows with the area of the quadrangle, in whichever order its corners stand.
float Spread(const std::array<ContactPoint, ContactManifold::kMaxPoints>& points)
{
    const auto crossed = [&points](size_t a, size_t b, size_t c, size_t d) {
        return (points[a].local0 - points[b].local0).cross(points[c].local0 - points[d].local0).getLengthSquared();
    };
    return std::max({crossed(0, 1, 2, 3), crossed(0, 2, 1, 3), crossed(0, 3, 1, 2)});
}

}  // namespace

void ContactManifold::AddContact(const vector3df& normal, float depth, const vector3df& pointA, const vector3df& pointB,
                                 bool swap)
{
    // With `swap` set, A lies on body 1, so the normal is turned round to keep pointing towards
    // body 0.
    AddPoint({.normal = swap ? -normal : normal,
              .depth = depth,
              .local0 = m_body0.GetPose().ToLocal(swap ? pointB : pointA),
              .local1 = m_body1.GetPose().ToLocal(swap ? pointA : pointB)});
}

void ContactManifold::AddPoint(const ContactPoint& point)
{
    const auto distance = [&point](const ContactPoint& other) {
        return other.local0.getDistanceSquared(point.local0) + other.local1.getDistanceSquared(point.local1);
    };
    const std::span<ContactPoint> points = GetPoints();
    const auto nearest = std::ranges::min_element(points, {}, distance);

    if (nearest != points.end() && distance(*nearest) < kSamePointSquared)
        *nearest = {point.normal, point.depth, point.local0, point.local1, nearest->accumulators};
    else if (m_count < kMaxPoints)
        m_points[m_count++] = point;
    else
        m_points[ChooseReplaced(point)] = point;
}

/// The deepest point stays; of the others, the one goes whose loss leaves the largest area.
size_t ContactManifold::ChooseReplaced(const ContactPoint& point) const
{
    const ContactPoint& deepest = *std::ranges::max_element(m_points, {}, &ContactPoint::depth);
    size_t chosen = 0;
    // Below any spread, so that a place is chosen even when every trial is in line and has no
    // area.
    float widest = -1.0f;
    for (size_t index = 0; index < kMaxPoints; ++index)
    {
        if (&m_points[index] == &deepest && deepest.depth > point.depth)
            continue;
        auto trial = m_points;
        trial[index] = point;
        if (const float spread = Spread(trial); spread > widest)
        {
            widest = spread;
            chosen = index;
        }
    }
    return chosen;
}

void ContactManifold::Refresh()
{
    m_countAtRefresh = m_count;
    for (size_t index = 0; index < m_count;)
    {
        ContactPoint& point = m_points[index];
        const vector3df gap = m_body1.GetPose().ToWorld(point.local1) - m_body0.GetPose().ToWorld(point.local0);
        point.depth = gap.dot(point.normal);
        // The last point fills the hole and the index stays, so that the moved point is tested
        // too.
        if (point.depth < -kMaxSeparation || (gap - point.normal * point.depth).getLengthSquared() > kMaxDriftSquared)
            point = m_points[--m_count];
        else
            ++index;
    }
}
