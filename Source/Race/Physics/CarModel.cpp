/*
 * Builds the constant side of a car's physics: the parameters become working values and look-up
 * tables, the setup is laid over them, and peak torque, peak power and top speed are worked out
 * from the result. The constructor runs these stages once and in a fixed order, as later ones read
 * members that earlier ones have filled. GetTorque() interpolates the torque table, both for those
 * statistics and for callers.
 */
#include "Race/Physics/CarModel.h"

#include "Race/Cars/CarSetup.h"
#include "Race/Physics/CarData.h"
#include "Race/RaceMath.h"

using enum CarParam;

namespace
{

constexpr float kPercent = 0.01f;
constexpr float kKilo = 1000.0f;
constexpr float kSideMargin = 0.01f;  ///< m
constexpr float kLbFtPerNm = 0.7375621f;
// One horsepower is 33000 ft lb a minute; divided by 2 pi for a turning shaft, that gives 5252.
constexpr float kLbFtRpmPerHp = 5252.0f;
constexpr float kTopSpeedDragFactor = 42.0f;
constexpr float kSecondsPerMinute = 60.0f;

float Raised(float value, float percent)
{
    return value * (1.0f + percent * kPercent);
}

// Stops at zero, so a reduction of more than 100 percent cannot turn the sign around.
float Lowered(float value, float percent)
{
    return value * std::max(0.0f, 1.0f - percent * kPercent);
}

/// The revolutions a minute of a shaft turning `ratio` times for each turn of a wheel rolling at 1 m/s.
float RpmPerMps(float ratio, float wheelRadius)
{
    return ratio * kSecondsPerMinute / (ombrel::core::kTwoPi * wheelRadius);
}

}  // namespace

CarModel::CarModel(const CarData& data, Drivetrain drive, const CarSetup& setup, const GearboxTuning& gearbox)
    : driveType(drive), torque(data.torque), gearTuning(gearbox)
{
    // Empty data leaves the members at their defaults and IsDrivable() false. The stages below
    // would divide by a wheel radius and a mass of zero.
    if (data.IsEmpty())
        return;
    ReadChassis(data);
    ReadSurfaces(data);
    ReadPowertrain(data);
    ApplySetup(setup);
    // Waits for ApplySetup(), which may move the weight. The heavier axle is the nearer one: with
    // a wheelbase of 2.5 m and a front share of 0.6, the front axle is 1 m from the centre of mass
    // and the rear 1.5 m.
    front.distance = wheelbase * (1.0f - frontWeightShare);
    rear.distance = wheelbase * frontWeightShare;
    ComputeStatistics(data.Get(Efficiency));
}

float CarModel::GetTorque(float rpm) const
{
    // At 2350 rpm this is 1350, which gives entry 13 and a fraction of 0.5, halfway to entry 14.
    // Below idle the first entry holds, and past the end of the table the last one. The table must
    // not be empty, or size() - 1 wraps around.
    const int aboveIdle = std::max(0, static_cast<int>(rpm) - CarData::kIdleRpm);
    const auto entry = [this](size_t index) { return static_cast<float>(torque[std::min(index, torque.size() - 1)]); };
    const size_t index = aboveIdle / CarData::kTorqueStepRpm;
    const float fraction = static_cast<float>(aboveIdle % CarData::kTorqueStepRpm) / CarData::kTorqueStepRpm;
    return ombrel::core::lerp(entry(index), entry(index + 1), fraction);
}

