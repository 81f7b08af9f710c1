#pragma once

#include "Race/Collision/SurfaceType.h"
#include "Race/Physics/CarModel.h"
#include "Race/Physics/CollisionBox.h"
#include "Race/Physics/SpringAxis.h"

#include <array>
#include <cstdint>

class PhysicCar;

/// The bits of CarState::flags.
namespace CarFlag
{
inline constexpr uint32_t FrontSliding = 1u << 0;
inline constexpr uint32_t RearSliding = 1u << 1;
inline constexpr uint32_t Sliding = FrontSliding | RearSliding;
inline constexpr uint32_t OnAsphalt = 1u << 2;  ///< This and the next ten: under any wheel.
inline constexpr uint32_t OnBricks = 1u << 3;
inline constexpr uint32_t OnGrass = 1u << 4;
inline constexpr uint32_t OnSand = 1u << 5;
inline constexpr uint32_t OnSnow = 1u << 6;
inline constexpr uint32_t OnIce = 1u << 7;
inline constexpr uint32_t OnApronFrontLeft = 1u << 8;
inline constexpr uint32_t OnApronOther = 1u << 9;
inline constexpr uint32_t OnThickSnow = 1u << 10;
inline constexpr uint32_t OnMud = 1u << 11;
inline constexpr uint32_t OnWood = 1u << 12;
inline constexpr uint32_t AnySurface = 0x1FFC;
inline constexpr uint32_t Reversing = 1u << 13;
inline constexpr uint32_t Braking = 1u << 14;
inline constexpr uint32_t Drifting = 1u << 16;
inline constexpr uint32_t FrontLocked = 1u << 22;  ///< The axle's grip is scaled because it slides.
inline constexpr uint32_t RearLocked = 1u << 23;
inline constexpr uint32_t Locked = FrontLocked | RearLocked;
}  // namespace CarFlag

/// The bits of ContactState::flags. Bits 0 to 3 are the corners with which a wall sweep hit.
namespace ContactFlag
{
inline constexpr uint32_t SweptRear = 1u << RearLeft | 1u << RearRight;
inline constexpr uint32_t Front = 1u << 4;  ///< This and the next three: where another car hit this one.
inline constexpr uint32_t Rear = 1u << 5;
inline constexpr uint32_t Left = 1u << 6;
inline constexpr uint32_t Right = 1u << 7;
inline constexpr int OtherCarShift = 4;  ///< The same four, shifted by this, say where the other car was hit.
inline constexpr uint32_t WallImpact = 1u << 12;
inline constexpr uint32_t ThisFrame = 0x1FFF;  ///< The bits that last for one frame.
inline constexpr uint32_t NoCollisions = 1u << 13;
inline constexpr uint32_t ResetOntoTrack = 1u << 14;
inline constexpr uint32_t RaceEnded = 1u << 15;
inline constexpr uint32_t TouchingWall = 1u << 16;
}  // namespace ContactFlag

/// Throttle and brake run from 0 to this.
inline constexpr float kFullPedal = 100.0f;

struct AxleState
{
    vector3df force;  ///< In the car's frame: N during a step, and per kg of the car once it is over.
    float grip = 0.0f;
    float gripRatio = 1.0f;   ///< The grip that it has over the grip that it needs; at most 1.
    float slideBoost = 1.0f;  ///< On the grip.
    float slipAngle = 0.0f;
    float wheelSpeed = 0.0f;  ///< m/s at the tread, positive in the direction of the gear.

    /// How far the axle is beyond its grip, 0 to 1.
    float GetSlide() const { return 1.0f - gripRatio; }
};

struct WheelState
{
    SurfaceType surface = SurfaceType::Asphalt;
    float load = 0.0f;         ///< kg
    float rollingDrag = 0.0f;  ///< N per m/s
    vector3df contact;         ///< The ground under the wheel, with x and z negated.
    SpringAxis bodySpring;     ///< Carries the body.
    SpringAxis wheelSpring;    ///< Moves the wheel itself.
};

/// Glides the rpm that the player sees and hears towards a target.
struct RpmBlend
{
    void Start(float target, int overMs);
    void Snap(float to);
    void Advance(int dtMs);

    float value = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    int elapsedMs = 0;
    int durationMs = 0;
    bool active = false;
};

struct EngineState
{
    static constexpr int kNoRevOffset = -1;

    int gear = kNeutralGear;
    int shiftTimerMs = 0;     ///< Positive during an upshift, negative during a downshift.
    int pendingGear = -1;     ///< What a downshift ends in; -1 for the next lower gear.
    bool gearUpFlag = false;  ///< An upshift ended in this step.
    float rpm = 1000.0f;
    float driveTorque = 0.0f;       ///< N m
    float drivenWheelSpeed = 0.0f;  ///< m/s, negative in reverse.

