/*
 * Runs one car's step: it takes the inputs, sums the forces, moves the body, keeps it out of walls
 * and on the ground, and works out whether braking asks for reverse. Update() passes a Step from
 * stage to stage, while m_state carries what must outlast the step. A car that follows a remote
 * one skips the forces and takes its position and velocity from the history. Beside this stand the
 * setters that clamp the controls' values, and the throttle blips of the automatic scheme.
 */
#include "Race/Physics/PhysicCar.h"

#include "App/Core/GameRandom.h"
#include "Data/CarManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/CarSetup.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Control/CarControls.h"
#include "Race/Physics/IRemoteCarHistory.h"
#include "Race/RaceServices.h"

namespace
{

constexpr float kBaseGripBoost = 1.05f;
constexpr float kAssistedGripBoost = 1.15f;
constexpr float kAssistedRearDownforceBoost = 1.2f;
constexpr float kMaxAITorqueFactor = 10.0f;
constexpr float kRemoteSnapHeight = 2.0f;  ///< m

constexpr float kReverseWheelSpeed = 20.0f;  ///< m/s; this and the next: below them, braking asks for reverse.
constexpr float kReverseSpeedKmh = 10.0f;
// The time grows by whole frames and must exceed the delay: at 16 ms, the sixteenth frame passes
// 249 with 256, while the first already passes 14.
constexpr int kReverseDelayMs = 249;
constexpr int kRollingBackDelayMs = 14;

/// How long the throttle is open and shut in turn, in ms.
constexpr int kPulsePatterns[7][10] = {
    {150, 100, 200, 100, 150, 100, 1000, 400, 300, 500}, {250, 300, 300, 900, 200, 200, 500, 800, 200, 500},
    {600, 100, 150, 100, 150, 100, 150, 1000, 300, 500}, {400, 100, 100, 100, 150, 100, 350, 1000, 300, 500},
    {300, 600, 277, 115, 350, 375, 500, 700, 180, 528},  {273, 125, 320, 280, 690, 450, 343, 425, 167, 500},
    {292, 253, 679, 400, 500, 200, 500, 214, 600, 350},
};

GearboxTuning ReadPlayerGearbox(int carIndex)
{
    GearboxTuning gearbox;
    // Without a record of the car, the gearbox keeps its default values.
    if (const auto* record = GetCurrentProfile().GetCarData(CarManager::GetInstance().GetCarAt(carIndex).m_id))
    {
        for (size_t gear = 0; gear < gearbox.size(); ++gear)
            gearbox[gear] = {record->GrD[gear], record->GrR[gear], record->RPM[gear]};
    }
    return gearbox;
}

}  // namespace

PhysicCar::PhysicCar(int carIndex, eControlType controlType, Drivetrain driveType, const CarSetup& setup, bool isPlayer)
    : PhysicCar(CarModel(CarData::Load(carIndex, setup.menuCar), driveType, setup,
                         isPlayer ? ReadPlayerGearbox(carIndex) : GearboxTuning()),
                controlType, isPlayer)
{
}

PhysicCar::PhysicCar(CarModel model, eControlType controlType, bool isPlayer)
    : m_model(std::move(model)), m_controlType(controlType), m_isPlayer(isPlayer)
{
    const float side = m_model.halfWidth;
    m_body.box.SetExtents({m_model.frontLength, m_model.rearLength, side, side, m_model.height});
    m_body.box.SetWheelExtents({m_model.wheelbase / 2.0f, m_model.wheelbase / 2.0f, side, side});
    RefreshAssistBoosts();
    // A derived override can't run from a constructor; the qualified name makes that plain.
    PhysicCar::Reset();
    m_body.box.Update();
}

void PhysicCar::Reset()
{
    PhysicObject::Reset();
    // Must precede the clearing of the state, so that SetGear() compares with the gear really
    // engaged and OnGearChanged() hears of the change.
    SetGear(kNeutralGear);
    m_state = {};
    // The heading lives in the state just cleared, so it is taken from the body's angles again.
    SaveHeading();

    // Static loads: 1200 kg with a front share of 0.6 puts 360 kg on each front wheel and 240 kg
    // on each rear one.
    const float frontMass = m_model.mass * m_model.frontWeightShare;
    m_state.wheels[FrontLeft].load = m_state.wheels[FrontRight].load = frontMass / 2.0f;
    m_state.wheels[RearLeft].load = m_state.wheels[RearRight].load = (m_model.mass - frontMass) / 2.0f;
    SetUpSprings();
}

void PhysicCar::SetFrameTime(int dtMs)
{
    PhysicObject::SetFrameTime(dtMs);
    m_state.frameMs = dtMs;
}

