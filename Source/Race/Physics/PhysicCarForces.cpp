/*
 * Works out the forces on a car's front and rear axle for one time step and turns them into a new
 * yaw rate and velocity, in the car's own frame with X sideways and Z forward. Loads, in kg, come
 * first because grip weights surfaces by them; grip then limits the cornering and drive forces.
 * The axle forces are gathered in newtons by adding to them, cut back to what the tyres can hold,
 * and used for the yaw moment. UpdateVelocity finally divides them into accelerations, from which
 * the next UpdateLoads derives weight transfer. The grip ratios of one step likewise set the slide
 * boosts of the next.
 */
#include "Race/Physics/PhysicCar.h"

using ombrel::core::square;

namespace
{

constexpr float kMinAxleLoad = 1.0f;  ///< kg; an axle that lifts off must not divide by zero.
constexpr float kSlopeShare = 0.2f;   ///< Of a slope's force, for each axle.

// While a knock spins the car, these replace the boosts of a slide.
constexpr float kSpinningImpulse = 0.01f;
constexpr float kSpinningBoost = 0.97f;
constexpr float kComputerSpunByPlayerBoost = 0.55f;
constexpr float kComputerSpunByComputerBoost = 1.05f;
// An assisted axle gains this much grip for each share that it lacks.
constexpr float kFrontCatchGain = 5.0f;
constexpr float kRearCatchGain = 10.0f;

// A drag difference of 300 or more between the wheels counts as 0.1. With a difference of 150, an
// axle load of 600 kg and 20 m/s, the side force is 0.05 * 20 * 600 = 600.
constexpr float kMaxScrubDifference = 300.0f;
constexpr float kMaxScrub = 0.1f;

constexpr float kKinematicSpeed = 15.0f;  ///< Below it, the car simply follows its front wheels.
constexpr float kKinematicDriftKmh = 4.0f;
constexpr float kSlipAngleSpeedKmh = 30.0f;
// Stiffness is negative so that the force opposes the slip: a positive slip angle pushes the axle
// towards negative X.
constexpr float kLowSpeedStiffness = -5.0f;
constexpr float kFullStiffnessKmh = 50.0f;
// A tyre that is asked for more than its grip gives that grip and the demand divided by one of these.
constexpr float kFrontSaturation = 3.2f;
constexpr float kFrontDriveRearSaturation = 2.0f;
constexpr float kRearDriveRearSaturation = 6.0f;
constexpr float kBrakingRearSaturation = 5.0f;

constexpr float kMaxSpinImpulse = 3.0f;
constexpr float kSpinImpulseRate = 1.5f;  ///< Share per second.
constexpr float kSpinImpulseForce = 60000.0f;
constexpr float kMaxKick = 15.0f;  ///< m/s
constexpr float kKickRate = 3.1f;  ///< Share per second.
constexpr float kSpinKickLeftPerSecond = 0.01f;

constexpr float kRearDriveTractionCut = 0.8f;
constexpr float kLateralGripUse = 0.85f;
constexpr float kDriftSlide = 0.2f;
constexpr float kDriftEnd = 0.02f;
constexpr int kSlideRecoveryMs = 1000;

constexpr float kSlowStepKmh = 30.0f;
constexpr float kMaxSlowStep = 0.05f;  ///< s
constexpr float kWrongWayBraking = 10.0f;
constexpr float kWrongWayLateralBraking = 0.01f;

// The table is indexed by the value of SurfaceType, so its order must follow that enum. The front
// left wheel on an apron has a flag of its own; the zero entry stands for no flag.
uint32_t SurfaceFlag(SurfaceType surface, int wheel)
{
    using namespace CarFlag;
    constexpr uint32_t kFlags[kSurfaceTypeCount] = {OnAsphalt,    OnBricks,    OnGrass, OnSand, OnSnow, OnIce,
                                                    OnApronOther, OnThickSnow, OnMud,   OnWood, 0};
    return surface == SurfaceType::Apron && wheel == FrontLeft ? OnApronFrontLeft : kFlags[static_cast<int>(surface)];
}

/// The side force of an axle whose wheels roll on different ground.
float Scrub(const WheelState& left, const WheelState& right, float forwardSpeed)
{
    const float difference =
        std::clamp(left.rollingDrag - right.rollingDrag, -kMaxScrubDifference, kMaxScrubDifference);
    return difference * kMaxScrub / kMaxScrubDifference * forwardSpeed * (left.load + right.load);
}

// A demand of 8000 against a grip of 5000 and a divisor of 3.2 gives 5000 + 2500 = 7500. The
// result lies above the grip on purpose of the formula, and ApplyFrictionCircle judges it again
// together with the other forces; a larger divisor leaves less excess.
float Saturated(float force, float gripForce, float divisor)
{
    return std::abs(force) > gripForce ? Sign(force) * (gripForce + std::abs(force) / divisor) : force;
}

/// Resistance can bring the axle to a stop within the step, but cannot turn it back.
float Resisted(float force, float resistance, float stoppingForce)
{
    // The stopping force is the axle's half of the car's momentum divided by the step, so the
    // total is what resistance would have to cancel to reach standstill. At 0.1 m/s, 1000 kg and
    // 0.01 s it is 5000 N; a resistance of 12000 offers 6000 per axle, but only 5000 is taken and
    // the speed ends at zero.
    const float total = force + stoppingForce;
    return force - Sign(total) * std::min(std::abs(total), std::abs(resistance) / 2.0f);
}

}  // namespace