void CarModel::ReadChassis(const CarData& data)
{
    using ombrel::core::square;
    mass = data.Get(Mass);
    frontWeightShare = data.Get(FrontWeightShare);
    gyrationSquared = square(data.Get(InertiaLength)) + square(data.Get(InertiaWidth));
    wheelbase = data.Get(Wheelbase);
    centreOfMassHeight = data.Get(CentreOfMassHeight);
    longitudinalTransfer = data.Get(LongitudinalTransfer);
    lateralTransfer = data.Get(LateralTransfer);
    frontLength = data.Get(FrontLength);
    rearLength = data.Get(RearLength);
    halfWidth = data.Get(Width) / 2.0f + kSideMargin;
    height = data.Get(Height);
    drag = data.Get(Drag);
    rollingResistance = data.Get(RollingResistance);
    maxSteerAngle = data.Get(MaxSteerDegrees) * ombrel::core::kDegreesToRadians;
    steerRate = data.Get(SteerRate);
    brakeStrength = data.Get(BrakeStrength);
    frontBrakeShare = data.Get(FrontBrakeShare);
    cornerSpeedScale = data.Get(CornerSpeedScale);

    // The distance stays zero here, because it depends on the weight share after the setup.
    front = {.track = data.Get(FrontTrack),
             .grip = data.Get(FrontGrip),
             .downforce = data.Get(FrontDownforce),
             .corneringStiffness = data.Get(FrontCorneringStiffness),
             .lockThreshold = data.Get(FrontLockThreshold),
             .lockGrip = data.Get(FrontLockGrip)};
    rear = {.track = data.Get(RearTrack),
            .grip = data.Get(RearGrip),
            .downforce = data.Get(RearDownforce),
            .corneringStiffness = data.Get(RearCorneringStiffness),
            .lockThreshold = data.Get(RearLockThreshold),
            .lockGrip = data.Get(RearLockGrip)};
    suspension = {.travelDown = data.Get(TravelDownPercent) * kPercent,
                  .travelUp = data.Get(TravelUpPercent) * kPercent,
                  .stiffness = data.Get(SuspensionStiffness) * kKilo,
                  .damping = data.Get(SuspensionDamping) * kKilo,
                  .bodyStiffness = data.Get(BodySpringStiffnessPercent) * kPercent,
                  .bodyDamping = data.Get(BodySpringDampingPercent) * kPercent,
                  .steerRoll = data.Get(SteerRollPercent) * kPercent,
                  .accelerationPitch = data.Get(AccelerationPitchPercent) * kPercent,
                  .brakingPitch = data.Get(BrakingPitchPercent) * kPercent};
}

void CarModel::ReadSurfaces(const CarData& data)
{
    for (int kind = 0; kind < kSurfaceTypeCount; ++kind)
    {
        Surface& surface = surfaces[kind];
        float exponent = data.Get(SlideExponent);
        // Asphalt and air have no values of their own in the file: they keep a relative grip of 1
        // and no drag, and use the car's general exponent. The runs in the file start at bricks,
        // hence kind - 1.
        if (const auto type = static_cast<SurfaceType>(kind); type != SurfaceType::Asphalt && type != SurfaceType::Air)
        {
            surface.frontGrip = data.Get(SurfaceFrontGrips, kind - 1);
            surface.rearGrip = data.Get(SurfaceRearGrips, kind - 1);
            surface.drag = data.Get(SurfaceDrags, kind - 1);
            exponent = data.Get(SurfaceSlideExponents, kind - 1);
        }
        // Entry 10 stands for half the needed grip: an exponent of 1 gives 0.5, an exponent of 2
        // gives 0.25, and 0 makes the whole curve 1. A negative exponent would make entry 0
        // infinite, so it is raised to zero.
        for (int step = 0; step < kSlideCurveSize; ++step)
            surface.slideCurve[step] = std::pow(static_cast<float>(step) / kSlideCurveSize, std::max(0.0f, exponent));
    }
}

void CarModel::ReadPowertrain(const CarData& data)
{
    redlineRpm = data.GetInt(RedlineRpm);
    shiftRpm = data.GetInt(ShiftRpm);
    upshiftRpmDrop = data.GetInt(UpshiftRpmDrop);
    engineBraking = data.Get(EngineBraking);
    gearCount = data.GetInt(GearCount);
    shiftTimeMs = data.GetInt(ShiftTime);
    wheelRadius = data.Get(WheelRadius);
    wheelInertia = data.Get(WheelInertia);
    frontDriveShare = data.Get(FrontDriveShare);
    frontDriveShareFrontSliding = data.Get(FrontDriveShareFrontSliding);
    frontDriveShareRearSliding = data.Get(FrontDriveShareRearSliding);

    for (int slot = 0; slot < kGearSlotCount; ++slot)
    {
        Gear& gear = gears[slot];
        gear.ratio = data.Get(GearRatios, slot);
        // The tuning has no element for reverse, so forward gear 1 uses element 0. The floor of 1
        // percent keeps a tuned ratio from becoming zero or negative.
        if (slot != kReverseGear && !gearTuning[slot - 1].stock)
            gear.ratio *= static_cast<float>(std::max(1, gearTuning[slot - 1].ratioPercent)) * kPercent;
        const float overall = gear.ratio * data.Get(FinalDrive);
        // Losses cost torque but no revolutions, so the efficiency enters here and not in
        // rpmPerMps.
        gear.wheelRatio = overall * data.Get(Efficiency);
        gear.rpmPerMps = RpmPerMps(overall, wheelRadius);
        // All slots are filled, including those above gearCount, where the file may hold a ratio
        // of zero.
        gear.topSpeed = gear.rpmPerMps == 0.0f ? 0.0f : data.Get(RedlineRpm) / gear.rpmPerMps;
    }
}

