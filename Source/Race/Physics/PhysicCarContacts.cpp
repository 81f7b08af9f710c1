/*
 * Finds out what a car touches and makes it react: ground under its wheels, other cars and walls.
 * For walls, a fast car is first swept along its step; CollideWithWalls() then either applies that
 * hit or resolves the overlap of the box where it stands. Both ways lead through TurnAlongWall(),
 * which turns and slows the car, and to OnWallImpact(), which kicks the springs, adds damage and
 * sends out reports. ContactState carries flags, wall yaw and timers between the steps, and
 * UpdateContactState() must close each frame so that the next can tell a new contact from a
 * lasting one.
 */
#include "Profile/Achievements/AchievementsManager.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Physics/PhysicCar.h"
#include "Race/Physics/World/PhysicsWorld.h"
#include "Race/RaceServices.h"

using ombrel::core::kHalfPi;
using ombrel::core::kPi;
using ombrel::core::kRadiansToDegrees;

namespace
{

constexpr float kCentreProbeDistance = 150.0f;  ///< m from the player.
constexpr float kDownRayLength = 20.0f;
constexpr float kMaxSpringKick = 1.5f;  ///< m/s

// An impulse of 10 m/s gives a strength of 0.4 and, times the spring factor, a kick of 0.3 m/s;
// the cap of 1.5 is reached at 50 m/s.
constexpr float kCarImpactPerMps = 0.04f;
constexpr float kCarSpringKick = 0.75f;
constexpr float kLeastDamagingContact = 0.1f;
constexpr float kLeastReportedContact = 0.05f;

/// A step of this share of the car's own size could carry it through a wall.
constexpr float kSweptShareOfSize = 0.9f;
constexpr int kMaxSweptWalls = 4;
constexpr float kFullWallImpactSpeed = 80.0f;  ///< m/s
constexpr float kLeastFeedbackSpeed = 6.0f;
constexpr float kLeastDamagingSpeed = 10.0f;
constexpr float kFullSpringKickImpact = 0.35f;
constexpr float kFrontImpactSpeedLoss = 10.0f;  ///< m/s at full strength.
constexpr float kRearImpactSpeedLoss = 40.0f;
constexpr float kWallSpinKick = 0.03f;
constexpr float kWallImpactYaw = 0.7f;
constexpr float kImpactDecayPerMs = 0.03f;
constexpr float kLeastReportedImpact = 0.001f;

constexpr float kWallYawDecayPerMs = 0.005f;
constexpr float kWallYawDecayGrowthPerMs = 0.001f;
constexpr float kMaxWallYawKmh = 300.0f;
constexpr float kFastWallKmh = 50.0f;
constexpr float kHeadOnAngle = 1.308997f;  ///< 75 degrees.

enum Side : int
{
    FrontSide = 0,
    RightSide = 1,
    RearSide = 2,
    LeftSide = 3,
};

/// The yaw from the line of a wall to the line of `direction`, in [-pi/2, pi/2].
float AngleToWall(const vector3df& normal, const vector3df& direction)
{
    // Folding by half a turn makes both directions along the wall count as 0: a yaw of 170 degrees
    // becomes -10.
    return std::remainder(YawBetween(normal.cross(kWorldUp), direction), kPi);
}

/// Takes `loss` off a positive speed without turning it round.
float Slowed(float speed, float loss)
{
    return speed > 0.0f ? std::max(0.0f, speed - loss) : speed - loss;
}

}  // namespace

bool PhysicCar::QueryGround(bool longRays, Probe /*probe*/)
{
    // For the player's own car, or without a local player, this stays null and the wheels are
    // probed one by one.
    const PhysicCar* player = IsPlayer() ? nullptr : RaceServices::Get().GetLocalPlayer();
    const bool isFar =
        player && player->GetPosition().getDistanceSquared(GetPosition()) > ombrel::core::square(kCentreProbeDistance);
    const bool found = PhysicObject::QueryGround(longRays, isFar ? Probe::Centre : Probe::Wheels);

    float heights = 0.0f;
    for (int index = 0; index < kWheelCount; ++index)
    {
        const vector3df& ground = m_body.box.wheelPoints[index];
        // Contacts are kept with x and z negated, as is the footprint's centre.
        m_state.wheels[index].contact = {-ground.X, ground.Y, -ground.Z};
        m_state.wheels[index].surface = m_body.box.wheelSurface[index];
        heights += ground.Y;
    }
    m_state.suspension.groundHeight = heights / kWheelCount;
    // Overwrites what RayCastDown() has found, so that call must come after this one.
    m_state.suspension.airHeight = 0.0f;
    return found;
}

