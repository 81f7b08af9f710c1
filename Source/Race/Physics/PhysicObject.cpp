/*
 * Moves a body one step at a time and lets its impulse, spin and impact die away. SetFrameTime()
 * must come before Integrate(), which reads the step's length for motion and decay alike. Speeds
 * meant for one step add up until Integrate() uses and clears them. SetPosition() and
 * SetRotation() keep the collision box in line with the body.
 */
#include "Race/Physics/PhysicObject.h"

#include "Race/Collision/TrackCollision.h"

namespace
{

constexpr float kImpactDecay = 0.6f;       ///< Share per second.
constexpr float kAngularDecay = 100.0f;    ///< Per second.
constexpr float kImpulseDecay = 1000.0f;   ///< m/s²
constexpr float kAssumedStepRate = 40.0f;  ///< Steps a second, before the first one.

vector3df Shortened(const vector3df& v, float by)
{
    // A vector no longer than `by` becomes zero, so a decay cannot turn it round, and a length of
    // 0 is not divided by.
    const float length = v.getLength();
    return length > by ? v * ((length - by) / length) : vector3df();
}

}  // namespace

void PhysicObject::Reset()
{
    m_body.velocity = m_body.impulseVelocity = m_body.stepVelocity = {};
    m_body.angularVelocity = m_body.stepAngularRate = {};
    m_body.impact = m_body.stepDistance = 0.0f;
    m_body.box.SetPosition(m_body.position);
    SetRotation(m_body.angles, true);
}

void PhysicObject::SetFrameTime(int dtMs)
{
    m_body.dt = static_cast<float>(dtMs) / 1000.0f;
    m_body.angularScale = 1.0f;
}

void PhysicObject::Integrate()
{
    const float dt = m_body.dt;
    // Read before the one-step velocity is cleared below.
    const vector3df displacement = GetStepDisplacement();
    m_body.stepDistance = displacement.getLength();
    m_body.previousPosition = m_body.position;
    SetPosition(m_body.position + displacement);
    SetRotation(m_body.angles + m_body.angularVelocity * m_body.angularScale + m_body.stepAngularRate * dt, true);

    // The loss is proportional and would not bring the impact to 0 by itself, so a value below 1
    // is dropped. An impact of 10 falls to 9.7 in 0.05 s.
    if (float& impact = m_body.impact; impact > 0.0f)
        impact = impact < 1.0f ? 0.0f : std::max(0.0f, impact - impact * kImpactDecay * dt);
    m_body.stepAngularRate = m_body.stepVelocity = {};
    m_body.angularVelocity = Shortened(m_body.angularVelocity, kAngularDecay * dt);
    m_body.impulseVelocity = Shortened(m_body.impulseVelocity, kImpulseDecay * dt);
}

bool PhysicObject::QueryGround(bool longRays, Probe probe)
{
    return probe == Probe::Centre ? TrackCollision::ProbeCentreGround(m_body.box, longRays)
                                  : TrackCollision::ProbeWheelGround(m_body.box, longRays);
}

void PhysicObject::SetPosition(const vector3df& position)
{
    m_body.position = position;
    m_body.box.SetPosition(position);
}

void PhysicObject::SetRotation(const vector3df& angles, bool yawOnly)
{
    m_body.angles = {WrapAngle(angles.X), WrapAngle(angles.Y), WrapAngle(angles.Z)};
    m_body.box.SetAngles(m_body.angles);
    m_body.rotation = RotationFromAngles(yawOnly ? vector3df(0.0f, m_body.angles.Y, 0.0f) : m_body.angles);
}

void PhysicObject::Teleport(const vector3df& position, const vector3df& angles, bool reset)
{
    if (reset)
        Reset();
    SetPosition(position);
    SetRotation(angles, true);
    QueryGround(true, Probe::Wheels);
}

void PhysicObject::AddAngularVelocity(const vector3df& amount, bool persistent)
{
    (persistent ? m_body.angularVelocity : m_body.stepAngularRate) += amount;
}

float PhysicObject::GetForwardSpeedKmh() const
{
    const float rate = m_body.dt == 0.0f ? kAssumedStepRate : 1.0f / m_body.dt;
    return (m_body.position - m_body.previousPosition).dot(GetForward()) * rate * kKmhPerMps;
}

// The inverse of GetForwardSpeedKmh(), with the same assumed step for a `dt` of 0. It reads the
// current position, rotation and step, so these must be set first: 20 m/s at 0.025 s puts the
// previous position 0.5 m back.
void PhysicObject::ShowForwardSpeed(float metresPerSecond)
{
    const float stepSeconds = m_body.dt == 0.0f ? 1.0f / kAssumedStepRate : m_body.dt;
    m_body.previousPosition = m_body.position - GetForward() * (metresPerSecond * stepSeconds);
}