// Runs before UpdateGrip, which multiplies the boosts in, and reads the grip ratios that the last
// ApplyFrictionCircle left.
void PhysicCar::UpdateSlideBoosts()
{
    SetFlag(CarFlag::Locked, false);
    m_state.front.slideBoost = m_state.rear.slideBoost = 1.0f;

    // A knock overrides the slide handling: both axles get the same factor and the early return
    // skips the boosts per axle.
    if (std::abs(m_state.contact.spinImpulse) > kSpinningImpulse)
    {
        const float computerBoost =
            m_state.contact.partnerNotComputer ? kComputerSpunByPlayerBoost : kComputerSpunByComputerBoost;
        m_state.front.slideBoost = m_state.rear.slideBoost = IsComputer() ? computerBoost : kSpinningBoost;
        SetFlag(CarFlag::Locked, true);
        return;
    }

    const bool assisted = IsComputer() || m_state.assistFlag;
    // With a slide of 0.1, an assisted front axle gets a boost of 1.5 and a rear one 2.0. Without
    // assistance, nothing changes until the grip ratio falls below the model's threshold, and then
    // the boost is the fixed lockGrip.
    const auto boost = [&](AxleState& axle, const CarModel::Axle& model, float catchGain, uint32_t lockedFlag) {
        if (axle.gripRatio >= 1.0f || (!assisted && axle.gripRatio >= model.lockThreshold))
            return;
        axle.slideBoost = assisted ? 1.0f + axle.GetSlide() * catchGain : model.lockGrip;
        SetFlag(lockedFlag, true);
    };
    boost(m_state.front, m_model.front, kFrontCatchGain, CarFlag::FrontLocked);
    boost(m_state.rear, m_model.rear, kRearCatchGain, CarFlag::RearLocked);
}