void PhysicCar::RayCastDown(const vector3df& from)
{
    const PhysicsWorld* world = PhysicsWorld::GetInstance();
    // Without a world, or with no floor within the ray's 20 m, the air height keeps its value.
    if (RayHit hit; world && world->RayCast(from, kWorldDown, kDownRayLength, hit, BodyFlag::Floor))
        m_state.suspension.airHeight = hit.point.Y - from.Y;
}

void PhysicCar::UpdateContactState()
{
    ContactState& contact = m_state.contact;
    // Must happen before the bits are cleared, or each frame of a lasting contact would look like
    // its first.
    contact.previousFlags = contact.flags;
    const auto [delayMs, fadePerMs] = IsPlayer() ? std::pair(800, 0.07f) : std::pair(700, 0.015f);
    // In a frame of 16 ms the player's value fades by 1.12 and that of another car by 0.24, down
    // to 0.
    if (contact.timerMs > delayMs)
        contact.impactDecay = std::max(0.0f, contact.impactDecay - fadePerMs * static_cast<float>(m_state.frameMs));
    ClearContactBits();
}

void PhysicCar::SetCollisionsDisabled(bool disabled)
{
    uint32_t& flags = m_state.contact.flags;
    flags = disabled ? flags | ContactFlag::NoCollisions : flags & ~ContactFlag::NoCollisions;
}

bool PhysicCar::CollideWith(PhysicCar& other)
{
    TrackCollision* track = TrackCollision::FindInstance();
    return track && m_model.IsDrivable() && other.m_model.IsDrivable() && track->CollideCars(*this, other);
}

const CarFootprint& PhysicCar::UpdateFootprint()
{
    const vector3df backward = -GetForward();
    const vector3df& position = GetPosition();
    const float offset = m_model.frontLength - m_model.rearLength;
    // Negating x and z turns the car's forward direction round, so the world's backward vector
    // serves as the long axis here. The returned reference shows the new values after the next
    // call.
    m_footprint = {.centre = vector3df(-position.X, position.Y, -position.Z) + backward * offset,
                   .axisA = backward,
                   .axisB = m_body.rotation.getAxis(0),
                   .halfLength = (m_model.frontLength + m_model.rearLength) / 2.0f,
                   .halfWidth = m_model.halfWidth};
    return m_footprint;
}

void PhysicCar::OnCarContact(float share, const vector3df& impulse, float angle, const PhysicCar& other)
{
    struct Reaction
    {
        uint32_t side;
        const WheelPattern& springs;
        float springSign;
        int hood, front, rear;
    };
    // The first row whose side is flagged wins, so front goes before rear, and both before the
    // sides. The caller must have set the side's flag by then.
    static constexpr Reaction kReactions[] = {
        {ContactFlag::Front, kPitchPattern, 1.0f, 1, -1, 1},
        {ContactFlag::Rear, kPitchPattern, -1.0f, -1, 1, -1},
        {ContactFlag::Right, kRollPattern, -1.0f, -1, -1, -1},
        {ContactFlag::Left, kRollPattern, 1.0f, -1, 1, 1},
    };
    // A sign of 0 leaves the springs unkicked.
    static constexpr Reaction kNoSide{0, kRollPattern, 0.0f, -1, -1, -1};

    ContactState& contact = m_state.contact;
    const float speed = Horizontal(impulse).getLength();
    contact.carImpactStrength = speed * kCarImpactPerMps;
    contact.timerMs = 0;
    if (IsPlayer())
        RaceServices::Get().OnPlayerContact(Horizontal(impulse), ContactKind::Car, angle * kRadiansToDegrees);

    // At 16 ms, 10 m/s and an impact factor of 1, this is 0.16, which is above the least damaging
    // contact.
    const float amount = m_body.dt * speed * m_model.impactFactor;
    // Turned round, the angle points from the car to the contact, as the choice of the damaged
    // side needs.
    contact.lastAngle = WrapAngle(angle - kPi);
    // A car that brings half of the closing speed or more takes no damage here.
    if (share < 0.5f)
        AddCarDamage(amount, contact.lastAngle);

    const auto found = std::ranges::find_if(kReactions, [this](const Reaction& row) { return HasContact(row.side); });
    const Reaction& reaction = found != std::end(kReactions) ? *found : kNoSide;
    KickSprings(reaction.springs,
                reaction.springSign * std::min(contact.carImpactStrength * kCarSpringKick, kMaxSpringKick));

    // Reports a contact when the frame before had no flags at all, so a car that already leans on
    // a wall stays silent.
    if (contact.flags != 0 && contact.previousFlags == 0)
    {
        if (IsPlayer() && amount > kLeastReportedContact)
            AchievementsManager::GetInstance().MarkCar(&other);
        OnCarContact(reaction.hood, reaction.front, reaction.rear);
    }
}

