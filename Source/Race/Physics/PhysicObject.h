#pragma once

#include "Race/Physics/CollisionBox.h"

/// The rectangle by which two cars are tested against each other. Its frame is the world turned by half a circle, so
/// the centre has x and z negated, and the world's backward axis points forward in it.
struct CarFootprint
{
    vector3df centre;
    vector3df axisA;  ///< The body's backward axis in the world.
    vector3df axisB;  ///< Its side axis.
    float halfLength = 0.0f;
    float halfWidth = 0.0f;

    float GetRadius() const { return std::sqrt(halfLength * halfLength + halfWidth * halfWidth); }
};

/// Everything of a body that changes as it moves; a rewind copies it whole.
struct BodyState
{
    CollisionBox box;
    vector3df position;
    vector3df previousPosition;  ///< Before the last step.
    matrix4f rotation;
    vector3df angles;  ///< Pitch, yaw and roll, each in [0, 2 pi).

    vector3df velocity;         ///< m/s
    vector3df impulseVelocity;  ///< m/s; dies away.
    vector3df angularVelocity;  ///< Radians per step; dies away.
    vector3df stepVelocity;     ///< m/s, for the next step only.
    vector3df stepAngularRate;  ///< rad/s, for the next step only.

    float stepDistance = 0.0f;
    float dt = 0.0f;  ///< s
    float angularScale = 0.0f;
    float impact = 0.0f;
};

/// The rigid body under a car, moved by explicit Euler steps. Its matrix holds only the yaw.
class PhysicObject
{
public:
    enum class Probe
    {
        Wheels = 0,
        Centre = 1,
    };

    virtual ~PhysicObject() = default;

    /// Stops the body where it stands.
    virtual void Reset();
    virtual void SetFrameTime(int dtMs);
    virtual void Integrate();
    /// Fills in the box's wheels; false when there is no ground.
    virtual bool QueryGround(bool longRays, Probe probe);

    const vector3df& GetPosition() const { return m_body.position; }
    /// The previous position stays.
    void SetPosition(const vector3df& position);
    const vector3df& GetAngles() const { return m_body.angles; }
    /// With `yawOnly`, pitch and roll reach the stored angles and the box, but not the matrix.
    void SetRotation(const vector3df& angles, bool yawOnly);
    /// Places the body and probes the ground there.
    void Teleport(const vector3df& position, const vector3df& angles, bool reset);

    /// These two turn directions; they do not move points.
    vector3df LocalToWorld(const vector3df& v) const { return m_body.rotation.transformDirection(v); }
    vector3df WorldToLocal(const vector3df& v) const { return m_body.rotation.inverseRotate(v); }
    vector3df GetForward() const { return m_body.rotation.getAxis(2); }

    vector3df GetVelocity() const { return m_body.velocity + m_body.impulseVelocity + m_body.stepVelocity; }
    vector3df GetStepDisplacement() const { return GetVelocity() * m_body.dt; }
    void AddAngularVelocity(const vector3df& amount, bool persistent);
    /// Measured from the last two positions.
    float GetForwardSpeedKmh() const;
    /// For a body that is shown rather than stepped (a rewind, a replay): moves the previous position so that
    /// `GetForwardSpeedKmh` reads this speed, in m/s, and not the jump from where the body stood before.
    void ShowForwardSpeed(float metresPerSecond);

    CollisionBox& GetBox() { return m_body.box; }
    const CollisionBox& GetBox() const { return m_body.box; }
    BodyState& GetBody() { return m_body; }
    const BodyState& GetBody() const { return m_body; }

protected:
    BodyState m_body;
};