// Must run before this step's forces are gathered, since it still needs the accelerations that
// UpdateVelocity left in the axle forces.
void PhysicCar::UpdateLoads(Step& step)
{
    SuspensionState& ground = m_state.suspension;
    // Clearing the pitch in the state itself removes the slope force in neutral and also levels
    // the projection in UpdateVelocity.
    if (GetGear() == kNeutralGear)
        ground.groundPitch = 0.0f;
    const float levelMass = m_model.mass * std::cos(ground.groundPitch);
    step.slopeForce = -m_model.mass * kGravity * std::sin(ground.groundPitch);
    // The floor matters beyond this method, because UpdateVelocity divides the axle forces by this
    // weight.
    step.weight = std::max(kMinAxleLoad, levelMass * std::cos(ground.groundRoll));
    step.sideSlopeForce = std::sin(ground.groundRoll) * std::abs(levelMass);

    // The last step's accelerations tip the car with these moments, in kg m.
    const vector3df tipping =
        (m_state.front.force + m_state.rear.force) * (step.weight / kGravity * m_model.centreOfMassHeight);
    // Positive pitching moves load from the front axle to the rear; the reverse input swaps the
    // direction.
    const float pitching = (HasInput(CarInput::Reverse) ? -tipping.Z : tipping.Z) * m_model.longitudinalTransfer;
    const float rolling = tipping.X * m_model.lateralTransfer;

    const CarModel::Axle& front = m_model.front;
    const CarModel::Axle& rear = m_model.rear;
    // Each axle's load follows from the distance of the other axle. For 1000 kg, distances of 1.2
    // front and 1.4 rear and a wheelbase of 2.6, the front carries 1400 / 2.6 = 538 kg and the
    // rear 462 kg. A pitching moment of 130 then moves 50 kg to the rear.
    const float frontMoment = step.weight * rear.distance - pitching;
    const float rearMoment = step.weight * front.distance + pitching;
    // One shift serves both axles, so each takes a part of the roll in proportion to its own
    // moment.
    const float shift = rolling / std::max(kMinAxleLoad, (frontMoment * front.track + rearMoment * rear.track) / 2.0f);

    const float speedSquared = square(m_state.localVelocity.Z);
    const float frontDownforce = speedSquared * front.downforce;
    const float rearDownforce = speedSquared * rear.downforce * m_rearDownforceBoost;
    step.downforce = frontDownforce + rearDownforce;

    const auto share = [&](Corner left, Corner right, float moment, float downforce) {
        // Roll only moves load between the two wheels: their sum stays at this value, which is at
        // least kMinAxleLoad. UpdateGrip relies on that when it divides by the sum.
        const float load = std::max(kMinAxleLoad, moment / m_model.wheelbase + downforce);
        m_state.wheels[left].load = (load - moment * shift) / 2.0f;
        m_state.wheels[right].load = (load + moment * shift) / 2.0f;
    };
    share(FrontLeft, FrontRight, frontMoment, frontDownforce);
    share(RearLeft, RearRight, rearMoment, rearDownforce);
}

// Needs the wheel loads and slide boosts of this step. In the air both grips stay zero and no
// surface flag is set.
void PhysicCar::UpdateGrip(Step& step)
{
    m_state.front.grip = m_state.rear.grip = 0.0f;
    SetFlag(CarFlag::AnySurface, false);
    if (!IsGrounded())
        return;

    const float blend = m_state.suspension.surfaceBlend;
    std::array<float, kWheelCount> grips{};
    for (int index = 0; index < kWheelCount; ++index)
    {
        WheelState& wheel = m_state.wheels[index];
        const CarModel::Surface& surface = m_model.GetSurface(wheel.surface);
        const bool isFront = index == FrontLeft || index == FrontRight;
        SetFlag(SurfaceFlag(wheel.surface, index), true);
        // A blend of zero ignores the ground and gives a grip of 1. A surface grip of 0.6 at a
        // blend of 0.5 gives 0.8, and the drag is halved likewise.
        grips[index] = ombrel::core::lerp(1.0f, isFront ? surface.frontGrip : surface.rearGrip, blend);
        wheel.rollingDrag = surface.drag * blend;
        // Sums up to the mean drag of the wheels, which ApplyResistance applies to the whole car.
        // The value is added to, so each step needs a Step that starts at zero.
        step.surfaceDrag += wheel.rollingDrag / kWheelCount;
    }

    // Each wheel's surface counts by the load on the other wheel of its axle.
    const auto surfaceGrip = [&](Corner left, Corner right) {
        const float leftLoad = m_state.wheels[left].load;
        const float rightLoad = m_state.wheels[right].load;
        // With grips of 1.0 left and 0.5 right and loads of 100 and 300, the result is (300 + 50)
        // / 400 = 0.875.
        return (grips[left] * rightLoad + grips[right] * leftLoad) / (leftLoad + rightLoad);
    };
    m_state.front.grip =
        m_gripBoost * m_state.front.slideBoost * m_model.front.grip * surfaceGrip(FrontLeft, FrontRight);
    m_state.rear.grip = m_gripBoost * m_state.rear.slideBoost * m_model.rear.grip * surfaceGrip(RearLeft, RearRight);
}

