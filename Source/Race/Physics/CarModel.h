#pragma once

#include "Data/GameEnums.h"
#include "Race/Collision/SurfaceType.h"

#include <array>
#include <cstdint>
#include <vector>

struct CarData;
struct CarSetup;

inline constexpr int kNeutralGear = -1;
inline constexpr int kReverseGear = 0;
inline constexpr int kMaxForwardGears = 7;
inline constexpr int kGearSlotCount = kMaxForwardGears + 1;

/// The player's own setting of one forward gear.
struct GearTuning
{
    bool stock = true;  ///< The two percentages count only when this is off.
    int ratioPercent = 100;
    int shiftPercent = 100;
};
using GearboxTuning = std::array<GearTuning, kMaxForwardGears>;

/// What does not change while a car drives: its data with the tuning applied, and the tables derived from that.
struct CarModel
{
    static constexpr int kSlideCurveSize = 20;
    /// Newtons of tyre force for each m/s by which a wheel outruns the road.
    static constexpr float kTyreSlipStiffness = 1400.0f;

    struct Axle
    {
        float distance = 0.0f;            ///< m from the centre of mass.
        float track = 0.0f;               ///< m
        float grip = 0.0f;                ///< The friction coefficient on asphalt.
        float downforce = 0.0f;           ///< kg of load, and N of drag, per (m/s)².
        float corneringStiffness = 0.0f;  ///< Side force per load and radian of slip; negative.
        float lockThreshold = 0.0f;       ///< Left with less than this share of the grip that it needs,
        float lockGrip = 0.0f;            ///< an unassisted axle has its grip multiplied by this.
    };

    struct Surface
    {
        float frontGrip = 1.0f;  ///< Relative to asphalt.
        float rearGrip = 1.0f;
        float drag = 0.0f;  ///< N per m/s
        /// What is left of a sliding axle's force, by twentieths of the grip that it would need.
        std::array<float, kSlideCurveSize> slideCurve{};
    };

    struct Gear
    {
        float ratio = 0.0f;
        float wheelRatio = 0.0f;  ///< Wheel torque per engine torque, after losses.
        float rpmPerMps = 0.0f;
        float topSpeed = 0.0f;  ///< m/s at the redline.
    };

    struct Suspension
    {
        float travelDown = 0.0f;  ///< m
        float travelUp = 0.0f;
        float stiffness = 0.0f;      ///< N/m
        float damping = 0.0f;        ///< N s/m
        float bodyStiffness = 0.0f;  ///< This and the next: of the springs that knocks set swinging.
        float bodyDamping = 0.0f;
        float steerRoll = 0.0f;  ///< This and the next two: m/s given to those springs in each step.
        float accelerationPitch = 0.0f;
        float brakingPitch = 0.0f;
    };

    CarModel(const CarData& data, Drivetrain drive, const CarSetup& setup, const GearboxTuning& gearbox = {});

    bool IsDrivable() const { return !torque.empty(); }
    const Surface& GetSurface(SurfaceType type) const { return surfaces[static_cast<size_t>(type)]; }
    /// N m at full throttle.
    float GetTorque(float rpm) const;
    float GetWheelInertia() const { return wheelInertia * wheelRadius * wheelRadius; }

    Drivetrain driveType = Drivetrain::RearWheel;
    float mass = 0.0f;  ///< kg
    float frontWeightShare = 0.0f;
    float gyrationSquared = 0.0f;  ///< m²; the yaw inertia grows with it.
    float wheelbase = 0.0f;        ///< m
    float centreOfMassHeight = 0.0f;
    float longitudinalTransfer = 0.0f;  ///< 1 shifts the load as a rigid body would.
    float lateralTransfer = 0.0f;
    float frontLength = 0.0f;  ///< m ahead of the position.
    float rearLength = 0.0f;
    float halfWidth = 0.0f;
    float height = 0.0f;

    float drag = 0.0f;               ///< N per (m/s)²
    float rollingResistance = 0.0f;  ///< N per m/s
    Axle front;
    Axle rear;
    std::array<Surface, kSurfaceTypeCount> surfaces;
    Suspension suspension;

    float maxSteerAngle = 0.0f;
    float steerRate = 0.0f;      ///< Of the steering by keys.
    float brakeStrength = 0.0f;  ///< The full braking force is about 2 pi times this, in N.
    float frontBrakeShare = 0.0f;
    float impactFactor = 1.0f;
    float cornerSpeedScale = 0.0f;  ///< On the corner speeds that computer drivers and the braking assist aim for.

    std::vector<int32_t> torque;
    int redlineRpm = 0;
    int shiftRpm = 0;
    int upshiftRpmDrop = 0;
    float engineBraking = 0.0f;
    float lowSpeedTorqueFactor = 1.0f;
    float highSpeedTorqueFactor = 1.0f;
    int gearCount = 0;  ///< Forward gears.
    int shiftTimeMs = 0;
    std::array<Gear, kGearSlotCount> gears;  ///< Reverse first.
    GearboxTuning gearTuning;
    float wheelRadius = 0.0f;  ///< m
    float wheelInertia = 0.0f;
    float frontDriveShare = 0.0f;  ///< This and the next two: all-wheel drive only.
    float frontDriveShareFrontSliding = 0.0f;
    float frontDriveShareRearSliding = 0.0f;

    int maxTorqueLbFt = 0;
    int maxPowerHp = 0;
    int topSpeedKmh = -1;

private:
    void ReadChassis(const CarData& data);
    void ReadSurfaces(const CarData& data);
    void ReadPowertrain(const CarData& data);
    void ApplySetup(const CarSetup& setup);
    void ComputeStatistics(float efficiency);
};