    float presentedRpm = 1000.0f;  ///< This and the rest: for the HUD and the engine sound.
    int presentedGear = kNeutralGear;
    RpmBlend blend;
    bool blipPending = false;
    bool brakedDuringShift = false;
    bool revSequenceActive = false;  ///< The revs are dropping in an upshift.
    int revSequenceMs = 0;
    int revOffset = kNoRevOffset;
    int shiftPhase = 0;
    float shiftValue = 0.0f;
};

struct ContactState
{
    static constexpr float kLeastSpinKick = 0.001f;

    uint32_t flags = 0;  ///< ContactFlag bits.
    uint32_t previousFlags = 0;
    bool wallImpact = false;  ///< In this step.
    bool previousWallImpact = false;
    bool feedbackArmed = false;  ///< The car has been clear of the walls since the camera was last shaken.

    float impactDecay = 0.0f;
    int timerMs = 0;  ///< Since the last contact with a car.
    float carImpactStrength = 0.0f;
    float wallImpactStrength = 0.0f;
    float lastAngle = 0.0f;
    const PhysicCar* partner = nullptr;  ///< The car touched last.
    bool partnerNotComputer = false;

    vector3df point;  ///< This and the next two: of the last contact with a wall.
    vector3df normal;
    vector3df push;
    float wallYaw = 0.0f;  ///< rad/s that turn the car along a wall.
    float wallYawDecay = 0.0f;

    vector3df kick;            ///< m/s in the car's frame, handed over in the next frames.
    float spinImpulse = 0.0f;  ///< Likewise for the yaw.
    float spinKick = 0.0f;     ///< Radians of steering away from a wall.
};

/// By side: 0 front, 1 the -x side, 2 rear, 3 the +x side.
struct DamageState
{
    std::array<float, 4> side{};         ///< 0 to 1.
    std::array<float, 4> sideTotal{};    ///< The sum of all wall impacts.
    std::array<float, 4> appliedSide{};  ///< What the damage visuals show.
};

struct SuspensionState
{
    static constexpr int kShiftSettleMs = 350;

    float groundHeight = 0.0f;
    float airHeight = 0.0f;
    float groundPitch = 0.0f;  ///< Positive nose up.
    float groundRoll = 0.0f;   ///< Positive left side up.
    float previousGroundPitch = 0.0f;
    float previousGroundRoll = 0.0f;
    float surfaceBlend = 0.0f;  ///< 0 to 1: how far a surface other than asphalt has taken effect.
    int bumpTimerMs = 0;

    float bodyHeave = 0.0f;  ///< This and the next two: m of spring travel.
    float bodyPitch = 0.0f;  ///< Front less rear.
    float bodyRoll = 0.0f;   ///< Left less right.

    float previousAcceleration = 0.0f;  ///< m/s²
    int sinceShiftMs = kShiftSettleMs;
    bool wasUpshifting = false;
    bool pitchedByAcceleration = false;
    bool pitchedByBraking = false;
};

/// The throttle blips of a car that waits on the grid.
struct PulseState
{
    int timerMs = 0;
    int step = 0;
    int pattern = 0;
    int previousPattern = 0;
    bool throttleOn = false;
};

/// Times a run up to a speed.
struct AccelerationTimer
{
    int ms = 0;
    bool frozen = false;
};

/// Everything of the car model that changes while driving; a rewind copies it whole.
struct CarState
{
    uint32_t flags = 0;       ///< CarFlag bits.
    uint32_t inputFlags = 0;  ///< CarInput bits.
    int frameMs = 0;

    float throttle = 0.0f;
    float throttleLimit = kFullPedal;
    float brake = 0.0f;
    float aiTorqueFactor = 1.0f;
    float steerAngle = 0.0f;
    float steeringWheel = 0.0f;  ///< Radians from straight ahead, before the limit of the speed is applied.
    bool assistFlag = false;     ///< Slides are caught as they are for computer cars.
    int lineSide = 1;            ///< The side of the followed line that the car is on.

    vector3df localVelocity;  ///< m/s: lateral, vertical, forward.
    float speedKmh = 0.0f;    ///< Negative backwards.
    float yawRate = 0.0f;     ///< rad/s
    float yawStep = 0.0f;
    float heading = 0.0f;
    float slipstream = 0.0f;  ///< The share of the air's drag that a car ahead takes away.

    AxleState front;
    AxleState rear;
    std::array<WheelState, kWheelCount> wheels;
    EngineState engine;
    ContactState contact;
    SuspensionState suspension;

    int reverseRequestMs = 0;
    bool reverseRequested = false;
    int slideRecoveryMs = 0;
    bool wasLocked = false;
    AccelerationTimer timerTo100;
    AccelerationTimer timerTo200;  ///< From 100 km/h.
};