void PhysicCar::AddRollingForces(const Step& step)
{
    const float speed = m_state.localVelocity.Z;
    // Halved because each axle adds its own part below; there is none in the air.
    const float rolling = IsGrounded() ? speed * m_model.rollingResistance / 2.0f : 0.0f;
    const vector3df slope = vector3df(step.sideSlopeForce, 0.0f, step.slopeForce) * kSlopeShare;
    const auto& wheels = m_state.wheels;

    const float frontScrub = Scrub(wheels[FrontLeft], wheels[FrontRight], speed);
    m_state.front.force += slope + vector3df(frontScrub + rolling * std::sin(m_state.steerAngle), 0.0f,
                                             -rolling * std::cos(m_state.steerAngle));
    m_state.rear.force += slope + vector3df(Scrub(wheels[RearLeft], wheels[RearRight], speed), 0.0f, -rolling);
}

// Uses the grips of UpdateGrip and adds only side forces, except at low speed, where it sets the
// yaw rate directly and adds no force at all.
void PhysicCar::AddCorneringForces()
{
    AxleState& front = m_state.front;
    AxleState& rear = m_state.rear;
    vector3df& velocity = m_state.localVelocity;
    const float speedKmh = std::abs(m_state.speedKmh);
    const float steer = m_state.steerAngle;

    // The driven wheels must be slow as well, so a car that spins its wheels from standstill gets
    // the full tyre model. Here side speed is dropped and the yaw rate follows from geometry: 2
    // m/s, a steering sine of 0.5 and a wheelbase of 2.5 give 0.4 rad/s.
    if (std::max(speedKmh, std::abs(m_state.engine.drivenWheelSpeed)) < kKinematicSpeed &&
        std::abs(velocity.X) * kKmhPerMps < kKinematicDriftKmh)
    {
        velocity.X = front.slipAngle = rear.slipAngle = 0.0f;
        m_state.yawRate = m_state.speedKmh / kKmhPerMps * std::sin(steer) / m_model.wheelbase;
        return;
    }

    // The absolute speed keeps the slip angles within a quarter turn either way when the car rolls
    // backwards; the sign of the steering is swapped instead.
    const float forward = std::abs(velocity.Z);
    const float frontSlip =
        std::atan2(velocity.X + m_state.yawRate * m_model.front.distance, forward) - Sign(velocity.Z) * steer;
    const float rearSlip = std::atan2(velocity.X - m_state.yawRate * m_model.rear.distance, forward);
    // Only the stored angles are zeroed at low speed. The forces below still use the local ones,
    // while UpdateYaw sees zero when it decides whether a drift has ended.
    front.slipAngle = speedKmh > kSlipAngleSpeedKmh ? frontSlip : 0.0f;
    rear.slipAngle = speedKmh > kSlipAngleSpeedKmh ? rearSlip : 0.0f;

    const auto faded = [speedKmh](float stiffness) {
        return Ramp(speedKmh, kKinematicSpeed, kLowSpeedStiffness, kFullStiffnessKmh, stiffness);
    };
    // The timer is run by UpdateSlideRecovery; while it lasts, the rear answers slip with twice
    // the force.
    const float rearStiffness = m_model.rear.corneringStiffness * (m_state.slideRecoveryMs > 0 ? 2.0f : 1.0f);
    const float frontWeight = GetFrontLoad() * kGravity;
    const float rearWeight = GetRearLoad() * kGravity;
    const float frontDemand = frontSlip * faded(m_model.front.corneringStiffness) * frontWeight;
    float rearForce = rearSlip * faded(rearStiffness) * rearWeight;

    const Drivetrain drive = m_model.driveType;
    // Throttle on driven front wheels raises the divisor from 3.2 to at most 4.2, so a pulling
    // axle gets less side force beyond its grip.
    const float pulling = drive == Drivetrain::RearWheel ? 0.0f : std::min(m_state.throttle, 1.0f);
    const float frontForce = Saturated(frontDemand, front.grip * frontWeight, kFrontSaturation + pulling);
    if (drive == Drivetrain::FrontWheel)
    {
        // A player's own full braking raises the rear divisor from 2 to 7. A demand of 8000 with a
        // grip of 5000 then yields 6143 instead of 9000, which makes the rear looser.
        const bool ownBraking = IsPlayerDriven() && !HasInput(CarInput::AssistBraking);
        const float braking = ownBraking ? kBrakingRearSaturation * std::min(m_state.brake, 1.0f) : 0.0f;
        rearForce = Saturated(rearForce, rear.grip * rearWeight, kFrontDriveRearSaturation + braking);
    }
    else if (drive == Drivetrain::RearWheel)
    {
        rearForce = Saturated(rearForce, rear.grip * rearWeight, kRearDriveRearSaturation);
    }
    front.force.X += frontForce * std::cos(steer);
    rear.force.X += rearForce;
}

