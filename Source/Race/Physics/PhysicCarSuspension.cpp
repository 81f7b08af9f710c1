/*
 * Makes the body of a car pitch, roll and shake on its wheels. Axle forces, steering and rough
 * ground each kick the body springs through KickSprings(); StepSprings() then moves the springs
 * and turns their travel into heave, pitch and roll. The order in UpdateSuspension() counts, as a
 * kick given after the springs have moved would show only a step later. SetUpSprings() has to come
 * first, since it gives the springs their limits and masses.
 */
#include "App/Core/GameRandom.h"
#include "Race/Control/CarControls.h"
#include "Race/Physics/PhysicCar.h"
#include "Race/RaceServices.h"

namespace
{

constexpr float kMinSprungMass = 340.0f;  ///< kg for each wheel.
constexpr float kPitchFollow = 0.33f;
constexpr float kLeastSpan = 0.01f;  ///< m

constexpr float kFullPitchAcceleration = 10.0f;  ///< m/s²
constexpr float kPitchJerk = 0.2f;               ///< m/s² from one step to the next.
constexpr float kHoodImpulse = 0.2f;
constexpr float kBumperImpulse = 0.5f;
constexpr float kLeastRollingLock = 0.1f;

constexpr int kLeastBumpGapMs = 250;
constexpr int kBumpGapSpreadMs = 251;
constexpr float kFullBumpKmh = 150.0f;
constexpr float kSurfaceFadeRate = 2.0f;  ///< Per second; a surface takes effect half as fast.

// Spans with almost no horizontal length count as level. The clamp keeps rounding from pushing the
// sine out of the domain of asin(), which would give NaN.
float Elevation(const vector3df& span)
{
    return Horizontal(span).getLength() < kLeastSpan ? 0.0f
                                                     : std::asin(std::clamp(span.getNormalized().Y, -1.0f, 1.0f));
}

}  // namespace

void PhysicCar::SetUpSprings()
{
    const CarModel::Suspension& suspension = m_model.suspension;
    for (WheelState& wheel : m_state.wheels)
    {
        wheel.bodySpring.stiffness = suspension.bodyStiffness;
        wheel.bodySpring.damping = suspension.bodyDamping;
        wheel.bodySpring.positionMax = suspension.travelUp;
        wheel.bodySpring.positionMin = -suspension.travelDown;
        // Copied before the oscillator gets its mass, so with fresh springs the wheel's own
        // oscillator stays at 0 kg, switched off.
        wheel.wheelSpring = wheel.bodySpring;
        wheel.bodySpring.oscillator.mass = std::max(kMinSprungMass, m_model.mass / kWheelCount);
    }
}

void PhysicCar::KickSprings(const WheelPattern& pattern, float amount)
{
    for (int wheel = 0; wheel < kWheelCount; ++wheel)
        m_state.wheels[wheel].bodySpring.AddImpulse(pattern[wheel] * amount);
}

void PhysicCar::UpdateSuspension(bool playerMoving)
{
    UpdateGroundAngles(playerMoving);
    PitchBody();
    RollBody();
    RideRoughGround();
    StepSprings();
    // StepSprings() has moved the contact points, so the angles are measured again. The previous
    // angles thus come from the first pass of this same step, and a smoothed pitch is smoothed
    // twice.
    UpdateGroundAngles(playerMoving);
}

void PhysicCar::UpdateGroundAngles(bool smooth)
{
    std::array<vector3df, kWheelCount> points;
    for (int index = 0; index < kWheelCount; ++index)
        points[index] = m_state.wheels[index].contact + kWorldUp * m_state.wheels[index].wheelSpring.GetPosition();
    // Only the direction of the sum matters, so it isn't halved. Pitch is positive with the front
    // higher, roll with the left side higher.
    const float pitch = Elevation(points[FrontLeft] - points[RearLeft] + points[FrontRight] - points[RearRight]);
    const float roll = Elevation(points[FrontLeft] - points[FrontRight] + points[RearLeft] - points[RearRight]);

    SuspensionState& state = m_state.suspension;
    state.previousGroundPitch = state.groundPitch;
    state.previousGroundRoll = state.groundRoll;
    state.groundPitch = smooth ? ombrel::core::lerp(state.groundPitch, pitch, kPitchFollow) : pitch;
    state.groundRoll = roll;
}

