/*
 * Holds a rigid body's shape, pose and motion, and works out its bounds again as the pose changes.
 * IntegrateVelocity turns the gathered forces into speed and IntegratePosition turns speed into
 * movement, while UpdateRest compares the pose with a remembered one to tell whether the body has
 * come to rest. Poses set from outside pass through TakePose, which drops tiny changes and clears
 * the rest mark. The body owns its contact manifolds, and its ray casts try the bounds before the
 * shape.
 */
#include "Race/Physics/World/PhysicsBody.h"

#include "Race/Physics/World/ContactManifold.h"
#include "Race/Physics/World/PhysicsWorld.h"
#include "Race/RaceServices.h"
#include "ombrel/core/quaternion.h"

using ombrel::core::quaternion;

namespace
{

constexpr float kPoseTolerance = 0.00005f;
// Five quiet checks, four frames apart, make the 20 frames that a body needs after a check that
// failed.
constexpr int kFramesPerRestCheck = 4;
constexpr int kQuietChecksToRest = 5;
constexpr float kRestFrameRate = 30.0f;  ///< The tolerances hold for one frame at this rate.
constexpr float kRestLinearTolerance = 0.0009f;
constexpr float kRestAngularTolerance = 0.0004f;

template <class Predicate>
bool AllAxes(const matrix4f& a, const matrix4f& b, const Predicate& alike)
{
    return alike(a.getAxis(0), b.getAxis(0)) && alike(a.getAxis(1), b.getAxis(1)) && alike(a.getAxis(2), b.getAxis(2));
}

uint32_t ShapeColour(const PhysicsBody& body)
{
    const bool mesh = body.HasFlag(BodyFlag::CollisionMesh);
    if (body.HasFlag(BodyFlag::Floor))
        return mesh ? 0xFFC80AFF : 0xFF96FF37;
    if (body.HasFlag(BodyFlag::Wall))
        return mesh ? 0xFF00FFFF : 0xFFFF9637;
    return body.HasFlag(BodyFlag::ThirdLayer) ? 0xFF963700 : 0xFF3296FF;
}

uint32_t VelocityColour(bool atRest, bool held)
{
    if (atRest)
        return held ? 0xFF646400 : 0xFF0064C8;
    return 0xFF0000FF;
}

}  // namespace

// Defined here, where ContactManifold is complete; the header only declares it, and the unique
// pointers need the whole type to delete one.
PhysicsBody::PhysicsBody() = default;
PhysicsBody::~PhysicsBody() = default;

void PhysicsBody::SetShape(std::unique_ptr<PhysicsShape> shape)
{
    m_shape = std::move(shape);
    m_bounds = m_shape->ComputeBounds(m_pose);
}

void PhysicsBody::AttachShape(std::unique_ptr<PhysicsShape> shape)
{
    m_shape = std::move(shape);
    // Makes TakePose() accept even an unchanged pose, since otherwise the bounds would stay those
    // of the former shape.
    m_posePending = true;
}

void PhysicsBody::ClearShape()
{
    m_shape.reset();
    m_bounds = {};
}

void PhysicsBody::PrepareBounds()
{
    if (m_shape)
        m_bounds = m_shape->PrepareBounds(m_pose);
}

void PhysicsBody::SetPose(const Pose& pose)
{
    if (TakePose(pose) && m_shape)
        m_bounds = m_shape->ComputeBounds(m_pose);
}

void PhysicsBody::SetPoseAndPrepare(const Pose& pose)
{
    if (TakePose(pose))
        PrepareBounds();
}

bool PhysicsBody::TakePose(const Pose& pose)
{
    const auto alike = [](const vector3df& a, const vector3df& b) { return nearlyEqual(a, b, kPoseTolerance); };
    // The comparison is with the stored pose, not with the last one offered, so a slow drift is
    // taken as soon as it adds up to more than the tolerance.
    if (!m_posePending && alike(pose.position, m_pose.position) && AllAxes(pose.rotation, m_pose.rotation, alike))
        return false;
    m_pose = pose;
    m_posePending = false;
    SetAtRest(false);
    return true;
}

void PhysicsBody::SetInverseMass(float inverseMass)
{
    if (!m_shape)
        return;
    m_inverseMass = inverseMass;
    m_inverseInertia = m_shape->ComputeInverseInertia(inverseMass);
    if (inverseMass == 0.0f)
        MakeStatic();
}

void PhysicsBody::MakeStatic()
{
    flags |= BodyFlag::Static;
    m_inverseMass = 0.0f;
    linearVelocity = angularVelocity = m_inverseInertia = {};
}

void PhysicsBody::IntegrateVelocity(float dt)
{
    if (HasFlag(BodyFlag::Inert))
        return;
    const matrix4f& rotation = m_pose.rotation;
    linearVelocity += (force * m_inverseMass + gravity) * dt;
    // The inertia is a diagonal in the body's frame, so the torque is turned into that frame,
    // scaled axis by axis and turned back.
    angularVelocity += rotation.transformDirection(m_inverseInertia * rotation.inverseRotate(torque * dt));
    force = torque = {};
    LimitSpeeds();
}

