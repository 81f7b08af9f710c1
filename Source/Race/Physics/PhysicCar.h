#pragma once

#include "Race/Control/CarInput.h"
#include "Race/Control/ControlSettings.h"
#include "Race/Physics/CarData.h"
#include "Race/Physics/CarModel.h"
#include "Race/Physics/CarState.h"
#include "Race/Physics/PhysicObject.h"

#include <optional>
#include <utility>

class CarControls;
class IRemoteCarHistory;
struct WallSegmentHit;

/// What the followed navigation line tells the braking and steering assists. Positive is left, as for steering.
struct LineAdvice
{
    float speedKmh = 0.0f;       ///< The speed to drive at here.
    float turnRadius = 0.0f;     ///< m
    float turnDirection = 0.0f;  ///< How the line bends, in the driving direction.
    float steerToLine = 0.0f;    ///< The angle from the car's heading to the line's point ahead.
};

/// The driving model: forces are summed per axle in the ground plane, and the body rides on the ground under its
/// wheels. Each frame the controls are updated, then the car, and UpdateContactState() ends it.
class PhysicCar : public PhysicObject
{
public:
    /// Takes the data of a row of the car manager's table and, for the player, the gears tuned in the profile.
    PhysicCar(int carIndex, eControlType controlType, Drivetrain driveType, const CarSetup& setup, bool isPlayer);
    PhysicCar(CarModel model, eControlType controlType, bool isPlayer);

    void Update(int dtMs, bool isPlayer);

    void Reset() override;
    void SetFrameTime(int dtMs) override;
    /// Chooses the probe by itself, by the distance to the player.
    bool QueryGround(bool longRays, Probe probe) override;

    virtual bool IsPlayer() const { return m_isPlayer; }
    virtual bool IsMenuCar() const { return false; }
    virtual void SetControlType(eControlType type) { m_controlType = type; }
    eControlType GetControlType() const { return m_controlType; }

    /// Null when the car has none. They are not owned.
    CarControls* GetControls() const { return m_controls; }
    void SetControls(CarControls* controls);
    /// Takes over the stability assist of the controls' settings.
    void RefreshAssistBoosts();
    void SetRemoteHistory(const IRemoteCarHistory* history) { m_remoteHistory = history; }

    // What the controls need of the race logic.
    /// Nothing without navigation lines; the braking and steering assists are then idle.
    virtual std::optional<LineAdvice> GetLineAdvice() { return std::nullopt; }
    /// The steering angle that the car's controller asks for.
    virtual float GetSteerInput() const { return 0.0f; }
    virtual void SetLineGain(float /*gain*/) {}

    void SetThrottle(float value);
    void SetBrake(float value);
    void SetAITorqueFactor(float factor);
    void SwapThrottleAndBrake() { std::swap(m_state.throttle, m_state.brake); }
    void SetSteerAngle(float angle);
    void SetGear(int gear);
    void SetAssistFlag(bool on) { m_state.assistFlag = on; }
    void SaveHeading() { m_state.heading = m_body.angles.Y; }

    const CarModel& GetModel() const { return m_model; }
    const CarState& GetState() const { return m_state; }
    CarState& GetState() { return m_state; }
    const DamageState& GetDamage() const { return m_damage; }
    DamageState& GetDamage() { return m_damage; }

    bool HasFlag(uint32_t carFlags) const { return (m_state.flags & carFlags) != 0; }
    bool HasInput(uint32_t carInputs) const { return (m_state.inputFlags & carInputs) != 0; }
    bool HasContact(uint32_t contactFlags) const { return (m_state.contact.flags & contactFlags) != 0; }
    /// Negative backwards.
    float GetSpeedKmh() const { return m_state.speedKmh; }
    float GetThrottle() const { return m_state.throttle; }
    float GetBrake() const { return m_state.brake; }
    float GetSteerAngle() const { return m_state.steerAngle; }
    /// How much of the steering limit the player uses, from 0; always 0 for other cars.
    float GetSteerLockRatio() const;
    int GetGear() const { return m_state.engine.gear; }
    float GetRpm() const { return m_state.engine.rpm; }
    int GetMaxPowerHp() const { return m_model.maxPowerHp; }
    int GetMaxTorqueLbFt() const { return m_model.maxTorqueLbFt; }
    int GetTopSpeedKmh() const { return m_model.topSpeedKmh; }
    /// hp per kg.
    float GetPerformanceRatio() const;

    /// Ends the frame's contacts.
    virtual void UpdateContactState();
    void ClearContactBits() { m_state.contact.flags &= ~ContactFlag::ThisFrame; }
    void SetCollisionsDisabled(bool disabled);
    /// Repairs the damage.
    void ClearContacts() { m_damage = {}; }