void PhysicCar::PitchBody()
{
    SuspensionState& state = m_state.suspension;
    const bool upshifting = m_state.engine.shiftTimerMs > 0;
    const bool shiftBegan = !std::exchange(state.wasUpshifting, upshifting) && upshifting;
    const bool held = IsPlayer() && RaceServices::Get().IsRaceRunning();
    // For the player in a running race this stays at 0, so the body doesn't settle and dives only
    // by a sudden loss of acceleration under braking.
    state.sinceShiftMs = shiftBegan || held ? 0 : state.sinceShiftMs + m_state.frameMs;

    const float acceleration = m_state.front.force.Z + m_state.rear.force.Z;
    // Stored before the early returns, so that the next jerk spans one step.
    const float jerk = acceleration - std::exchange(state.previousAcceleration, acceleration);
    const bool accelerating = HasInput(CarInput::Throttle) && (!HasInput(CarInput::Reverse) || m_state.speedKmh < 0.1f);
    const bool braking = HasInput(CarInput::Brake) && !HasInput(CarInput::SilentBrake);
    if ((!accelerating && !braking) || std::abs(m_state.speedKmh) <= 0.05f)
        return;

    const bool settled = state.sinceShiftMs > SuspensionState::kShiftSettleMs;
    const bool dives = (acceleration <= 0.0f && settled) || (jerk < -kPitchJerk && braking);
    if (!dives && acceleration <= 0.0f && jerk < kPitchJerk)
        return;

    const float strength = dives ? m_model.suspension.brakingPitch : m_model.suspension.accelerationPitch;
    KickSprings(kPitchPattern, -strength * std::clamp(acceleration / kFullPitchAcceleration, -1.0f, 1.0f));
    // The impulse is given only when the direction changes. The returns above leave both marks
    // alone, so coasting between two accelerations doesn't bring a second impulse.
    const bool repeated = dives ? state.pitchedByBraking : state.pitchedByAcceleration;
    state.pitchedByBraking = dives;
    state.pitchedByAcceleration = !dives;
    if (!repeated)
        OnBodyImpulse(kHoodImpulse, kBumperImpulse, dives);
}

void PhysicCar::RollBody()
{
    if (!IsPlayer() || !m_controls || m_model.topSpeedKmh <= 0)
        return;
    const float lock = std::abs(m_state.steerAngle) / m_controls->GetMaxSteerAngle(1);
    if (lock <= kLeastRollingLock)
        return;

    // Half the steering lock at half the top speed gives a quarter of the full roll; rolling
    // backwards gives none.
    const float pace = std::min(1.0f, m_state.speedKmh / static_cast<float>(m_model.topSpeedKmh));
    const float amount = m_model.suspension.steerRoll * std::clamp(lock * pace, 0.0f, 1.0f);
    const bool left = m_state.steerAngle > 0.0f;
    KickSprings(left ? WheelPattern{1, 0, 1, 0} : WheelPattern{0, 1, 0, 1}, amount);
    OnSteerRoll(amount, left ? -1 : 1);
}

void PhysicCar::RideRoughGround()
{
    SuspensionState& state = m_state.suspension;
    const auto isRough = [](const WheelState& wheel) { return wheel.surface != SurfaceType::Asphalt; };
    if (std::ranges::count_if(m_state.wheels, isRough) < 2)
    {
        // With the timer at 0, the first bump comes at once on the return to rough ground.
        state.bumpTimerMs = 0;
        state.surfaceBlend = std::max(0.0f, state.surfaceBlend - kSurfaceFadeRate * m_body.dt);
        return;
    }

    state.surfaceBlend = std::min(1.0f, state.surfaceBlend + m_body.dt);
    state.bumpTimerMs -= m_state.frameMs;
    if (state.bumpTimerMs > 0)
        return;
    state.bumpTimerMs = kLeastBumpGapMs + GameRandomState.Next() % kBumpGapSpreadMs;
    const bool rolls = GameRandomState.Next() % 2 == 0;
    const float sign = GameRandomState.Next() % 2 == 0 ? 1.0f : -1.0f;
    KickSprings(rolls ? kRollPattern : kPitchPattern, sign * std::min(1.0f, std::abs(m_state.speedKmh) / kFullBumpKmh));
    OnRoughGround();
}

void PhysicCar::StepSprings()
{
    const CarModel::Suspension& suspension = m_model.suspension;
    const float sagPerKg = (suspension.travelDown + suspension.travelUp) / m_model.mass / 3.0f;

    WheelPattern travel{};
    for (int index = 0; index < kWheelCount; ++index)
    {
        WheelState& wheel = m_state.wheels[index];
        SpringAxis::Oscillator& sag = wheel.bodySpring.oscillator;
        // Load on the partner wheel beyond this oscillator's mass raises it, step by step. With
        // 0.15 m of total travel and a car of 1500 kg, an excess of 300 kg adds 0.15 / 1500 / 3 *
        // 300 = 0.01 m.
        sag.position += sagPerKg * (m_state.wheels[AxlePartner(index)].load - sag.mass);
        for (SpringAxis* spring : {&wheel.bodySpring, &wheel.wheelSpring})
        {
            spring->Step(m_body.dt);
            spring->StepSemiImplicit(m_body.dt, suspension.stiffness, suspension.damping);
        }
        sag.position = std::clamp(sag.position, -suspension.travelDown, suspension.travelUp);
        travel[index] = sag.position + wheel.bodySpring.GetPosition();
        wheel.contact.Y += travel[index];
    }

    SuspensionState& state = m_state.suspension;
    state.bodyHeave = (travel[FrontLeft] + travel[FrontRight] + travel[RearLeft] + travel[RearRight]) / 4.0f;
    // The difference between the mean travels of the two axles: 0.02 at both front wheels and
    // -0.02 at both rear ones give a pitch of 0.04 and no heave.
    state.bodyPitch = (travel[FrontLeft] + travel[FrontRight] - travel[RearLeft] - travel[RearRight]) / 2.0f;
    state.bodyRoll = (travel[FrontLeft] + travel[RearLeft] - travel[FrontRight] - travel[RearRight]) / 2.0f;
}
