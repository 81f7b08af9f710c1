#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ombrel::io
{
class IReadFile;
}

/// The numbers of a ".car" file's parameters. CarModel says what each means; those not listed drive nothing.
enum class CarParam : int
{
    Drag = 0,
    RollingResistance = 1,
    Mass = 2,
    InertiaLength = 3,
    InertiaWidth = 4,
    Wheelbase = 6,
    FrontTrack = 7,
    RearTrack = 8,
    FrontWeightShare = 9,
    CentreOfMassHeight = 10,
    BrakeStrength = 11,
    RedlineRpm = 13,
    ShiftRpm = 14,
    UpshiftRpmDrop = 16,
    Efficiency = 20,
    GearCount = 21,
    GearRatios = 22,  ///< Reverse, then seven forward gears.
    FinalDrive = 30,
    WheelRadius = 31,
    WheelInertia = 32,
    ShiftTime = 33,
    FrontGrip = 34,
    RearGrip = 35,
    FrontDownforce = 36,
    RearDownforce = 37,
    MaxSteerDegrees = 38,
    SlideExponent = 39,
    SuspensionStiffness = 40,  ///< kN/m
    FrontCorneringStiffness = 42,
    RearCorneringStiffness = 43,
    FrontBrakeShare = 44,
    EngineBraking = 46,
    FrontLength = 50,
    Width = 51,
    RearLength = 52,
    Height = 53,
    SurfaceSlideExponents = 54,  ///< This and the next three: nine values, from bricks to wood.
    SurfaceFrontGrips = 64,
    SurfaceRearGrips = 74,
    SurfaceDrags = 83,
    TravelDownPercent = 92,
    TravelUpPercent = 93,
    SuspensionDamping = 94,  ///< kN s/m
    BodySpringStiffnessPercent = 96,
    BodySpringDampingPercent = 97,
    LongitudinalTransfer = 98,
    LateralTransfer = 99,
    SteerRollPercent = 101,
    AccelerationPitchPercent = 102,
    BrakingPitchPercent = 103,
    FrontLockThreshold = 104,
    RearLockThreshold = 105,
    FrontLockGrip = 106,
    RearLockGrip = 107,
    FrontDriveShare = 108,
    FrontDriveShareFrontSliding = 109,
    FrontDriveShareRearSliding = 110,
    CornerSpeedScale = 111,
    SteerRate = 115,
};

/// The contents of a ".car" file.
struct CarData
{
    static constexpr size_t kParameterCount = 116;
    static constexpr int kFixedOne = 4096;
    static constexpr int kIdleRpm = 1000;  ///< Where the torque table starts.
    static constexpr int kTorqueStepRpm = 100;

    /// Nothing, and a log line that names the file, when it is damaged or describes no car that could drive.
    static std::optional<CarData> Read(ombrel::io::IReadFile& file);
    /// The file of a row of the car manager's table, or of the menu car that stands in for it. After an error the data
    /// is empty, and a car built from it does not move.
    static CarData Load(int carIndex, bool menuCar);

    bool IsEmpty() const { return torque.empty(); }
    /// `offset` counts on from the first of a run of parameters.
    float Get(CarParam param, int offset = 0) const;
    int GetInt(CarParam param) const { return parameters[static_cast<size_t>(param)] / kFixedOne; }

    std::array<int32_t, kParameterCount> parameters{};  ///< 20.12 fixed point.
    std::vector<int32_t> torque;                        ///< N m
};