void PhysicCar::Update(int dtMs, bool isPlayer)
{
    // A step without length must not go on: TurnAlongWall() divides by its seconds.
    if (dtMs <= 0 || !m_model.IsDrivable())
        return;
    m_isPlayer = isPlayer;
    SetFrameTime(dtMs);
    // Hands the last step's impact on and clears it for this one. OnWallImpact() tells the first
    // step of an impact by it, also for a car that follows a remote one.
    m_state.contact.previousWallImpact = std::exchange(m_state.contact.wallImpact, false);
    if (FollowsRemoteCar())
    {
        FollowRemoteCar();
        return;
    }

    Step step{.ms = dtMs, .dt = m_body.dt};
    if (isPlayer)
        UpdateAccelerationTimers(dtMs);
    UpdateSlideBoosts();
    TakeInputs();
    UpdateLoads(step);
    UpdateGrip(step);

    UpdateGear(dtMs);
    UpdateWheels(step);
    AddRollingForces(step);
    AddCorneringForces();
    AddImpulses(step.dt);
    AssistTraction();
    ApplyFrictionCircle();
    UpdateSlideRecovery(dtMs);
    ApplyResistance(step);

    UpdateYaw(step.dt);
    // Move() turns the local velocity into a world one, so it must come after this.
    // UpdateReverseRequest() then reads the speed that Move() measured.
    UpdateVelocity(step);
    Move();
    UpdateSuspension(IsPlayer() && m_state.speedKmh > 0.1f);
    UpdateReverseRequest();
}

void PhysicCar::SetControls(CarControls* controls)
{
    m_controls = controls;
    RefreshAssistBoosts();
}

void PhysicCar::RefreshAssistBoosts()
{
    // Level 0, which also stands for a missing set of controls or another car than the player's,
    // gives a grip boost of 1.05 and leaves the rear downforce as it is. Level 100 gives 1.15 and
    // 1.2.
    const float level = m_isPlayer && m_controls ? static_cast<float>(GetAssistLevel()) : 0.0f;
    m_gripBoost = Ramp(level, 0.0f, kBaseGripBoost, 100.0f, kAssistedGripBoost);
    m_rearDownforceBoost = Ramp(level, 0.0f, 1.0f, 100.0f, kAssistedRearDownforceBoost);
}

void PhysicCar::SetThrottle(float value)
{
    // The throttle limit must not fall below 0, since std::clamp needs its bounds in order.
    m_state.throttle = std::clamp(value, 0.0f, m_state.throttleLimit);
}

void PhysicCar::SetBrake(float value)
{
    m_state.brake = std::clamp(value, 0.0f, kFullPedal);
}

void PhysicCar::SetAITorqueFactor(float factor)
{
    m_state.aiTorqueFactor = std::clamp(factor, 0.0f, kMaxAITorqueFactor);
}

void PhysicCar::SetSteerAngle(float angle)
{
    m_state.steerAngle = std::clamp(angle, -m_model.maxSteerAngle, m_model.maxSteerAngle);
}

void PhysicCar::SetGear(int gear)
{
    // On a car with six gears, a request for 7 acts as 6. Asking for the gear already engaged
    // reports no change.
    gear = std::clamp(gear, kNeutralGear, m_model.gearCount);
    if (const int old = std::exchange(m_state.engine.gear, gear); gear != old)
        OnGearChanged(gear > old);
}

float PhysicCar::GetSteerLockRatio() const
{
    if (!m_controls || !IsPlayer())
        return 0.0f;
    // The limit is asked for the side steered to, as the two may differ.
    const float limit = m_controls->GetMaxSteerAngle(m_state.steerAngle < 0.0f ? -1 : 1);
    return limit > 0.0f ? std::abs(m_state.steerAngle) / limit : 0.0f;
}

float PhysicCar::GetPerformanceRatio() const
{
    return m_model.IsDrivable() ? static_cast<float>(m_model.maxPowerHp) / m_model.mass : 0.0f;
}

void PhysicCar::StartPulseMode()
{
    if (!IsPlayer())
        return;
    const int pattern = GameRandomState.Next() % static_cast<int>(std::size(kPulsePatterns));
    // Keeps the old pattern for TakePulsePatternChange() to compare with.
    m_pulse = {.timerMs = kPulsePatterns[pattern][0],
               .pattern = pattern,
               .previousPattern = m_pulse.pattern,
               .throttleOn = true};
}

void PhysicCar::UpdatePulseMode(int dtMs)
{
    if (!IsPlayer() || !UsesAutoThrottle())
        return;

    m_pulse.timerMs -= dtMs;
    if (m_pulse.timerMs <= 0)
    {
        // One call moves on by one phase at most, and time beyond a phase's end is dropped. After
        // the tenth phase a new pattern is drawn.
        if (++m_pulse.step < std::ssize(kPulsePatterns[0]))
        {
            m_pulse.throttleOn = !m_pulse.throttleOn;
            m_pulse.timerMs = kPulsePatterns[m_pulse.pattern][m_pulse.step];
        }
        else
        {
            StartPulseMode();
        }
    }
    // Set anew on each call, so the pattern overrides the player's own throttle bit and leaves the
    // other inputs alone.
    const uint32_t others = m_controls->GetInputFlags() & ~CarInput::Throttle;
    m_controls->SetInputFlags(m_pulse.throttleOn ? others | CarInput::Throttle : others);
}

