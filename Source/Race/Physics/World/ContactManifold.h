#pragma once

#include "Race/RaceMath.h"

#include <array>
#include <span>

class PhysicsBody;

struct ContactPoint
{
    vector3df normal;    ///< In the world, from body 1 towards body 0.
    float depth = 0.0f;  ///< Positive when the two overlap, margins included.
    vector3df local0;    ///< This and the next: on each body, in its own frame.
    vector3df local1;
    std::array<float, 2> accumulators{};  ///< A solver's; they last as long as the point does.
};

/// Up to four points at which two bodies touch, kept from step to step.
class ContactManifold
{
public:
    static constexpr size_t kMaxPoints = 4;

    ContactManifold(PhysicsBody& body0, PhysicsBody& body1) : m_body0(body0), m_body1(body1) {}

    PhysicsBody& GetBody0() const { return m_body0; }
    PhysicsBody& GetBody1() const { return m_body1; }
    std::span<const ContactPoint> GetPoints() const { return {m_points.data(), m_count}; }
    std::span<ContactPoint> GetPoints() { return {m_points.data(), m_count}; }

    /// The normal points from B to A, and the points are in the world. A is body 0's unless `swap` is set.
    void AddContact(const vector3df& normal, float depth, const vector3df& pointA, const vector3df& pointB, bool swap);
    /// Follows the bodies' moves, and drops the points that have come apart.
    void Refresh();

private:
    void AddPoint(const ContactPoint& point);
    size_t ChooseReplaced(const ContactPoint& point) const;

    PhysicsBody& m_body0;
    PhysicsBody& m_body1;
    std::array<ContactPoint, kMaxPoints> m_points;
    size_t m_count = 0;
    size_t m_countAtRefresh = 0;
};