void PhysicCar::AddImpulses(float dt)
{
    ContactState& contact = m_state.contact;
    contact.spinImpulse = std::clamp(contact.spinImpulse, -kMaxSpinImpulse, kMaxSpinImpulse);
    // Equal and opposite forces on the axles turn the car without pushing it sideways. An impulse
    // of 2 over 0.02 s gives up 0.06, which is 3600 N on each axle, and keeps 1.94.
    const float spin = contact.spinImpulse * kSpinImpulseRate * dt;
    m_state.front.force.X += spin * kSpinImpulseForce;
    m_state.rear.force.X -= spin * kSpinImpulseForce;
    contact.spinImpulse -= spin;

    contact.kick = LimitLength(contact.kick, kMaxKick);
    // The kick goes straight into the velocity, so neither mass nor grip weakens it. What is
    // handed over is taken off the rest, so the total never exceeds the limited kick.
    const vector3df kick = contact.kick * (kKickRate * dt);
    m_state.localVelocity += kick;
    contact.kick -= kick;

    const bool kicked = std::abs(contact.spinKick) > ContactState::kLeastSpinKick;
    // The power makes the decay independent of the step length: two steps of 0.01 s leave the same
    // as one of 0.02 s.
    contact.spinKick = kicked ? contact.spinKick * std::pow(kSpinKickLeftPerSecond, dt) : 0.0f;
}

// Needs the side and drive forces already in place, and must act before ApplyFrictionCircle to
// prevent a slide rather than follow it.
void PhysicCar::AssistTraction()
{
    const float level = static_cast<float>(GetAssistLevel()) / 100.0f;
    if (level == 0.0f || HasFlag(CarFlag::Drifting))
        return;

    const auto spareGrip = [level](const AxleState& axle, float load) {
        // With a grip of 5000 and a side force of 3000, full assistance leaves 4000 for drive and
        // half assistance about 4528. Only forward force is capped; negative values pass
        // unchanged.
        const float gripSquared = square(axle.grip * load * kGravity);
        return std::sqrt(std::max(0.0f, gripSquared - level * std::min(square(axle.force.X), gripSquared)));
    };
    m_state.front.force.Z = std::min(m_state.front.force.Z, spareGrip(m_state.front, GetFrontLoad()));

    float& rearDrive = m_state.rear.force.Z;
    // A rear-wheel drive car is eased off by a fifth instead of being held to the cap: 6000
    // against a cap of 4000 becomes 4800.
    if (const float cap = spareGrip(m_state.rear, GetRearLoad()); rearDrive > cap)
        rearDrive = m_model.driveType == Drivetrain::RearWheel ? rearDrive * kRearDriveTractionCut : cap;
}

