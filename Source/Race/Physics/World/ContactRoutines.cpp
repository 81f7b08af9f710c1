#include "Race/Physics/World/ContactRoutines.h"

#include "Race/Physics/World/ContactManifold.h"
#include "Race/Physics/World/PhysicsBody.h"
#include "Race/Physics/World/TriangleMeshShape.h"

namespace
{

constexpr float kCoincident = 0.0001f;  ///< Points this close give no direction.

/// A body's shape, or a piece of it, where it now is.
struct Placed
{
    PhysicsShape& shape;
    Pose pose;
    aabbox3df bounds;

    ShapeType GetType() const { return shape.GetType(); }
    template <class Shape>
    const Shape& As() const
    {
        return static_cast<const Shape&>(shape);
    }
};

/// Where a shape's surface, margin included, is nearest to a sphere.
struct Touch
{
    vector3df normal;  ///< Towards the sphere.
    float depth = 0.0f;
    vector3df point;
};

// In these three, `reach` is the sphere's radius with its margin.

std::optional<Touch> CollideSphereSphere(const vector3df& centre, float reach, const Placed& sphere)
{
    const float otherReach = sphere.As<SphereShape>().radius + kShapeMargin;
    const vector3df offset = centre - sphere.pose.position;
    const float distance = offset.getLength();
    if (distance > reach + otherReach)
        return std::nullopt;
    const vector3df normal = distance > kCoincident ? offset / distance : kWorldUp;
    return Touch{normal, reach + otherReach - distance, sphere.pose.position + normal * otherReach};
}

std::optional<Touch> CollideSphereBox(const vector3df& centre, float reach, const Placed& box)
{
    const vector3df& half = box.As<BoxShape>().halfExtents;
    const vector3df closest = box.pose.ToWorld(aabbox3df(-half, half).getClosestPoint(box.pose.ToLocal(centre)));
    const float distance = centre.getDistance(closest);
    const float limit = reach + kShapeMargin;
    if (distance > limit)
        return std::nullopt;
    const bool inside = distance <= kCoincident;
    const vector3df normal = (inside ? Horizontal(centre - box.pose.position) : centre - closest).getNormalized();
    return Touch{normal, inside ? 2.0f * limit : limit - distance, closest + normal * kShapeMargin};
}

/// Tests only the plane: the mesh's tree has already found the triangle to be near.
std::optional<Touch> CollideSphereTriangle(const vector3df& centre, float reach, const Placed& triangle)
{
    const triangle3df& vertices = triangle.As<TriangleShape>().vertices;
    const vector3df normal = vertices.getNormal().getNormalized();
    const float height = normal.dot(centre - vertices.A);
    if (height <= 0.0f || height > reach + kShapeMargin)
        return std::nullopt;
    return Touch{normal, reach + kShapeMargin - height, centre + normal * (kShapeMargin - height)};
}

bool CollideSphere(const Placed& sphere, const Placed& other, ContactManifold& manifold, bool swap)
{
    const auto routine = other.GetType() == ShapeType::Sphere ? CollideSphereSphere
                         : other.GetType() == ShapeType::Box  ? CollideSphereBox
                                                              : CollideSphereTriangle;
    const vector3df& centre = sphere.pose.position;
    const float reach = sphere.As<SphereShape>().radius + kShapeMargin;
    const std::optional<Touch> touch = routine(centre, reach, other);
    if (touch)
        manifold.AddContact(touch->normal, touch->depth, centre - touch->normal * reach, touch->point, swap);
    return touch.has_value();
}

/// `a` is of body 0 unless `swap` is set.
bool Collide(const Placed& a, const Placed& b, ContactManifold& manifold, bool swap);

bool CollideMesh(const Placed& placed, const Placed& other, ContactManifold& manifold, bool swap)
{
    if (other.GetType() == ShapeType::TriangleMesh)
        return false;
    const auto& mesh = placed.As<TriangleMeshShape>();
    bool touched = false;
    const auto collideLeaf = [&](const BoundsTreeNode& leaf) {
        TriangleShape triangle(mesh.GetTriangle(leaf.payload, placed.pose));
        touched |= Collide({triangle, {}, leaf.box}, other, manifold, swap);
    };
    mesh.GetTree().Walk([&other](const aabbox3df& box) { return box.intersects(other.bounds); }, collideLeaf);
    return touched;
}

bool CollideCompound(const Placed& compound, const Placed& other, ContactManifold& manifold, bool swap)
{
    bool touched = false;
    for (const CompoundShape::Child& child : compound.As<CompoundShape>().children)
    {
        const Pose pose = compound.pose.ToWorld(child.pose);
        const aabbox3df bounds = child.shape->ComputeBounds(pose);
        if (bounds.intersects(other.bounds))
            touched |= Collide({*child.shape, pose, bounds}, other, manifold, swap);
    }
    return touched;
}

bool Collide(const Placed& a, const Placed& b, ContactManifold& manifold, bool swap)
{
    struct Routine
    {
        ShapeType first;
        bool (*collide)(const Placed&, const Placed&, ContactManifold&, bool);
    };
    // The first row that either shape matches takes the pair.
    constexpr Routine kRoutines[] = {
        {ShapeType::TriangleMesh, CollideMesh},
        {ShapeType::Compound, CollideCompound},
        {ShapeType::Sphere, CollideSphere},
    };
    for (const Routine& routine : kRoutines)
    {
        if (a.GetType() == routine.first)
            return routine.collide(a, b, manifold, swap);
        if (b.GetType() == routine.first)
            return routine.collide(b, a, manifold, !swap);
    }
    return false;
}

}  // namespace

bool GenerateContacts(ContactManifold& manifold)
{
    const auto place = [](const PhysicsBody& body) {
        return Placed{*body.GetShape(), body.GetPose(), body.GetBounds()};
    };
    return Collide(place(manifold.GetBody0()), place(manifold.GetBody1()), manifold, false);
}
