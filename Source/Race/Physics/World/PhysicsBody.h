#pragma once

#include "Race/Physics/World/BodyFlag.h"
#include "Race/Physics/World/PhysicsShape.h"

#include <functional>
#include <memory>
#include <string>

class ContactManifold;

/// A rigid body of the physics world.
class PhysicsBody
{
public:
    using ContactCallback = std::function<void(PhysicsBody& self, PhysicsBody& other, ContactManifold& manifold)>;

    PhysicsBody();
    ~PhysicsBody();

    bool HasFlag(uint32_t bodyFlags) const { return (flags & bodyFlags) != 0; }

    PhysicsShape* GetShape() const { return m_shape.get(); }
    /// `shape` is not null.
    void SetShape(std::unique_ptr<PhysicsShape> shape);
    /// Leaves the bounds to the next pose that is set, whichever that is.
    void AttachShape(std::unique_ptr<PhysicsShape> shape);
    void ClearShape();
    const aabbox3df& GetBounds() const { return m_bounds; }
    void PrepareBounds();

    /// A pose that hardly differs from the present one is ignored; any other wakes the body.
    const Pose& GetPose() const { return m_pose; }
    void SetPosition(const vector3df& position) { SetPose({position, m_pose.rotation}); }
    void SetRotation(const matrix4f& rotation) { SetPose({m_pose.position, rotation}); }
    void SetPose(const Pose& pose);
    /// The same, but the shape keeps the tree that it has loaded.
    void SetPoseAndPrepare(const Pose& pose);

    /// Needs a shape; 0 makes the body static.
    void SetInverseMass(float inverseMass);
    void MakeStatic();

    void IntegrateVelocity(float dt);
    void IntegratePosition(float dt);

    /// Once a frame. A body that keeps its pose for about twenty frames is marked at rest.
    void UpdateRest(float dt);
    /// Stops the body. A `hold` other than 0 restarts the rest detection at the next frame.
    void Freeze(int hold);
    void Wake();

    ContactManifold& CreatePrimaryManifold(PhysicsBody& other);
    ContactManifold& CreateSecondaryManifold(PhysicsBody& other);

    /// Replaces `hit` when this body is hit nearer.
    bool RayCastClosest(const vector3df& origin, const vector3df& direction, float maxDistance, RayHit& hit) const;
    bool RayCastAll(const vector3df& origin, const vector3df& direction, float maxDistance, RayHitList& hits) const;

    void DebugDraw() const;

    std::string name;
    uint16_t flags = 0;  ///< BodyFlag bits.
    ContactCallback onContact;

    vector3df linearVelocity;
    vector3df angularVelocity;
    vector3df force;  ///< This and the next: gathered until the next IntegrateVelocity().
    vector3df torque;
    vector3df gravity{0.0f, -9.8f, 0.0f};
    float linearDamping = 0.4f;  ///< This and the next: the share lost each second.
    float angularDamping = 0.4f;
    float velocityCoupling = 0.001f;  ///< How strongly spin bends the path.
    float maxLinearSpeed = 10.0f;
    float maxAngularSpeed = 37.699112f;

private:
    struct Rest
    {
        Pose reference{vector3df(kNoHitDistance), {}};
        int hold = 0;
        int frames = 0;
        int quietChecks = 0;
    };

    bool TakePose(const Pose& pose);
    void LimitSpeeds();
    void SetAtRest(bool atRest);
    void RestartRest();
    bool IsQuiet(float dt) const;

    Pose m_pose;
    bool m_posePending = false;
    float m_inverseMass = 1.0f;
    vector3df m_inverseInertia{1.0f};  ///< The diagonal, in the body's frame.
    aabbox3df m_bounds;
    Rest m_rest;
    std::unique_ptr<PhysicsShape> m_shape;
    std::unique_ptr<ContactManifold> m_primaryManifold;
    std::unique_ptr<ContactManifold> m_secondaryManifold;
};