// Expects the complete tyre forces, since it scales the whole vector of an axle at once and
// records how far the demand exceeded the grip.
void PhysicCar::ApplyFrictionCircle()
{
    const auto limit = [this](AxleState& axle, Corner left, Corner right, uint32_t slidingFlag) {
        const WheelState& leftWheel = m_state.wheels[left];
        const WheelState& rightWheel = m_state.wheels[right];
        const float used = vector3df(axle.force.X * kLateralGripUse, axle.force.Y, axle.force.Z).getLength();
        const float available = std::max(0.0f, axle.grip * (leftWheel.load + rightWheel.load) * kGravity);
        const bool slides = used > available;

        // In the air the available force is zero and the axle force is still scaled below, but the
        // ratio stays 1 so that the next UpdateSlideBoosts does not take flight for a slide.
        axle.gripRatio = slides && IsGrounded() ? available / used : 1.0f;
        SetFlag(slidingFlag, slides && IsGrounded());
        if (slides)
        {
            // The wheel whose surface has the higher enum value decides the curve for the axle, so
            // the order of SurfaceType matters here too.
            const auto& curve = m_model.GetSurface(std::max(leftWheel.surface, rightWheel.surface)).slideCurve;
            axle.force *=
                curve[std::min(static_cast<size_t>(available / used * CarModel::kSlideCurveSize), curve.size() - 1)];
        }
    };
    limit(m_state.front, FrontLeft, FrontRight, CarFlag::FrontSliding);
    limit(m_state.rear, RearLeft, RearRight, CarFlag::RearSliding);

    // The flag is set only when no wheel is on asphalt. It suspends AssistTraction and holds until
    // UpdateYaw clears it.
    if (m_state.rear.GetSlide() > kDriftSlide && IsPlayerDriven() && !HasFlag(CarFlag::OnAsphalt))
        SetFlag(CarFlag::Drifting, true);
}

void PhysicCar::UpdateSlideRecovery(int dtMs)
{
    const bool locked = HasFlag(CarFlag::Locked);
    // Detects the step in which the lock ends, so this must run once per step, after
    // UpdateSlideBoosts has set the flags. The exchange happens for every car, even those whose
    // timer is kept at zero.
    const bool caught = std::exchange(m_state.wasLocked, locked) && !locked;
    int& timerMs = m_state.slideRecoveryMs;
    if (m_model.driveType != Drivetrain::RearWheel || !UsesAutoThrottle())
        timerMs = 0;
    else if (caught && timerMs <= 0)
        timerMs = kSlideRecoveryMs;
    timerMs = std::max(0, timerMs - dtMs);
}

void PhysicCar::ApplyResistance(const Step& step)
{
    const vector3df& v = m_state.localVelocity;
    // Multiplying by the absolute value keeps the sign of the sideways drag. Downforce costs speed
    // as extra drag, and the slipstream reduces both but not the drag of the ground.
    const vector3df air(m_model.drag * v.X * std::abs(v.X), m_model.drag * v.Y * v.Y,
                        (m_model.drag * v.Z * v.Z + step.downforce) * Sign(v.Z));
    const vector3df resistance = air * (1.0f - m_state.slipstream) + v * step.surfaceDrag;
    const vector3df stoppingForce = v * (step.weight / 2.0f / step.dt);

    for (AxleState* axle : {&m_state.front, &m_state.rear})
    {
        axle->force.X = Resisted(axle->force.X, resistance.X, stoppingForce.X);
        axle->force.Y -= resistance.Y / 2.0f;
        axle->force.Z = Resisted(axle->force.Z, resistance.Z, stoppingForce.Z);
    }
}