bool PhysicCar::TakePulsePatternChange()
{
    // The exchange makes the two equal, so a second call gives false. Drawing the same pattern
    // again counts as no change.
    return std::exchange(m_pulse.previousPattern, m_pulse.pattern) != m_pulse.pattern;
}

bool PhysicCar::UsesAutoThrottle() const
{
    return m_controls && m_controls->GetSettings().controlScheme == ControlScheme::AutoThrottle;
}

int PhysicCar::GetAssistLevel() const
{
    return m_controls ? m_controls->GetSettings().assistLevel : 0;
}

void PhysicCar::SetFlag(uint32_t carFlags, bool on)
{
    m_state.flags = on ? m_state.flags | carFlags : m_state.flags & ~carFlags;
}

bool PhysicCar::FollowsRemoteCar() const
{
    const RaceServices& services = RaceServices::Get();
    // A computer car falls in with the remote samples while multiplayer is active but not
    // connected.
    return m_remoteHistory && services.IsMultiplayerActive() &&
           (m_controlType == eControlType::RemoteFollower || (IsComputer() && !services.IsMultiplayerConnected()));
}

void PhysicCar::FollowRemoteCar()
{
    SetPosition(m_remoteHistory->GetInterpolatedPosition());
    m_body.velocity = m_remoteHistory->GetVelocity();
    CollideWithWalls(SweepWallsIfFast());

    QueryGround(true, Probe::Wheels);
    // A car 1.5 m off the ground found is put onto it; one 3 m off keeps the height of its
    // samples.
    if (std::abs(m_body.position.Y - m_state.suspension.groundHeight) < kRemoteSnapHeight)
        PlaceOnGround();
    UpdateFootprint();
    // The walls and the ground may have moved the car since the sweep updated the box.
    m_body.box.Update();
}

void PhysicCar::UpdateAccelerationTimers(int dtMs)
{
    // A timer freezes at its goal and then ignores the throttle. Before that, lifting sets it back
    // to 0, whereas falling below the starting speed with the throttle open merely holds it.
    const auto run = [&](AccelerationTimer& timer, bool started, float goalKmh) {
        if (timer.frozen)
            return;
        if (m_state.throttle <= 0.1f)
            timer.ms = 0;
        else if (m_state.speedKmh >= goalKmh)
            timer.frozen = true;
        else if (started)
            timer.ms += dtMs;
    };
    run(m_state.timerTo100, true, 100.0f);
    run(m_state.timerTo200, m_state.speedKmh >= 100.0f, 200.0f);
}

void PhysicCar::TakeInputs()
{
    if (IsComputer() && GetGear() == kNeutralGear)
        SetGear(1);
    SetFlag(CarFlag::Reversing, HasInput(CarInput::Reverse));
    SetFlag(CarFlag::Braking, HasInput(CarInput::Brake));
    // The brake wins: with both held, UpdateReverseRequest() sees the throttle as off.
    if (HasInput(CarInput::Brake))
        m_state.inputFlags &= ~CarInput::Throttle;
}

void PhysicCar::Move()
{
    m_state.heading = WrapAngle(m_state.heading + m_state.yawRate * m_body.dt);
    m_body.velocity = LocalToWorld(m_state.localVelocity);
    // Sweeps from the old position, so it must come before Integrate().
    const std::optional<WallSegmentHit> sweep = SweepWallsIfFast();

    AddAngularVelocity({0.0f, m_state.yawRate, 0.0f}, false);
    Integrate();
    // Signed and along the car: 10 m/s forwards is 36 km/h, and a purely sideways slide is 0.
    m_state.speedKmh = GetForward().dot(GetVelocity()) * kKmhPerMps;
    PlaceOnGround();

    CollideWithWalls(sweep);
    // The walls may have pushed the car to other ground, so the height is probed and applied
    // again.
    QueryGround(true, Probe::Wheels);
    PlaceOnGround();
}

void PhysicCar::PlaceOnGround()
{
    SetPosition({m_body.position.X, m_state.suspension.groundHeight, m_body.position.Z});
}

void PhysicCar::UpdateReverseRequest()
{
    const float wheelSpeed = m_state.engine.drivenWheelSpeed;
    const bool braking = HasFlag(CarFlag::Braking);
    const bool throttleOff = !HasInput(CarInput::Throttle);
    const auto count = [this](int delayMs) {
        m_state.reverseRequestMs += m_state.frameMs;
        // Once set, the request holds until neither condition below applies.
        m_state.reverseRequested |= m_state.reverseRequestMs > delayMs;
    };

    const bool brakedToAHalt =
        braking && wheelSpeed < kReverseWheelSpeed && std::abs(m_state.speedKmh) < kReverseSpeedKmh;
    if (brakedToAHalt || (HasFlag(CarFlag::Reversing) && m_state.throttle > 0.0f))
    {
        // With the throttle on, the time stands still instead of starting again.
        if (throttleOff)
            count(kReverseDelayMs);
    }
    else if (braking && throttleOff && wheelSpeed < 0.0f && m_state.speedKmh < 0.0f)
    {
        count(kRollingBackDelayMs);
    }
    else
    {
        m_state.reverseRequestMs = 0;
        m_state.reverseRequested = false;
    }
}
