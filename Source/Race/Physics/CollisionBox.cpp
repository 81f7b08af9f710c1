/*
 * Holds a car's oriented box and derives its axes, bounds, outline, radius and wheel points from
 * the stored pose and extents. The setters store a value and mark it in a dirty mask; Update()
 * rebuilds what depends on the marked values, then clears the mask. The axes come first there,
 * because the corner offsets are built from them.
 */
#include "Race/Physics/CollisionBox.h"

matrix4f RotationFromAngles(const vector3df& angles)
{
    const vector3df s(std::sin(angles.X), std::sin(angles.Y), std::sin(angles.Z));
    const vector3df c(std::cos(angles.X), std::cos(angles.Y), std::cos(angles.Z));
    // With x and z at 0, a yaw of 90 degrees turns forward from +z to +x and side from +x to -z.
    return matrix4f::fromAxes({c.Y * c.Z, c.Y * s.Z, -s.Y},
                              {s.X * s.Y * c.Z - c.X * s.Z, c.X * c.Z + s.X * s.Y * s.Z, s.X * c.Y},
                              {c.X * s.Y * c.Z + s.X * s.Z, c.X * s.Y * s.Z - s.X * c.Z, c.X * c.Y});
}

void CollisionBox::SetExtents(const Extents& extents)
{
    m_extents = extents;
    m_dirty |= kExtentsDirty;
}

void CollisionBox::SetWheelExtents(const Extents& extents)
{
    m_wheelExtents = extents;
    m_dirty |= kWheelExtentsDirty;
}

void CollisionBox::SetPosition(const vector3df& position)
{
    m_position = position;
    m_dirty |= kPositionDirty;
}

void CollisionBox::SetAngles(const vector3df& angles)
{
    m_angles = angles;
    m_dirty |= kAnglesDirty;
}

void CollisionBox::Update()
{
    if (m_dirty & kAnglesDirty)
    {
        const matrix4f rotation = RotationFromAngles(m_angles);
        m_sideAxis = rotation.getAxis(0);
        m_upAxis = rotation.getAxis(1);
        m_forwardAxis = rotation.getAxis(2);
    }
    if (m_dirty & (kExtentsDirty | kPositionDirty | kAnglesDirty))
    {
        // The bounds start as the single point of the position and grow by each corner's foot and
        // by its top along the tilted up axis.
        m_bounds = aabbox3df(m_position);
        for (int corner = 0; corner < kWheelCount; ++corner)
        {
            const vector3df offset = GetCornerOffset(m_extents, corner);
            m_bounds.addInternalPoint(m_position + offset);
            m_bounds.addInternalPoint(m_position + offset + m_upAxis * m_extents.height);
            m_outline[corner] = m_position + Horizontal(offset);
        }
    }
    if (m_dirty & (kWheelExtentsDirty | kPositionDirty | kAnglesDirty))
    {
        // This puts the points back on the box's own plane, so a move discards ground heights that
        // a probe has written.
        for (int corner = 0; corner < kWheelCount; ++corner)
            wheelPoints[corner] = m_position + GetCornerOffset(m_wheelExtents, corner);
    }
    if (m_dirty & kExtentsDirty)
    {
        const Extents& e = m_extents;
        // Reaches the farthest top corner: a side of 1, a height of 2 and a front of 2 give 3.
        m_radius = vector3df(std::max(e.sidePos, e.sideNeg), e.height, std::max(e.front, e.rear)).getLength();
    }
    m_dirty = 0;
}

void CollisionBox::CopyTo(CollisionBox& target, bool refresh) const
{
    target = *this;
    // Has the copy's next Update() derive everything again from the copied inputs.
    target.m_dirty = kAllDirty;
    if (refresh)
        target.Update();
}

Corner CollisionBox::FindNearestCorner(const vector3df& point) const
{
    const auto distance = [&point](const vector3df& corner) { return corner.getDistanceSquared(point); };
    return static_cast<Corner>(std::ranges::min_element(m_outline, {}, distance) - m_outline.begin());
}

vector3df CollisionBox::GetCornerOffset(const Extents& extents, int corner) const
{
    const float along = corner == FrontLeft || corner == FrontRight ? extents.front : -extents.rear;
    const float across = corner == FrontLeft || corner == RearLeft ? extents.sidePos : -extents.sideNeg;
    return m_forwardAxis * along + m_sideAxis * across;
}
