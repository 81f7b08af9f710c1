#pragma once

#include <array>
#include <cstddef>

constexpr size_t kSkillCount = 10;
using SkillValues = std::array<float, kSkillCount>;

/// The skills that something follows from.
enum SkillIndex : size_t
{
    SkillSpeed = 0,
    SkillCornering = 1,
    SkillPower = 2,
    SkillAggression = 4,
    SkillBraking = 5,
    SkillPrecision = 7,
};

/// What the skills come to. The goals read the speed and the power.
struct AISkillOutputs
{
    float cornering = 0.0f;
    float speed = 0.0f;  ///< On the target speeds.
    float power = 0.0f;  ///< On the engine's torque.
    float brakingMargin = 0.0f;
    float lineError = 0.0f;
    float reactionTime = 0.0f;
    float aggression = 0.0f;
    float followingDistance = 0.0f;
};

/// A driver's ten skills, each on a scale from 0 to 10 that it may overshoot.
struct AISkill
{
    static constexpr float kFull = 10.0f;

    /// `a` at a skill of 0 and `b` at 10, and no further.
    float Lerp(SkillIndex index, float a, float b) const;
    /// A tenth of the skill, within the bounds.
    float Clamp(SkillIndex index, float low, float high) const;
    float SpeedFactor(float low, float high) const { return Clamp(SkillSpeed, low, high); }
    float PowerFactor(float low, float high) const { return Clamp(SkillPower, low, high); }
    void ComputeOutputs();

    SkillValues base{};
    SkillValues amplitude{};  ///< Gained when far behind the player, and lost when far ahead.
    SkillValues skill{};
    float speedBonus = 0.0f;
    float accumulatedAdvantage = 0.0f;  ///< Grows while behind the player, and shrinks while ahead.
    AISkillOutputs outputs;
};
