#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// The rows of a car's part table. Rows 24 to 43 are stems, to which the name of the detail model is appended.
enum class CarPart : int
{
    Body = 0,
    MidRes = 1,
    LowRes = 2,
    BoxRes = 3,
    Interior = 4,
    ParticleWheelFL = 5,
    ParticleHeight = 9,
    DriverSeat = 10,
    JumpDamage = 11,
    GlowBacklightL = 12,
    GlowBacklightR = 13,
    GlowHeadlightL = 14,
    GlowHeadlightR = 15,
    GlowNightlightL = 16,
    GlowNightlightR = 17,
    ParticleFireL = 18,
    ParticleFireR = 19,
    HeadlightL = 20,
    HeadlightR = 21,
    BacklightL = 22,
    BacklightR = 23,
    WindowFront = 24,
    WindowRear = 25,
    WindowLeft = 26,
    WindowRight = 27,
    Windows = 28,
    Hood = 29,
    FrontBumper = 30,
    RearBumper = 31,
    RimFL = 32,
    RimBlurFL = 36,
    WheelFL = 40,
    WindowsMid = 44,
    HoodMid = 45,
    FrontBumperMid = 46,
    RearBumperMid = 47,
    RimFLMid = 48,
    RimBlurFLMid = 52,
    WheelFLMid = 56,
};

inline constexpr int kCarPartCount = 60;

struct CarPartRow
{
    std::string_view name;
    bool playerOnly = false;
    bool menuAllowed = true;
};

/// The names that a car's models give their parts.
extern const std::array<CarPartRow, kCarPartCount> kCarPartRows;

constexpr int PartRow(CarPart part)
{
    return static_cast<int>(part);
}
