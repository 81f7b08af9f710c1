/*
 * Gives the sphere, box and compound shapes their world bounds and inverse inertia, and carries
 * rays between world and shape coordinates. RayTestLocal wraps the virtual RayTest, so a shape
 * only has to answer in its own frame. A compound has no formulas of its own and asks its
 * children.
 */
#include "Race/Physics/World/PhysicsShape.h"

std::optional<RayHit> PhysicsShape::RayTestLocal(const vector3df& origin, const vector3df& direction,
                                                 const Pose& pose) const
{
    // A rigid pose keeps lengths, so the hit's distance holds in both frames and only point and
    // normal are turned back.
    std::optional<RayHit> hit = RayTest(pose.ToLocal(origin), pose.rotation.inverseRotate(direction));
    if (hit)
    {
        hit->point = pose.ToWorld(hit->point);
        hit->normal = pose.rotation.transformDirection(hit->normal);
    }
    return hit;
}

aabbox3df SphereShape::ComputeBounds(const Pose& pose)
{
    return Widened(aabbox3df(pose.position), radius + kShapeMargin);
}

vector3df SphereShape::ComputeInverseInertia(float inverseMass) const
{
    return vector3df(2.5f * inverseMass / (radius * radius));
}

aabbox3df BoxShape::ComputeBounds(const Pose& pose)
{
    aabbox3df bounds;
    for (const vector3df& corner : aabbox3df(-halfExtents, halfExtents).getCorners())
        bounds.addInternalPoint(pose.ToWorld(corner));
    return Widened(bounds, kShapeMargin);
}

vector3df BoxShape::ComputeInverseInertia(float inverseMass) const
{
    const vector3df squares = halfExtents * halfExtents;
    // A solid box has m/3 * (y² + z²) about x, in half extents. Halves of 1, 2, 3 and inverse mass
    // 1 give 3 / 13 for x.
    return vector3df(3.0f * inverseMass) /
           vector3df(squares.Y + squares.Z, squares.X + squares.Z, squares.X + squares.Y);
}

aabbox3df CompoundShape::ComputeBounds(const Pose& pose)
{
    return UniteChildren(pose);
}

vector3df CompoundShape::ComputeInverseInertia(float inverseMass) const
{
    // The identity pose yields bounds in the compound's own frame; they include the children's
    // margins.
    return children.empty() ? vector3df()
                            : BoxShape(UniteChildren({}).getSize() / 2.0f).ComputeInverseInertia(inverseMass);
}

aabbox3df CompoundShape::UniteChildren(const Pose& pose) const
{
    aabbox3df bounds;
    for (const Child& child : children)
        bounds.addInternalBox(child.shape->ComputeBounds(pose.ToWorld(child.pose)));
    return bounds;
}