void PhysicsBody::IntegratePosition(float dt)
{
    if (HasFlag(BodyFlag::Inert))
        return;
    LimitSpeeds();
    linearVelocity += angularVelocity.cross(linearVelocity) * (velocityCoupling * dt);
    // The power makes the loss independent of the step length: a damping of 0.4 leaves 0.6 of the
    // speed after one second, whether in one step or in sixty.
    linearVelocity *= std::pow(1.0f - linearDamping, dt);
    angularVelocity *= std::pow(1.0f - angularDamping, dt);
    // The pose is written directly, because SetPose() would swallow small steps and clear the rest
    // mark at each larger one.
    m_pose.position += linearVelocity * dt;

    // Angular velocities count clockwise about their axis.
    const quaternion spin(angularVelocity.X, angularVelocity.Y, angularVelocity.Z, 0.0f);
    const quaternion orientation = quaternion().setFromMatrix(m_pose.rotation);
    // The step adds a part at right angles to the orientation and so lengthens it, which
    // normalising undoes. A spin of 2 over 0.1 seconds gives a length of about 1.005.
    m_pose.rotation = (orientation - spin * orientation * (dt / 2.0f)).normalize().getMatrix();
    if (m_shape)
        m_bounds = m_shape->ComputeBounds(m_pose);
}

void PhysicsBody::LimitSpeeds()
{
    linearVelocity = LimitLength(linearVelocity, maxLinearSpeed);
    angularVelocity = LimitLength(angularVelocity, maxAngularSpeed);
}

void PhysicsBody::UpdateRest(float dt)
{
    if (HasFlag(BodyFlag::Inert))
    {
        m_rest.hold = 0;
        SetAtRest(HasFlag(BodyFlag::Static | BodyFlag::Ignored));
        return;
    }
    if (m_rest.hold != 0)
    {
        RestartRest();
        return;
    }

    // The reference stays the same through a run of quiet checks, so a slow creep adds up and is
    // noticed in the end.
    if (m_rest.frames == 0 && !IsQuiet(dt))
    {
        RestartRest();
    }
    else if (m_rest.frames == 0 && ++m_rest.quietChecks == kQuietChecksToRest)
    {
        // RestartRest() clears the rest mark, so the mark has to be set after it.
        RestartRest();
        SetAtRest(true);
    }
    m_rest.frames = (m_rest.frames + 1) % kFramesPerRestCheck;
}

void PhysicsBody::Freeze(int hold)
{
    // Until the next UpdateRest(), a second call with the same `hold` changes nothing, and one
    // with another `hold` drops the hold without touching the velocities.
    if (m_rest.hold == 0)
    {
        linearVelocity = angularVelocity = {};
        m_rest.hold = hold;
    }
    else if (hold != m_rest.hold)
    {
        RestartRest();
    }
}

void PhysicsBody::Wake()
{
    if (!HasFlag(BodyFlag::Static))
        RestartRest();
}

void PhysicsBody::SetAtRest(bool atRest)
{
    flags = atRest ? flags | BodyFlag::AtRest : flags & ~BodyFlag::AtRest;
}

void PhysicsBody::RestartRest()
{
    // The members that are not named go back to their defaults, so this also ends a hold and sets
    // both counters to 0.
    m_rest = {.reference = m_pose};
    SetAtRest(false);
}

bool PhysicsBody::IsQuiet(float dt) const
{
    // Squared, because the tolerances are for squared distances. At 60 frames a second the scale
    // is 0.25, which allows a shift of 0.015 instead of 0.03.
    const float scale = ombrel::core::square(kRestFrameRate * dt);
    const auto alike = [scale](const vector3df& a, const vector3df& b) {
        return a.getDistanceSquared(b) <= scale * kRestAngularTolerance;
    };
    return m_pose.position.getDistanceSquared(m_rest.reference.position) <= scale * kRestLinearTolerance &&
           AllAxes(m_pose.rotation, m_rest.reference.rotation, alike);
}

ContactManifold& PhysicsBody::CreatePrimaryManifold(PhysicsBody& other)
{
    // This body becomes body 0. The former manifold is destroyed, so references to it must not be
    // kept, and `other` must outlive the new one.
    return *(m_primaryManifold = std::make_unique<ContactManifold>(*this, other));
}

ContactManifold& PhysicsBody::CreateSecondaryManifold(PhysicsBody& other)
{
    return *(m_secondaryManifold = std::make_unique<ContactManifold>(*this, other));
}

bool PhysicsBody::RayCastClosest(const vector3df& origin, const vector3df& direction, float maxDistance,
                                 RayHit& hit) const
{
    // A tie does not count as nearer, so of two bodies hit at the same distance the one tested
    // first stays.
    const auto isNearer = [&](float distance) { return distance <= maxDistance && distance < hit.distance; };
    if (!m_shape || m_bounds.isEmpty())
        return false;
    if (const auto entry = RayIntersectsBox(origin, direction, m_bounds); !entry || !isNearer(*entry))
        return false;

    const std::optional<RayHit> own = m_shape->RayTest(origin, direction);
    if (!own || !isNearer(own->distance))
        return false;
    hit = *own;
    hit.body = this;
    return true;
}

bool PhysicsBody::RayCastAll(const vector3df& origin, const vector3df& direction, float maxDistance,
                             RayHitList& hits) const
{
    // Starts from a fresh hit, so that hits already in the list do not hide this one.
    RayHit hit;
    if (!RayCastClosest(origin, direction, maxDistance, hit))
        return false;
    hits.push_back(hit);
    return true;
}

void PhysicsBody::DebugDraw() const
{
    const PhysicsWorld* world = PhysicsWorld::GetInstance();
    if (HasFlag(BodyFlag::Ignored) || !m_shape || !world || !world->IsDebugDrawOn())
        return;
    m_shape->DebugDraw(m_pose, ShapeColour(*this));
    // The line ends where the body would be after one second at its present velocity.
    RaceServices::Get().DebugDrawLine({m_pose.position, m_pose.position + linearVelocity},
                                      VelocityColour(HasFlag(BodyFlag::AtRest), m_rest.hold != 0));
}
