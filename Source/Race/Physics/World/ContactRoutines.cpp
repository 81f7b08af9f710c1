/*
 * Finds where two bodies touch, starting from a table lookup on their two shape types. The pair
 * routine found there either hands two simple shapes to a primitive routine, or takes a compound
 * or mesh apart and looks up a primitive routine for each piece in a second table. The points
 * reach the manifold through AddContact. Primitive routines may get the bodies in either order, so
 * a swap flag travels with each call to tell the manifold whose point is whose.
 */
#include "Race/Physics/World/ContactRoutines.h"

#include "Race/Physics/World/ContactManifold.h"
#include "Race/Physics/World/PhysicsBody.h"
#include "Race/Physics/World/TriangleMeshShape.h"

#include <array>

namespace
{

constexpr float kCoincident = 0.0001f;  ///< Points this close give no direction.
// A shape type used as an index must have a value below this, or a lookup would land in another
// row or past the table's end.
constexpr int kShapeTypeCount = 10;
constexpr size_t kTableSize = kShapeTypeCount * kShapeTypeCount;

// The first type picks the row, so the order matters: values 2 and 3 give entry 23, but 3 and 2
// give 32.
constexpr size_t TableIndex(ShapeType a, ShapeType b)
{
    return static_cast<size_t>(a) * kShapeTypeCount + static_cast<size_t>(b);
}

/// Adds the contacts of two primitive shapes at their poses. `a` belongs to body 0, or is part of it, unless `swap` is
/// set. Triangles are in the world already and stand at the identity pose.
using PrimitiveRoutine = bool (*)(const PhysicsShape& a, const Pose& poseA, const PhysicsShape& b, const Pose& poseB,
                                  ContactManifold& manifold, bool swap);

// The cast is unchecked: the caller must know the type from GetType() or from the table entry that
// led to it.
template <class Shape>
const Shape& As(const PhysicsShape& shape)
{
    return static_cast<const Shape&>(shape);
}

// Each reach is a radius plus the margin. With reaches of 0.5 and centres 0.8 apart the depth is
// 0.2; at a distance of exactly 1.0 the depth is 0 and still counts as a contact.
bool CollideSphereSphere(const PhysicsShape& a, const Pose& poseA, const PhysicsShape& b, const Pose& poseB,
                         ContactManifold& manifold, bool swap)
{
    const float reachA = As<SphereShape>(a).radius + kShapeMargin;
    const float reachB = As<SphereShape>(b).radius + kShapeMargin;
    const vector3df offset = poseA.position - poseB.position;
    const float distance = offset.getLength();
    if (distance > reachA + reachB)
        return false;
    // Centres that coincide give no direction, so up is taken instead of dividing by almost
    // nothing.
    const vector3df normal = distance > kCoincident ? offset / distance : kWorldUp;
    manifold.AddContact(normal, reachA + reachB - distance, poseA.position - normal * reachA,
                        poseB.position + normal * reachB, swap);
    return true;
}

// The box's closest point is found in the box's own frame, where its sides follow the axes, and is
// then brought back to the world. The box is not enlarged by its margin; the margin is added along
// the normal instead, so `limit` is the distance at which contact begins.
bool CollideSphereBox(const PhysicsShape& a, const Pose& poseA, const PhysicsShape& b, const Pose& poseB,
                      ContactManifold& manifold, bool swap)
{
    const vector3df& centre = poseA.position;
    const float reach = As<SphereShape>(a).radius + kShapeMargin;
    const vector3df& half = As<BoxShape>(b).halfExtents;
    const vector3df closest = poseB.ToWorld(aabbox3df(-half, half).getClosestPoint(poseB.ToLocal(centre)));
    const float distance = centre.getDistance(closest);
    const float limit = reach + kShapeMargin;
    if (distance > limit)
        return false;

    // A centre inside the box is pushed out sideways.
    const bool inside = distance <= kCoincident;
    const vector3df normal = (inside ? Horizontal(centre - poseB.position) : centre - closest).getNormalized();
    // An outside centre gives a depth below `limit`, an inside one twice `limit`. The two points
    // of an inside contact lie only about one `limit` apart, so Refresh() will measure about half
    // this depth if nothing has moved.
    manifold.AddContact(normal, inside ? 2.0f * limit : limit - distance, centre - normal * reach,
                        closest + normal * kShapeMargin, swap);
    return true;
}

/// Tests only the plane: the mesh's tree has already found the triangle to be near.
bool CollideSphereTriangle(const PhysicsShape& a, const Pose& poseA, const PhysicsShape& b, const Pose& /*poseB*/,
                           ContactManifold& manifold, bool swap)
{
    const vector3df& centre = poseA.position;
    const float reach = As<SphereShape>(a).radius + kShapeMargin;
    const triangle3df& vertices = As<TriangleShape>(b).vertices;
    const vector3df normal = vertices.getNormal().getNormalized();
    // The height is signed, so a triangle collides on its front alone: a centre on the plane or
    // behind it gives no contact.
    const float height = normal.dot(centre - vertices.A);
    if (height <= 0.0f || height > reach + kShapeMargin)
        return false;
    // With a reach of 0.5, a margin of 0.1 and a height of 0.4, the depth is 0.2. Point A lies 0.5
    // below the centre and point B 0.3 below it, on the plane raised by the margin, so the gap
    // between them equals the depth, as Refresh() expects.
    manifold.AddContact(normal, reach + kShapeMargin - height, centre - normal * reach,
                        centre + normal * (kShapeMargin - height), swap);
    return true;
}

bool CollideBoxSphere(const PhysicsShape& a, const Pose& poseA, const PhysicsShape& b, const Pose& poseB,
                      ContactManifold& manifold, bool swap)
{
    // CollideSphereBox wants the sphere first, so shapes and poses change places and the flag
    // turns over with them. Changing one without the other would send the normal the wrong way and
    // mix up the bodies' points.
    return CollideSphereBox(b, poseB, a, poseA, manifold, !swap);
}

bool CollideTriangleSphere(const PhysicsShape& a, const Pose& poseA, const PhysicsShape& b, const Pose& poseB,
                           ContactManifold& manifold, bool swap)
{
    return CollideSphereTriangle(b, poseB, a, poseA, manifold, !swap);
}

// Fills the entries of pairs that are known but make no contact. It is not null, so callers go
// through their bounds test and call it like the others.
bool NoPrimitiveContact(const PhysicsShape&, const Pose&, const PhysicsShape&, const Pose&, ContactManifold&, bool)
{
    return false;
}

// Boxes collide only with spheres.
constexpr PrimitiveRoutine CollideBoxBox = &NoPrimitiveContact;
constexpr PrimitiveRoutine CollideBoxTriangle = &NoPrimitiveContact;
constexpr PrimitiveRoutine CollideTriangleBox = &NoPrimitiveContact;

constexpr std::array<PrimitiveRoutine, kTableSize> kPrimitiveRoutines = [] {
    using enum ShapeType;
    // Entries that are not set below stay null, among them triangle against triangle and those
    // with a compound or a mesh. The expansions check for null before they call.
    std::array<PrimitiveRoutine, kTableSize> table{};
    table[TableIndex(Sphere, Sphere)] = &CollideSphereSphere;
    table[TableIndex(Sphere, Box)] = &CollideSphereBox;
    table[TableIndex(Sphere, Triangle)] = &CollideSphereTriangle;
    table[TableIndex(Box, Sphere)] = &CollideBoxSphere;
    table[TableIndex(Box, Box)] = CollideBoxBox;
    table[TableIndex(Box, Triangle)] = CollideBoxTriangle;
    table[TableIndex(Triangle, Sphere)] = &CollideTriangleSphere;
    table[TableIndex(Triangle, Box)] = CollideTriangleBox;
    return table;
}();

PrimitiveRoutine FindPrimitiveRoutine(ShapeType a, ShapeType b)
{
    return kPrimitiveRoutines[TableIndex(a, b)];
}

// The pointer is not checked, so a body must have its shape before its pair is tested.
const PhysicsShape& ShapeOf(const PhysicsBody& body)
{
    return *body.GetShape();
}

/// Each child of the compound that comes near the other body against the other body's shape; `swap` is set when the
/// compound is body 0.
bool ExpandCompound(const PhysicsBody& compound, const PhysicsBody& other, ContactManifold& manifold, bool swap)
{
    bool touched = false;
    for (const CompoundShape::Child& child : As<CompoundShape>(ShapeOf(compound)).children)
    {
        // The other body's shape goes first, which is why `swap` is set when the compound is body
        // 0. A child that is itself a compound or a mesh finds a null entry and is skipped.
        const PrimitiveRoutine routine = FindPrimitiveRoutine(ShapeOf(other).GetType(), child.shape->GetType());
        if (!routine)
            continue;
        const Pose pose = compound.GetPose().ToWorld(child.pose);
        // The `|=` evaluates its right side even after a touch, so each near child adds its
        // points; a `||` would stop at the first.
        if (child.shape->ComputeBounds(pose).intersects(other.GetBounds()))
            touched |= routine(ShapeOf(other), other.GetPose(), *child.shape, pose, manifold, swap);
    }
    return touched;
}

/// Each triangle of the mesh under the other body's bounds against the other body's shape, or against each of its
/// children; `swap` is set when the mesh is body 0.
bool ExpandMesh(const PhysicsBody& meshBody, const PhysicsBody& other, ContactManifold& manifold, bool swap)
{
    const auto& mesh = As<TriangleMeshShape>(ShapeOf(meshBody));
    const PhysicsShape& otherShape = ShapeOf(other);
    bool touched = false;
    const auto collideLeaf = [&](const BoundsTreeNode& leaf) {
        // The corners are taken at the mesh body's pose and so are in the world already, which is
        // why the calls below pass an empty pose for the triangle.
        const TriangleShape triangle(mesh.GetTriangle(leaf.payload, meshBody.GetPose()));
        if (otherShape.GetType() != ShapeType::Compound)
        {
            if (const PrimitiveRoutine routine = FindPrimitiveRoutine(otherShape.GetType(), ShapeType::Triangle))
                touched |= routine(otherShape, other.GetPose(), triangle, {}, manifold, swap);
            return;
        }
        for (const CompoundShape::Child& child : As<CompoundShape>(otherShape).children)
        {
            const PrimitiveRoutine routine = FindPrimitiveRoutine(child.shape->GetType(), ShapeType::Triangle);
            if (!routine)
                continue;
            const Pose pose = other.GetPose().ToWorld(child.pose);
            // The walk compared the leaf with the bounds of the whole compound; this leaves out
            // the children that are not near the triangle themselves.
            if (child.shape->ComputeBounds(pose).intersects(leaf.box))
                touched |= routine(*child.shape, pose, triangle, {}, manifold, swap);
        }
    };
    // The tree's boxes are compared with the other body's world bounds as they stand, so they have
    // to be in the world too. The walk's stack belongs to the tree, so `collideLeaf` must not
    // start another walk over it.
    mesh.GetTree().Walk([&other](const aabbox3df& box) { return box.intersects(other.GetBounds()); }, collideLeaf);
    return touched;
}

// The pair routines, by the shapes of body 0 and body 1.

/// The two bodies' shapes, body 0's first unless `swapped`.
template <PrimitiveRoutine collide, bool swapped>
bool CollideBodies(ContactManifold& m)
{
    // For a box as body 0 and a sphere as body 1, `swapped` is true: the sphere becomes `a`, as
    // CollideSphereBox needs, and the same flag tells the manifold that `a` is body 1.
    const PhysicsBody& a = swapped ? m.GetBody1() : m.GetBody0();
    const PhysicsBody& b = swapped ? m.GetBody0() : m.GetBody1();
    return collide(ShapeOf(a), a.GetPose(), ShapeOf(b), b.GetPose(), m, swapped);
}

using Expansion = bool (*)(const PhysicsBody& expanded, const PhysicsBody& other, ContactManifold& manifold, bool swap);

/// Takes body 1 apart against body 0, or body 0 against body 1 when `body0` is set.
template <Expansion expand, bool body0>
bool ExpandBody(ContactManifold& m)
{
    return body0 ? expand(m.GetBody0(), m.GetBody1(), m, true) : expand(m.GetBody1(), m.GetBody0(), m, false);
}

bool NoContact(ContactManifold& /*m*/)
{
    return false;
}

// The names give body 0's shape first. The last template argument has to agree with that order,
// since the casts further down trust it.
constexpr PairRoutine PairSphereSphere = &CollideBodies<CollideSphereSphere, false>;
constexpr PairRoutine PairSphereBox = &CollideBodies<CollideSphereBox, false>;
constexpr PairRoutine PairBoxSphere = &CollideBodies<CollideSphereBox, true>;
constexpr PairRoutine PairBoxBox = &CollideBodies<CollideBoxBox, false>;
constexpr PairRoutine PairSphereCompound = &ExpandBody<ExpandCompound, false>;
constexpr PairRoutine PairBoxCompound = &ExpandBody<ExpandCompound, false>;
constexpr PairRoutine PairCompoundSphere = &ExpandBody<ExpandCompound, true>;
constexpr PairRoutine PairCompoundBox = &ExpandBody<ExpandCompound, true>;
constexpr PairRoutine PairSphereMesh = &ExpandBody<ExpandMesh, false>;
constexpr PairRoutine PairBoxMesh = &ExpandBody<ExpandMesh, false>;
// The mesh is the one to expand here: ExpandMesh goes through a compound's children itself, while
// ExpandCompound would find no primitive routine for a whole mesh.
constexpr PairRoutine PairCompoundMesh = &ExpandBody<ExpandMesh, false>;
constexpr PairRoutine PairMeshSphere = &ExpandBody<ExpandMesh, true>;
constexpr PairRoutine PairMeshBox = &ExpandBody<ExpandMesh, true>;
constexpr PairRoutine PairMeshCompound = &ExpandBody<ExpandMesh, true>;
constexpr PairRoutine PairMeshMesh = &NoContact;

/// Child by child, each pair whose boxes overlap.
bool PairCompoundCompound(ContactManifold& m)
{
    const PhysicsBody& b0 = m.GetBody0();
    const PhysicsBody& b1 = m.GetBody1();
    bool touched = false;
    for (const CompoundShape::Child& first : As<CompoundShape>(ShapeOf(b0)).children)
    {
        const Pose pose0 = b0.GetPose().ToWorld(first.pose);
        const aabbox3df bounds0 = first.shape->ComputeBounds(pose0);
        for (const CompoundShape::Child& second : As<CompoundShape>(ShapeOf(b1)).children)
        {
            // The first child belongs to body 0, so the flag is false for each pair; a box against
            // a sphere is turned round inside CollideBoxSphere.
            const PrimitiveRoutine routine = FindPrimitiveRoutine(first.shape->GetType(), second.shape->GetType());
            if (!routine)
                continue;
            const Pose pose1 = b1.GetPose().ToWorld(second.pose);
            if (bounds0.intersects(second.shape->ComputeBounds(pose1)))
                touched |= routine(*first.shape, pose0, *second.shape, pose1, m, false);
        }
    }
    return touched;
}

constexpr std::array<PairRoutine, kTableSize> kPairRoutines = [] {
    using enum ShapeType;
    // Pairs that are not set stay null, such as those of a body whose whole shape is a single
    // triangle.
    std::array<PairRoutine, kTableSize> table{};
    table[TableIndex(Sphere, Sphere)] = PairSphereSphere;
    table[TableIndex(Sphere, Box)] = PairSphereBox;
    table[TableIndex(Sphere, Compound)] = PairSphereCompound;
    table[TableIndex(Sphere, TriangleMesh)] = PairSphereMesh;
    table[TableIndex(Box, Sphere)] = PairBoxSphere;
    table[TableIndex(Box, Box)] = PairBoxBox;
    table[TableIndex(Box, Compound)] = PairBoxCompound;
    table[TableIndex(Box, TriangleMesh)] = PairBoxMesh;
    table[TableIndex(Compound, Sphere)] = PairCompoundSphere;
    table[TableIndex(Compound, Box)] = PairCompoundBox;
    table[TableIndex(Compound, Compound)] = PairCompoundCompound;
    table[TableIndex(Compound, TriangleMesh)] = PairCompoundMesh;
    table[TableIndex(TriangleMesh, Sphere)] = PairMeshSphere;
    table[TableIndex(TriangleMesh, Box)] = PairMeshBox;
    table[TableIndex(TriangleMesh, Compound)] = PairMeshCompound;
    table[TableIndex(TriangleMesh, TriangleMesh)] = PairMeshMesh;
    return table;
}();

}  // namespace

// The types must be given in the order of the manifold's bodies. The routine for a sphere and a
// box reads body 0's shape as a sphere without checking it.
PairRoutine FindPairRoutine(ShapeType shape0, ShapeType shape1)
{
    return kPairRoutines[TableIndex(shape0, shape1)];
}