// Must run before UpdateVelocity, while the axle forces are still in newtons.
void PhysicCar::UpdateYaw(float dt)
{
    // The car turns in more readily the faster it goes.
    const float speedKmh = std::abs(m_state.speedKmh);
    const float pace = m_model.topSpeedKmh > 0 ? speedKmh / static_cast<float>(m_model.topSpeedKmh) : 0.0f;
    // At half its top speed a rear-wheel drive car gets 8 and others 6.5. Agility divides the
    // inertia, so a higher value means quicker turning; an unset top speed counts as standing
    // still.
    const float agility = m_model.driveType == Drivetrain::RearWheel ? 6.0f + 4.0f * pace : 4.0f + 5.0f * pace;
    const float inertia = m_model.mass * m_model.gyrationSquared / agility;

    const float moment = m_state.front.force.X * m_model.front.distance - m_state.rear.force.X * m_model.rear.distance;
    m_state.yawRate += dt * moment / inertia;

    if (HasFlag(CarFlag::Drifting) && std::abs(m_state.rear.slipAngle) < kDriftEnd &&
        std::abs(m_state.yawRate) < kDriftEnd)
    {
        SetFlag(CarFlag::Drifting, false);
        m_state.front.slipAngle = m_state.rear.slipAngle = 0.0f;
    }
    if (speedKmh <= ombrel::core::kEpsilon)
        m_state.yawRate = 0.0f;
}

void PhysicCar::UpdateVelocity(const Step& step)
{
    // From here on the forces are accelerations, which the next UpdateLoads depends on.
    m_state.front.force /= step.weight;
    m_state.rear.force /= step.weight;

    // Below the threshold a frame of 0.1 s moves and turns the car as if it took 0.05 s, which
    // bounds the change of a slow car in a long frame.
    const float dt = std::abs(m_state.speedKmh) <= kSlowStepKmh ? std::min(step.dt, kMaxSlowStep) : step.dt;
    const vector3df projection(std::cos(m_state.suspension.groundRoll), 1.0f, std::cos(m_state.suspension.groundPitch));
    vector3df change = (m_state.front.force + m_state.rear.force) * projection * dt;
    ClampDirection(change, dt);

    // The car turns under its velocity.
    m_state.yawStep = m_state.yawRate * dt;
    const float sine = std::sin(m_state.yawStep);
    const float cosine = std::cos(m_state.yawStep);
    // The velocity is turned against the yaw, because it keeps its direction in the world while
    // the car's axes rotate. A yaw step of 0.1 turns 20 m/s straight ahead into about -2.0
    // sideways and 19.9 forward.
    const vector3df v = m_state.localVelocity + change;
    m_state.localVelocity = {v.X * cosine - v.Z * sine, v.Y, v.Z * cosine + v.X * sine};
    // Taken from the length, so it is never negative here and includes sideways and vertical
    // motion; the direction of travel is found only in localVelocity.Z.
    m_state.speedKmh = m_state.localVelocity.getLength() * kKmhPerMps;
}

/// A force against the direction of the gear can stop the car, but never drives it the other way.
void PhysicCar::ClampDirection(vector3df& change, float dt) const
{
    const bool reverse = GetGear() == kReverseGear;
    if (GetGear() == kNeutralGear || reverse == (change.Z < 0.0f))
        return;

    const vector3df& velocity = m_state.localVelocity;
    // A car already rolling against its gear is braked: in a forward gear, a change of -0.1 over
    // 0.02 s becomes +0.02. Otherwise a change larger than the speed is cut to it, so 0.05 m/s
    // with a change of -0.2 ends at zero.
    if (reverse != (velocity.Z < 0.0f))
        change = {-kWrongWayLateralBraking * dt * velocity.X, 0.0f, -kWrongWayBraking * dt * change.Z};
    else if (std::abs(change.Z) > std::abs(velocity.Z))
        change = {0.0f, change.Y, -velocity.Z};
}