void PhysicCar::AddCarDamage(float amount, float angle)
{
    if (amount <= kLeastDamagingContact || RaceServices::Get().IsCountdownActive())
        return;
    // The two ramps meet at an amount of 1, where both give 0.25.
    const float damage =
        amount < 1.0f ? Ramp(amount, kLeastDamagingContact, 0.1f, 1.0f, 0.25f) : Ramp(amount, 1.0f, 0.25f, 1.3f, 0.4f);
    // Quarter turns count from 0: 100 degrees gives 2 - 1 = 1, the right side. An angle of exactly
    // 0 would give -1 and is clamped to the front.
    const int side = std::clamp<int>(static_cast<int>(std::ceil(angle / kHalfPi)) - 1, FrontSide, LeftSide);
    // The worst hit counts; lighter ones don't add up.
    m_damage.side[side] = std::max(m_damage.side[side], damage);
}

std::optional<WallSegmentHit> PhysicCar::SweepWallsIfFast()
{
    const vector3df displacement = Horizontal(GetStepDisplacement());
    // The bounds and the outline read below must belong to the present pose.
    m_body.box.Update();
    const aabbox3df& bounds = m_body.box.GetBounds();
    const bool leavesBounds = !bounds.intersects({bounds.Min + displacement, bounds.Max + displacement});

    // The bounds of a car that stands askew are much larger than the car.
    const vector3df local = WorldToLocal(displacement) / kSweptShareOfSize;
    // A car 4.2 m long is swept once a step exceeds 3.78 m along it, which takes 75.6 m/s at 50 ms
    // a frame.
    const bool leavesBox =
        std::abs(local.Z) > m_model.frontLength + m_model.rearLength || std::abs(local.X) > 2.0f * m_model.halfWidth;
    std::optional<WallSegmentHit> hit = leavesBounds || leavesBox ? SweepWalls(displacement) : std::nullopt;

    // In a corner, the push out of one wall can still leave the car behind the next.
    for (int wall = 1; hit && wall < kMaxSweptWalls; ++wall)
    {
        const auto next = SweepWalls(displacement + hit->push);
        if (!next)
            break;
        // The pushes add up, while point and normal remain those of the first wall. After four
        // sweeps the sum is used as it is.
        hit->push += next->push;
    }
    return hit;
}

std::optional<WallSegmentHit> PhysicCar::SweepWalls(const vector3df& displacement)
{
    TrackCollision* track = TrackCollision::FindInstance();
    if (!track)
        return std::nullopt;

    // The outline lies at the height of the position, so the segments are raised to the middle of
    // the car.
    const vector3df lift = kWorldUp * (m_model.height / 2.0f);
    std::optional<WallSegmentHit> deepest;
    int deepestCorner = 0;
    for (int corner = 0; corner < kWheelCount; ++corner)
    {
        const vector3df start = m_body.box.GetOutline()[corner] + lift;
        auto hit = track->IntersectWallSegment({start, start + displacement}, false);
        if (!hit)  // A corner that rests on a wall may start just behind it.
            hit = track->IntersectWallSegment({GetPosition() + lift, start + displacement}, false);
        // The corner that needs the longest push decides, since a shorter one would leave it
        // behind the wall.
        if (hit && (!deepest || hit->push.getLengthSquared() > deepest->push.getLengthSquared()))
        {
            deepest = hit;
            deepestCorner = corner;
        }
    }
    // The bit follows the order of Corner, so RearLeft sets 4. TurnAlongWall() reads these bits
    // through SweptRear.
    if (deepest)
        m_state.contact.flags |= 1u << deepestCorner;
    return deepest;
}

