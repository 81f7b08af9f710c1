#pragma once

#include "Race/Physics/World/BodyFlag.h"
#include "Race/Physics/World/BoundsTree.h"
#include "Race/Physics/World/RayHit.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class CBinaryStream;
class ContactManifold;

/// The manifolds that received contacts.
using ContactCollector = std::vector<ContactManifold*>;

/// Answers ray casts against the track's floor and wall meshes, and against the bodies of a small pool. It exists for
/// as long as the track collision does, and belongs to the game thread.
class PhysicsWorld
{
public:
    static constexpr int kBodySlotCount = 25;

    PhysicsWorld();
    ~PhysicsWorld();

    /// Null when there is none.
    static PhysicsWorld* GetInstance();
    /// Keeps the world when there is one.
    static void Create();
    static void Destroy();

    /// These read a triangle list and its bounds tree. After a damaged one the world has no such mesh.
    bool SetFloorMesh(CBinaryStream& stream, std::string_view name);
    bool SetWallMesh(CBinaryStream& stream, std::string_view name);
    /// Empty without that mesh.
    std::span<const MeshTriangle> GetFloorTriangles() const;
    std::span<const MeshTriangle> GetWallTriangles() const;

    /// The nearest hit among the bodies whose flags share a bit with `mask` (BodyFlag::Floor, Wall or Static).
    bool RayCast(const vector3df& origin, const vector3df& direction, float maxDistance, RayHit& hit,
                 uint32_t mask) const;

    /// The body's slot; nothing when the pool is full. Rays find the body where it was when it was added.
    std::optional<int> AddBody(std::unique_ptr<PhysicsBody> body);
    void RemoveBody(int slot);

    /// Cars move themselves and the track stands still, so a step has nothing to do.
    void Step(float /*seconds*/) {}
    /// Brings the contacts of a manifold's two bodies up to date, and tells both of any.
    static void ProcessPair(ContactCollector& collector, ContactManifold& manifold);

    bool IsDebugDrawOn() const { return m_debugDraw; }
    void DebugDraw() const;

private:
    std::unique_ptr<PhysicsBody> m_floorBody;
    std::unique_ptr<PhysicsBody> m_wallBody;
    std::array<std::unique_ptr<PhysicsBody>, kBodySlotCount> m_bodies;
    std::vector<int> m_freeSlots;  ///< The next to be taken is last.
    BoundsTree m_bodyTree;         ///< Over the slots in use.
    bool m_debugDraw = false;
};