    /// Parts the two cars if they overlap. True when they touched.
    bool CollideWith(PhysicCar& other);
    const CarFootprint& UpdateFootprint();
    /// `share` is this car's part in the closing speed; `angle` points from the contact to the car.
    void OnCarContact(float share, const vector3df& impulse, float angle, const PhysicCar& other);
    /// Sets the air height to that of the floor below the point, relative to the point.
    void RayCastDown(const vector3df& from);

    /// The local player's car revs on the grid when its throttle is automatic.
    void StartPulseMode();
    void UpdatePulseMode(int dtMs);
    /// True once after each new pattern of blips.
    bool TakePulsePatternChange();

protected:
    // What the visible car makes of the physics. Signs are 1 or -1.
    virtual void OnGearChanged(bool /*up*/) {}
    virtual void OnCarContact(int /*hoodSign*/, int /*frontSign*/, int /*rearSign*/) {}
    virtual void OnSideImpact(int /*hoodSign*/, int /*frontSign*/, int /*rearSign*/, float /*strength*/) {}
    virtual void OnBodyImpulse(float /*hoodFactor*/, float /*bumperFactor*/, bool /*braking*/) {}
    virtual void OnSteerRoll(float /*amount*/, int /*side*/) {}
    virtual void OnRoughGround() {}

    CarState m_state;
    DamageState m_damage;

private:
    /// What one step's stages hand on to the next. Forces are in newtons and in the car's frame.
    struct Step
    {
        int ms = 0;
        float dt = 0.0f;
        float weight = 0.0f;  ///< The kg that rest on the wheels.
        float slopeForce = 0.0f;
        float sideSlopeForce = 0.0f;
        float downforce = 0.0f;
        float surfaceDrag = 0.0f;  ///< N per m/s
    };

    /// A value for each wheel.
    using WheelPattern = std::array<float, kWheelCount>;
    static constexpr WheelPattern kPitchPattern{1, 1, -1, -1};
    static constexpr WheelPattern kRollPattern{1, -1, 1, -1};

    bool IsComputer() const { return m_controlType == eControlType::Controller; }
    bool IsPlayerDriven() const { return m_controlType == eControlType::Player; }
    bool IsGrounded() const { return m_state.suspension.airHeight <= 0.1f; }
    bool UsesAutoThrottle() const;
    int GetAssistLevel() const;
    void SetFlag(uint32_t carFlags, bool on);
    float GetFrontLoad() const { return m_state.wheels[FrontLeft].load + m_state.wheels[FrontRight].load; }
    float GetRearLoad() const { return m_state.wheels[RearLeft].load + m_state.wheels[RearRight].load; }

    bool FollowsRemoteCar() const;
    void FollowRemoteCar();
    void UpdateAccelerationTimers(int dtMs);
    void TakeInputs();
    void Move();
    void PlaceOnGround();
    void UpdateReverseRequest();

    void UpdateSlideBoosts();
    void UpdateLoads(Step& step);
    void UpdateGrip(Step& step);
    void AddRollingForces(const Step& step);
    void AddCorneringForces();
    void AddImpulses(float dt);
    void AssistTraction();
    void ApplyFrictionCircle();
    void UpdateSlideRecovery(int dtMs);
    void ApplyResistance(const Step& step);
    void UpdateYaw(float dt);
    void UpdateVelocity(const Step& step);
    void ClampDirection(vector3df& change, float dt) const;

    void UpdateGear(int dtMs);
    void UpdateEngine(int dtMs);
    void PresentEngine();
    void AdvanceShift(int dtMs);
    void UpdateDriveTorque();
    float GetFrontDriveShare() const;
    float GetFrontBrakeShare() const;
    void UpdateWheels(const Step& step);
    void SetDriveForces(float frontSlip, float rearSlip);

    std::optional<WallSegmentHit> SweepWalls(const vector3df& displacement);
    std::optional<WallSegmentHit> SweepWallsIfFast();
    void CollideWithWalls(const std::optional<WallSegmentHit>& sweep);
    void ResolveWalls(bool full);
    void ResolveWallsAfterSweep(const WallSegmentHit& hit);
    bool TurnAlongWall(const vector3df& normal);
    void OnWallImpact(float intoWall, float angle);
    void AddCarDamage(float amount, float angle);
    void AddWallDamage(float intoWall, int corner, int side);

    void SetUpSprings();
    void KickSprings(const WheelPattern& pattern, float amount);
    void UpdateSuspension(bool playerMoving);
    void UpdateGroundAngles(bool smooth);
    void PitchBody();
    void RollBody();
    void RideRoughGround();
    void StepSprings();

    CarModel m_model;
    eControlType m_controlType = eControlType::None;
    bool m_isPlayer = false;
    CarControls* m_controls = nullptr;
    const IRemoteCarHistory* m_remoteHistory = nullptr;
    float m_gripBoost = 0.0f;
    float m_rearDownforceBoost = 0.0f;
    CarFootprint m_footprint;
    PulseState m_pulse;
};
