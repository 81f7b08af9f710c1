/*
 * Turns throttle, brake and shifts into the forward force of each axle. UpdateGear() settles the
 * gear, then the engine's rpm, the running shift and the drive torque; UpdateWheels() spins the
 * axles with that torque against the road and hands their slip to SetDriveForces(). The two meet
 * in the engine state: the driven wheel speed that UpdateWheels() leaves is what the rpm follows
 * later. Beside the rpm that drives the car there is a presented one, which for the player runs
 * through an RpmBlend.
 */
#include "App/Core/GameRandom.h"
#include "Race/Physics/PhysicCar.h"

using ombrel::core::kTwoPi;

namespace
{

constexpr float kIdleRpm = CarData::kIdleRpm;
constexpr int kNeutralOverRev = 700;
constexpr float kRpmFollow = 0.1f;  ///< Share of the way to the wheels' rpm, each step.
constexpr int kRevSequenceMs = 150;
constexpr int kRevSpread = 200;
constexpr int kRevDropLossPerGear = 200;

constexpr float kBlipRpm = 1000.0f;
constexpr int kBlipRiseMs = 150;
constexpr int kBlipFallMs = 600;
constexpr int kRpmGlideMs = 200;

constexpr float kSlideRecoveryTorque = 0.15f;
constexpr float kHighSpeedKmh = 100.0f;

constexpr float kRoadCoupling = 4.0f * kGravity;  ///< Share of a wheel's slip that the road takes, per second.
/// In seconds. Over a longer step the wheels would overshoot the road's speed, and ring under braking.
constexpr float kMaxWheelStep = 1.0f / kRoadCoupling;
constexpr float kEngineBrakingScale = 10.0f;
constexpr float kDriftDriveGain = 2.5f;

}  // namespace

// Starts from the value reached so far, so a blend can be restarted midway without a jump. With an
// `overMs` of 0 the next Advance() takes the end value and doesn't divide.
void RpmBlend::Start(float target, int overMs)
{
    *this = {.value = value, .start = value, .end = target, .durationMs = overMs, .active = value != target};
}

void RpmBlend::Snap(float to)
{
    *this = {.value = to, .start = to, .end = to};
}

void RpmBlend::Advance(int dtMs)
{
    if (!active)
        return;
    elapsedMs = std::min(elapsedMs + dtMs, durationMs);
    active = elapsedMs < durationMs;
    // From 2000 to 3000 over 200 ms, the first 50 ms give 2250.
    value =
        active ? ombrel::core::lerp(start, end, static_cast<float>(elapsedMs) / static_cast<float>(durationMs)) : end;
}

void PhysicCar::UpdateGear(int dtMs)
{
    EngineState& engine = m_state.engine;
    engine.gearUpFlag = false;
    if (HasFlag(CarFlag::Reversing))
    {
        SetGear(kReverseGear);
        engine.shiftTimerMs = 0;
    }
    else if (engine.gear == kReverseGear)
    {
        SetGear(1);
    }

    UpdateEngine(dtMs);
    if (engine.gear != kNeutralGear)
        AdvanceShift(dtMs);
    UpdateDriveTorque();

    if (!IsPlayer())
    {
        engine.presentedRpm = engine.rpm;
        engine.presentedGear = engine.gear;
    }
    else if (HasInput(CarInput::Throttle) && !engine.revSequenceActive)
    {
        engine.blend.Snap(engine.rpm);
    }
    else
    {
        engine.blend.Advance(dtMs);
    }
}

void PhysicCar::UpdateEngine(int dtMs)
{
    EngineState& engine = m_state.engine;
    engine.shiftPhase = -1;
    if (engine.gear == kNeutralGear)
    {
        const auto fullRpm = static_cast<float>(m_model.redlineRpm + kNeutralOverRev);
        engine.presentedRpm = engine.rpm = Ramp(m_state.throttle, 0.0f, kIdleRpm, m_state.throttleLimit, fullRpm);
        engine.presentedGear = kNeutralGear;
        return;
    }

    if (!engine.revSequenceActive)
    {
        // The driven wheel speed is negative in reverse, the rpm is not. The share is taken per
        // step, whatever its length: from 3000 towards 5000 one step gives 3200.
        const float wheelRpm = m_model.gears[engine.gear].rpmPerMps * std::abs(engine.drivenWheelSpeed);
        engine.rpm = ombrel::core::lerp(engine.rpm, wheelRpm, kRpmFollow);
    }
    else if (engine.revSequenceMs >= kRevSequenceMs)
    {
        engine.revSequenceActive = false;
    }
    else
    {
        if (engine.revOffset == EngineState::kNoRevOffset)
        {
            // Drawn once and reused by the later steps; AdvanceShift() clears it when an upshift
            // completes. With a drop of 1500, a gear of 2 and a draw of 150 it is 1500 + 150 - 100
            // - 400 = 1150, and steps of 20 ms in a shift of 200 ms take off 115 rpm each.
            engine.revOffset = m_model.upshiftRpmDrop + GameRandomState.Next() % kRevSpread - kRevSpread / 2 -
                               kRevDropLossPerGear * engine.gear;
        }
        engine.rpm -= static_cast<float>(engine.revOffset * dtMs / m_model.shiftTimeMs);
        engine.blend.Snap(engine.rpm);
    }

    if (IsPlayer())
        PresentEngine();
    if (m_model.gearCount == 1 && HasInput(CarInput::Throttle) && engine.shiftTimerMs <= 0)
        engine.shiftPhase = 1;
    engine.rpm = std::clamp(engine.rpm, kIdleRpm, static_cast<float>(m_model.redlineRpm));
    engine.presentedRpm = std::max(kIdleRpm, engine.blend.value);
}