void CarModel::ApplySetup(const CarSetup& setup)
{
    // Weight is shifted by adding ballast, so neither axle gets lighter.
    const float share = std::clamp(frontWeightShare + setup.weightShift * kPercent, 0.0f, 1.0f);
    // With 1000 kg, a front share of 0.5 and a shift of 10, the front goes from 500 to 600 kg and
    // the rear keeps its 500. The car then weighs 1100 kg with a front share of 0.545, not 0.6.
    // The next line still needs the old mass and share, so the share is replaced last.
    const float frontMass = mass * std::max(frontWeightShare, share);
    mass = frontMass + mass * (1.0f - std::min(frontWeightShare, share));
    frontWeightShare = frontMass / mass;

    // These two are percentages of the car's own downforce, so 100 changes nothing; for the
    // bonuses below, 0 does.
    front.downforce *= setup.frontDownforce * kPercent;
    rear.downforce *= setup.rearDownforce * kPercent;
    frontBrakeShare = std::clamp(frontBrakeShare + setup.brakeBalanceShift * kPercent, 0.0f, 1.0f);
    brakeStrength = Raised(brakeStrength, setup.brakeBonus);
    highSpeedTorqueFactor = Raised(1.0f, setup.highSpeedTorqueBonus);
    lowSpeedTorqueFactor = Raised(1.0f, setup.lowSpeedTorqueBonus);
    front.grip = Raised(front.grip, setup.gripBonus);
    rear.grip = Raised(rear.grip, setup.gripBonus);
    impactFactor = Lowered(1.0f, setup.impactReduction);
    suspension.steerRoll = Lowered(suspension.steerRoll, setup.reductionP101);
    suspension.accelerationPitch = Lowered(suspension.accelerationPitch, setup.reductionP102);
    suspension.brakingPitch = Lowered(suspension.brakingPitch, setup.reductionP103);
}

void CarModel::ComputeStatistics(float efficiency)
{
    using ombrel::core::truncateToInt;
    const Gear& top = gears[gearCount];
    const float drivePerTorque = RpmPerMps(top.ratio, wheelRadius) * efficiency / GetWheelInertia();
    // Uses the downforce left by the setup, so more wing lowers the computed top speed. The torque
    // bonuses do not enter the statistics.
    const float resistance = (drag + front.downforce + rear.downforce) * kTopSpeedDragFactor;

    bool stillPulls = true;
    for (int step = CarData::kIdleRpm; step <= redlineRpm; step += CarData::kTorqueStepRpm)
    {
        const auto rpm = static_cast<float>(step);
        const float newtonMetres = GetTorque(rpm);
        maxTorqueLbFt = std::max(maxTorqueLbFt, truncateToInt(newtonMetres * kLbFtPerNm));
        // 400 N m at 6000 rpm count as 295 lb ft and 337 hp, both rounded down.
        maxPowerHp = std::max(maxPowerHp, truncateToInt(rpm * newtonMetres * kLbFtPerNm / kLbFtRpmPerHp));

        const float speed = rpm / top.rpmPerMps;
        // Once resistance wins at one step, higher revs no longer count, even if the torque
        // recovers there. If the car does not pull even at idle, topSpeedKmh stays at -1.
        stillPulls = stillPulls && newtonMetres * drivePerTorque * kTyreSlipStiffness > resistance * speed * speed;
        if (stillPulls)
            topSpeedKmh = truncateToInt(speed * kKmhPerMps);
    }
}
