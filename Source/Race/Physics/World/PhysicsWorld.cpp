/*
 * Holds the single physics world: two static mesh bodies, for floor and wall, and a pool of bodies
 * found through a bounds tree. A ray tries the meshes first and then walks the tree, all casts
 * sharing one hit record. The tree, the body array and the free list describe the same slots, so
 * AddBody and RemoveBody must change all three together. ProcessPair is separate from this state
 * and works on the manifold it is given.
 */
#include "Race/Physics/World/PhysicsWorld.h"

#include "Race/Physics/World/ContactManifold.h"
#include "Race/Physics/World/ContactRoutines.h"
#include "Race/Physics/World/PhysicsBody.h"
#include "Race/Physics/World/TriangleMeshShape.h"
#include "Race/RaceServices.h"

namespace
{

std::unique_ptr<PhysicsWorld> g_world;

std::unique_ptr<PhysicsBody> LoadMeshBody(CBinaryStream& stream, std::string_view name, uint16_t layer)
{
    auto mesh = TriangleMeshShape::Load(stream);
    if (!mesh)
        return nullptr;
    auto body = std::make_unique<PhysicsBody>();
    body->name = name;
    // The layer bit lets a ray ask for floor or wall alone, while the CollisionMesh bit is common
    // to both.
    body->flags = layer | BodyFlag::CollisionMesh;
    body->MakeStatic();
    body->AttachShape(std::move(mesh));
    body->SetPoseAndPrepare({});
    return body;
}

std::span<const MeshTriangle> TrianglesOf(const PhysicsBody* meshBody)
{
    if (!meshBody)
        return {};
    // The cast holds because the bodies passed here come from LoadMeshBody, which attaches nothing
    // but a TriangleMeshShape.
    return static_cast<const TriangleMeshShape*>(meshBody->GetShape())->GetTriangles();
}

}  // namespace

PhysicsWorld::PhysicsWorld()
{
    // Pushed from 24 down to 0, so that slot 0 is at the back and is taken first.
    for (int slot = kBodySlotCount - 1; slot >= 0; --slot)
        m_freeSlots.push_back(slot);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::GetInstance()
{
    return g_world.get();
}

void PhysicsWorld::Create()
{
    if (!g_world)
        g_world = std::make_unique<PhysicsWorld>();
}

void PhysicsWorld::Destroy()
{
    g_world.reset();
}

bool PhysicsWorld::SetFloorMesh(CBinaryStream& stream, std::string_view name)
{
    // The old floor is replaced even when loading fails, so spans from GetFloorTriangles() must
    // not be kept across this call.
    m_floorBody = LoadMeshBody(stream, name, BodyFlag::Floor);
    return m_floorBody != nullptr;
}

bool PhysicsWorld::SetWallMesh(CBinaryStream& stream, std::string_view name)
{
    m_wallBody = LoadMeshBody(stream, name, BodyFlag::Wall);
    return m_wallBody != nullptr;
}

std::span<const MeshTriangle> PhysicsWorld::GetFloorTriangles() const
{
    return TrianglesOf(m_floorBody.get());
}

std::span<const MeshTriangle> PhysicsWorld::GetWallTriangles() const
{
    return TrianglesOf(m_wallBody.get());
}

bool PhysicsWorld::RayCast(const vector3df& origin, const vector3df& direction, float maxDistance, RayHit& hit,
                           uint32_t mask) const
{
    hit = {};
    const auto cast = [&](const PhysicsBody* body) {
        if (body && body->HasFlag(mask) && !body->HasFlag(BodyFlag::Ignored))
            body->RayCastClosest(origin, direction, maxDistance, hit);
    };
    cast(m_floorBody.get());
    cast(m_wallBody.get());

    // A mask with the CollisionMesh bit asks for the meshes only, and the pool is skipped.
    if (!(mask & BodyFlag::CollisionMesh))
    {
        const auto couldBeNearer = [&](const aabbox3df& box) {
            const auto entry = RayIntersectsBox(origin, direction, box);
            // The hit is captured by reference, so each nearer hit prunes more of the walk. After
            // a floor hit at 10, a box entered at 12 is passed over.
            return entry && *entry <= maxDistance && *entry < hit.distance;
        };
        m_bodyTree.Walk(couldBeNearer, [&](const BoundsTreeNode& leaf) { cast(m_bodies[leaf.payload].get()); });
    }
    return hit.body != nullptr;
}

std::optional<int> PhysicsWorld::AddBody(std::unique_ptr<PhysicsBody> body)
{
    // The body was handed over by value, so with a full pool it is destroyed on return.
    if (m_freeSlots.empty())
        return std::nullopt;
    const int slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    // The bounds must be read before the move below empties the pointer.
    m_bodyTree.Insert(slot, body->GetBounds());
    m_bodies[slot] = std::move(body);
    return slot;
}

void PhysicsWorld::RemoveBody(int slot)
{
    // Without this check, removing an empty slot would put it on the free list twice, and two
    // later bodies would share it.
    if (!m_bodies[slot])
        return;
    m_bodyTree.Remove(slot);
    m_freeSlots.push_back(slot);
    m_bodies[slot].reset();
}

void PhysicsWorld::ProcessPair(ContactCollector& collector, ContactManifold& manifold)
{
    PhysicsBody& body0 = manifold.GetBody0();
    PhysicsBody& body1 = manifold.GetBody1();
    if ((body0.HasFlag(BodyFlag::Inert) && body1.HasFlag(BodyFlag::Inert)) || !body0.GetShape() || !body1.GetShape())
        return;

    const PairRoutine routine = FindPairRoutine(body0.GetShape()->GetType(), body1.GetShape()->GetType());
    if (!routine)
        return;
    manifold.Refresh();
    if (!routine(manifold))
        return;
    // The collector keeps a bare pointer, so the manifold must outlive its use there.
    collector.push_back(&manifold);
    if (body0.onContact)
        body0.onContact(body0, body1, manifold);
    // Each callback gets its own body first, but the manifold is not mirrored: its body 0 is still
    // body0.
    if (body1.onContact)
        body1.onContact(body1, body0, manifold);
}

void PhysicsWorld::DebugDraw() const
{
    for (const PhysicsBody* body : {m_floorBody.get(), m_wallBody.get()})
    {
        if (body)
            body->DebugDraw();
    }
    m_bodyTree.Walk([](const aabbox3df& box) { return RaceServices::Get().IsBoxVisible(box); },
                    [this](const BoundsTreeNode& leaf) { m_bodies[leaf.payload]->DebugDraw(); });
}