void PhysicCar::PresentEngine()
{
    EngineState& engine = m_state.engine;
    if (engine.blipPending)
    {
        if (engine.blend.active)
            return;
        engine.blipPending = false;
        engine.blend.Start(engine.rpm, kBlipFallMs);
        engine.shiftValue = 1.0f;
    }
    else if (!engine.revSequenceActive)
    {
        // Restarted on each such step, so it closes the share dtMs / 200 of the gap that is left:
        // a tenth for steps of 20 ms.
        engine.blend.Start(engine.rpm, kRpmGlideMs);
        engine.presentedGear = engine.gear;
    }
}

// The sign of the shift timer is the direction: positive runs down to an upshift, negative runs up
// to a downshift, 0 means no shift. Stopping at 0 keeps a long step from crossing over: 10 ms left
// and a step of 16 end at 0, not at -6.
void PhysicCar::AdvanceShift(int dtMs)
{
    EngineState& engine = m_state.engine;
    if (engine.revSequenceActive)
        engine.revSequenceMs += dtMs;

    if (engine.shiftTimerMs > 0)
    {
        engine.shiftTimerMs = std::max(0, engine.shiftTimerMs - dtMs);
        if (engine.shiftTimerMs != 0)
            return;
        engine.revOffset = EngineState::kNoRevOffset;
        SetGear(engine.gear + 1);
        engine.gearUpFlag = true;
    }
    else if (engine.shiftTimerMs < 0)
    {
        engine.shiftTimerMs = std::min(0, engine.shiftTimerMs + dtMs);
        engine.brakedDuringShift |= HasInput(CarInput::Brake);
        if (engine.shiftTimerMs != 0)
            return;
        // The order of the tests matters. For the player the brake mark is used up even if a blip
        // is pending, and a blip becomes pending only if the brake was touched. A pending blip
        // isn't started again.
        if (IsPlayer() && std::exchange(engine.brakedDuringShift, false) && !std::exchange(engine.blipPending, true))
            engine.blend.Start(std::floor(engine.blend.value + kBlipRpm), kBlipRiseMs);
        m_state.throttle = kFullPedal;
        // A value of 0 or more is the target, so a downshift can pass over gears; -1 means one
        // gear down.
        const int pending = std::exchange(engine.pendingGear, -1);
        SetGear(pending >= 0 ? pending : engine.gear - 1);
    }
}

// Torque needs the throttle and no running shift. An engine torque of 300 at half pedal, with the
// slide recovery's 0.15, leaves 22.5 before the tuning factor.
void PhysicCar::UpdateDriveTorque()
{
    EngineState& engine = m_state.engine;
    engine.driveTorque = 0.0f;
    if (!HasInput(CarInput::Throttle) || engine.shiftTimerMs != 0)
        return;

    const float ownFactor = m_state.slideRecoveryMs > 0 ? kSlideRecoveryTorque : 1.0f;
    const float driverFactor = IsComputer() ? m_state.aiTorqueFactor : ownFactor;
    const float tuning =
        m_state.speedKmh > kHighSpeedKmh ? m_model.highSpeedTorqueFactor : m_model.lowSpeedTorqueFactor;
    engine.driveTorque = m_model.GetTorque(engine.rpm) * m_state.throttle / kFullPedal * driverFactor * tuning;
}

// Only all-wheel drive moves its share with the slide. Slides of 0.3 in front and 0.1 at the rear
// put it 0.75 of the way from the rear-sliding to the front-sliding value.
float PhysicCar::GetFrontDriveShare() const
{
    using ombrel::core::lerp;
    if (m_model.driveType != Drivetrain::AllWheel)
        return m_model.driveType == Drivetrain::FrontWheel ? 1.0f : 0.0f;

    const float front = m_state.front.GetSlide();
    const float rear = m_state.rear.GetSlide();
    if (front > 0.0f && rear > 0.0f)
        return lerp(m_model.frontDriveShareRearSliding, m_model.frontDriveShareFrontSliding, front / (front + rear));
    if (front > 0.0f)
        return lerp(m_model.frontDriveShare, m_model.frontDriveShareFrontSliding, front);
    return lerp(m_model.frontDriveShare, m_model.frontDriveShareRearSliding, rear);
}