void PhysicCar::CollideWithWalls(const std::optional<WallSegmentHit>& sweep)
{
    if (HasContact(ContactFlag::NoCollisions))
        return;
    if (sweep)
        ResolveWallsAfterSweep(*sweep);
    else
        ResolveWalls(true);
}

void PhysicCar::ResolveWalls(bool full)
{
    TrackCollision* track = TrackCollision::FindInstance();
    // A car at a complete standstill is left where it is, with its contact flags and wall yaw
    // unchanged.
    if (!track || m_state.localVelocity == vector3df())
        return;

    ContactState& contact = m_state.contact;
    const auto ms = static_cast<float>(m_state.frameMs);
    // Less than one decay remains, so the yaw ends at 0 instead of changing its sign.
    if (full && std::abs(contact.wallYaw) < std::abs(contact.wallYawDecay))
    {
        contact.wallYaw = 0.0f;
    }
    else if (full)
    {
        // The decay grows as it goes. At 16 ms, a yaw of 0.5 starts with a decay of 0.04; the next
        // step leaves 0.46 and raises the decay to 0.056.
        contact.wallYaw -= contact.wallYawDecay;
        contact.wallYawDecay += Sign(contact.wallYawDecay) * kWallYawDecayGrowthPerMs * ms;
    }

    const std::optional<WallContact> wall = track->ResolveWallContacts(m_body.box);
    if (!wall)
    {
        contact.flags &= ~(ContactFlag::WallImpact | ContactFlag::TouchingWall);
        contact.wallYaw = 0.0f;
        // Leaving the wall arms the feedback again, so one long touch reports once.
        contact.feedbackArmed = true;
        return;
    }

    // The track has moved the box, and the body has to follow it.
    SetPosition(m_body.box.GetPosition());
    contact.point = wall->point;
    contact.push = wall->push;
    contact.normal = Horizontal(wall->push).getNormalized();
    // TurnAlongWall() must stand first: after a sweep `full` is false, yet the car still has to be
    // turned and slowed.
    if (TurnAlongWall(contact.normal) && full)
    {
        contact.wallYawDecay = ms * contact.wallYaw * kWallYawDecayPerMs;
        OnWallImpact(-contact.normal.dot(GetVelocity()), SafeAcos(contact.normal.dot(GetForward())));
    }
    contact.flags |= ContactFlag::TouchingWall;

    // The turn can swing a corner back into the wall, so the overlap is resolved a second time.
    // Point, push and normal stay those of the first pass.
    if (std::abs(contact.wallYaw) > ombrel::core::kEpsilon)
    {
        AddAngularVelocity({0.0f, contact.wallYaw, 0.0f}, false);
        track->ResolveWallContacts(m_body.box);
        SetPosition(m_body.box.GetPosition());
    }
}

void PhysicCar::ResolveWallsAfterSweep(const WallSegmentHit& hit)
{
    ContactState& contact = m_state.contact;
    // Takes the place of the growing decay: 16 ms leaves 92 percent of the yaw, and 200 ms or more
    // leaves none.
    contact.wallYaw *= std::max(0.0f, 1.0f - static_cast<float>(m_state.frameMs) * kWallYawDecayPerMs);
    contact.point = hit.point;
    contact.push = hit.push;
    contact.normal = hit.normal;

    const float distanceIntoWall = -GetStepDisplacement().dot(hit.normal);
    SetPosition(GetPosition() + hit.push);
    // Clears up any overlap left after the push. Passing false leaves decay and impact to this
    // method, so neither is applied twice in a step.
    ResolveWalls(false);
    // The angle between the car's heading and the wall's normal, as the step without a sweep measures it, so that a
    // hit reports the same angle either way; the impact's strength folds it the same way whichever it is.
    OnWallImpact(distanceIntoWall, SafeAcos(hit.normal.dot(GetForward())));
}