/// The stability assist takes the braking away from an axle that slides.
float PhysicCar::GetFrontBrakeShare() const
{
    // The level scales the effect when one axle slides, but cancels out when both do: slides of
    // 0.3 in front and 0.1 at the rear give the front a quarter of the braking at any level above
    // 0.
    const float level = IsPlayerDriven() ? static_cast<float>(GetAssistLevel()) / 100.0f : 0.0f;
    const float front = level * m_state.front.GetSlide();
    const float rear = level * m_state.rear.GetSlide();
    if (front > 0.0f && rear > 0.0f)
        return rear / (front + rear);
    if (front > 0.0f)
        return m_model.frontBrakeShare * (1.0f - front);
    return ombrel::core::lerp(m_model.frontBrakeShare, 1.0f, rear);
}

void PhysicCar::UpdateWheels(const Step& step)
{
    EngineState& engine = m_state.engine;
    if (engine.gear == kNeutralGear)
    {
        m_state.front.wheelSpeed = m_state.rear.wheelSpeed = engine.drivenWheelSpeed = 0.0f;
        SetDriveForces(0.0f, 0.0f);
        return;
    }

    const CarModel::Gear& gear = m_model.gears[engine.gear];
    const float circumference = m_model.wheelRadius * kTwoPi;
    const bool coasting = std::abs(m_state.throttle) <= ombrel::core::kEpsilon;
    const float engineDrag = circumference * engine.rpm * m_model.engineBraking * kEngineBrakingScale / step.weight;
    const float driveTorque = (engine.driveTorque - (coasting ? engineDrag : 0.0f)) * gear.wheelRatio;
    const float brakeTorque = circumference * m_model.brakeStrength * m_state.brake / kFullPedal;

    const bool reversing = HasFlag(CarFlag::Reversing);
    const float speed = m_state.speedKmh / kKmhPerMps;
    const bool pullsOutOfRollback = UsesAutoThrottle() && engine.gear == 1 && speed < 0.0f && m_state.throttle > 0.0f;
    // Wheel speeds count as positive in the direction of drive, so in reverse the road's speed
    // changes sign. It does so in a rollback too: at -2 m/s the wheels would otherwise be drawn to
    // -2 while their slip is measured against 2, and the force would point further backwards.
    const float roadSpeed = reversing || pullsOutOfRollback ? -speed : speed;

    const auto spin = [&](AxleState& axle, float driveShare, float brakeShare, bool driven) {
        const float road = IsGrounded() ? kRoadCoupling * (roadSpeed - axle.wheelSpeed) : 0.0f;
        const float torque = (driveShare * driveTorque - brakeShare * brakeTorque) / m_model.GetWheelInertia();
        // At the longest step allowed, the road term closes the whole gap at once. In the air only
        // torque and slope act.
        axle.wheelSpeed += std::min(step.dt, kMaxWheelStep) * (road + torque + step.slopeForce / step.weight / 2.0f);
        if (driven)
            axle.wheelSpeed = std::min(axle.wheelSpeed, gear.topSpeed);
    };
    const float driveShare = GetFrontDriveShare();
    const float brakeShare = GetFrontBrakeShare();
    spin(m_state.front, driveShare, brakeShare, m_model.driveType != Drivetrain::RearWheel);
    spin(m_state.rear, 1.0f - driveShare, 1.0f - brakeShare, m_model.driveType != Drivetrain::FrontWheel);

    // Weighted by the drive share, so an undriven axle has no say in the engine's rpm.
    const float driven = ombrel::core::lerp(m_state.rear.wheelSpeed, m_state.front.wheelSpeed, driveShare);
    engine.drivenWheelSpeed = reversing ? -driven : driven;
    SetDriveForces(m_state.front.wheelSpeed - std::abs(speed), m_state.rear.wheelSpeed - std::abs(speed));
}

/// Starts this step's axle forces.
void PhysicCar::SetDriveForces(float frontSlip, float rearSlip)
{
    // The slip is measured against the magnitude of the speed, so the direction comes in here: in
    // reverse, wheels at 5.2 m/s under a car at -5 slip by 0.2 and push backwards.
    const float stiffness = HasFlag(CarFlag::Reversing) ? -CarModel::kTyreSlipStiffness : CarModel::kTyreSlipStiffness;
    const bool powerDrift = HasFlag(CarFlag::Drifting) && frontSlip > 0.0f && rearSlip > 0.0f;
    const float push = powerDrift ? 1.0f + std::abs(kDriftDriveGain * m_state.rear.slipAngle) : 1.0f;
    const float steer = m_state.steerAngle;
    m_state.front.force = vector3df(std::sin(steer), 0.0f, std::cos(steer) * push) * (frontSlip * stiffness);
    m_state.rear.force = {0.0f, 0.0f, rearSlip * stiffness * push};
}