/// Turns and slows a car that drives into the wall. False for one that only leans on it.
bool PhysicCar::TurnAlongWall(const vector3df& normal)
{
    // The two angles have opposite signs when the car points and moves to the same side of the wall's line.
    const vector3df direction = Horizontal(GetVelocity()).getNormalized();
    const float course = AngleToWall(normal, direction);
    const float heading = -AngleToWall(normal, GetForward());
    if (course * heading >= 0.0f)
        return false;

    ContactState& contact = m_state.contact;
    // Positive when moving into the wall: a course 30 degrees into it makes 120 degrees with the
    // normal, hence 30. Moving along the wall gives 0.
    const float incidence = SafeAcos(normal.dot(direction)) - kHalfPi;
    const bool backingIn = GetGear() == kReverseGear && (incidence > 0.0f || HasContact(ContactFlag::SweptRear));
    if (incidence > 0.0f || HasContact(ContactFlag::SweptRear))
        contact.flags |= ContactFlag::Rear;

    const float dt = m_body.dt;
    // Milliseconds times km/h, so 16 ms at 100 km/h is 1600. It is negative while the car rolls
    // backwards.
    const float pace = static_cast<float>(m_state.frameMs) * std::min(m_state.speedKmh, kMaxWallYawKmh);
    // The sign differs, so a slow car is turned the opposite way from a fast one, and far more
    // gently.
    const float gain = m_state.speedKmh > kFastWallKmh ? 0.0008f : -0.00005f;
    const auto turn = [&](float change, float maxStep) {
        // The limit is an angle per step, divided by the step's seconds to bound the yaw rate. It
        // must not be negative, or the clamp's bounds would cross.
        contact.wallYaw = std::clamp(contact.wallYaw + change, -maxStep / dt, maxStep / dt);
    };

    float energyLoss = 0.0f;  // Share per second.
    if (backingIn)
    {
        // The turn follows the side to which the car moves along the wall. The forward axis points away from a wall
        // that the car backs into, so its side of the wall would swing every car the same way, whichever way it
        // slants.
        contact.wallYaw += Sign(course) * 0.0001f * pace * incidence;
        energyLoss = 3.0f;
    }
    else if (std::abs(course) < std::abs(heading))  // Scraping.
    {
        // At a pace of 1600, a course of 0.2 rad changes the yaw by 0.256 for a fast car. One step
        // may turn it by 0.16 rad at most, so it doesn't overshoot the wall's line.
        turn(-gain * pace * course, 0.8f * std::abs(course));
        energyLoss = 0.3f;
    }
    else if (std::abs(course) < kHeadOnAngle)
    {
        // The car moves at least as steeply into the wall as it points, so it loses energy much
        // faster than by scraping.
        turn(-0.00008f * pace * course, std::abs(course));
        energyLoss = 2.0f;
    }
    else
    {
        // A fast car squares up to the wall, but must not swing on past it and end facing backwards.
        turn(-gain * pace * heading,
             gain > 0.0f ? std::max(0.0f, kHalfPi - std::abs(heading)) / 2.0f : std::abs(heading));
        // For a fast car pointing 80 degrees to the wall, the turn above is held to 5 degrees a
        // step, half of what is missing to a right angle.
        energyLoss = 0.4f;
    }
    // Energy goes with the square of speed, hence the root: a loss of 2 over 16 ms leaves 0.968 of
    // the energy and about 0.984 of the speed. The inner limit keeps the root valid in very long
    // steps.
    m_state.localVelocity *= std::sqrt(std::max(0.0f, 1.0f - energyLoss * dt));
    return true;
}

/// `angle` lies between the wall's normal and the car's heading.
void PhysicCar::OnWallImpact(float intoWall, float angle)
{
    ContactState& contact = m_state.contact;
    // Folds the angle so that nose and tail count alike: 150 degrees becomes 30.
    const float obliqueness = angle > kHalfPi ? kPi - angle : angle;
    // 40 m/s at 30 degrees from the normal gives 0.5 * 0.87, about 0.43, before the impact factor.
    const float strength = std::clamp(intoWall / kFullWallImpactSpeed, 0.0f, 1.0f) * std::abs(std::cos(obliqueness)) *
                           m_model.impactFactor;
    contact.wallImpactStrength = strength;
    // The exchange stands last, so a touch too slow to report leaves the feedback armed for a
    // harder one.
    if (IsPlayer() && intoWall > kLeastFeedbackSpeed && std::exchange(contact.feedbackArmed, false))
        RaceServices::Get().OnPlayerContact(contact.normal * strength, ContactKind::Wall, angle * kRadiansToDegrees);

    const float gained = kImpactDecayPerMs * static_cast<float>(m_state.frameMs);
    contact.impactDecay = HasContact(ContactFlag::RaceEnded) ? 0.0f : contact.impactDecay + gained;
    contact.wallImpact = true;

    // The car may have been pushed since the last update, and the nearest corner is looked up in
    // the outline.
    m_body.box.Update();
    const Corner corner = m_body.box.FindNearestCorner(contact.point);
    const bool atFront = corner == FrontLeft || corner == FrontRight;
    const bool atLeft = corner == FrontLeft || corner == RearLeft;
    // The springs and the yaw are kicked in the first of consecutive impact steps; repeating it
    // each step would pile the kicks up.
    const bool firstStep = !contact.previousWallImpact;
    const float springKick = firstStep ? Ramp(strength, 0.0f, 0.0f, kFullSpringKickImpact, kMaxSpringKick) : 0.0f;
    // Below 45 degrees the car's length points at the wall, so the nose or the tail takes the hit;
    // otherwise it is a flank.
    if (obliqueness < kPi / 4.0f)
    {
        float& speed = m_state.localVelocity.Z;
        // A strength of 0.4 takes 4 m/s off at the front and 16 at the rear, stopping at 0. A car
        // already moving off from the wall gains that speed instead.
        speed = atFront ? Slowed(speed, kFrontImpactSpeedLoss * strength)
                        : -Slowed(-speed, kRearImpactSpeedLoss * strength);
        KickSprings(kPitchPattern, atFront ? springKick : -springKick);
        AddWallDamage(intoWall, corner, atFront ? FrontSide : RearSide);
    }
    else
    {
        // Positive yaw swings the nose to the left. A hit at the front left or the rear right
        // therefore needs -1 to turn the struck corner away from the wall.
        const float away = atFront == atLeft ? -1.0f : 1.0f;
        contact.spinKick += away * kWallSpinKick;
        if (firstStep)
            AddAngularVelocity({0.0f, away * kWallImpactYaw * strength, 0.0f}, false);
        KickSprings(kRollPattern, atLeft ? springKick : -springKick);
        AddWallDamage(intoWall, corner, atLeft ? LeftSide : RightSide);
    }

    const bool beganTouching =
        HasContact(ContactFlag::TouchingWall) && !(contact.previousFlags & ContactFlag::TouchingWall);
    contact.flags |= ContactFlag::WallImpact;
    // Looks at the frame before, so a car that grinds along a wall is reported when the impact
    // begins and not in each step.
    if (beganTouching || !(contact.previousFlags & ContactFlag::WallImpact))
    {
        if (IsPlayer() && strength > kLeastReportedImpact)
            AchievementsManager::GetInstance().MarkCar(nullptr);
        const int sign = atFront ? 1 : -1;
        OnSideImpact(sign, -sign, sign, strength);
    }
}

void PhysicCar::AddWallDamage(float intoWall, int corner, int side)
{
    constexpr float kScratchSpeed = 20.5f;  // m/s; up to it an impact adds nothing to the totals.
    if (intoWall <= kLeastDamagingSpeed || RaceServices::Get().IsCountdownActive())
        return;
    // A hit at 35 m/s gives 0.5, of which the corner's entry takes the whole and the side's entry
    // half, 0.25.
    const float damage = Ramp(intoWall, kScratchSpeed, 0.1f, 35.0f, 0.5f);
    for (const auto& [index, share] : {std::pair(corner, 1.0f), std::pair(side, 0.5f)})
    {
        m_damage.sideTotal[index] += intoWall > kScratchSpeed ? damage : 0.0f;
        // Keeps the worst hit up to 1, whereas the totals above add up.
        m_damage.side[index] = std::min(1.0f, std::max(m_damage.side[index], damage * share));
    }
}
