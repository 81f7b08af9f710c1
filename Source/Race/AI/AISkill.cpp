/*
 * Turns skills on the 0 to 10 scale into the factors that the goals read. The outputs are stored,
 * so `ComputeOutputs` has to run again after `skill` changes.
 */
#include "Race/AI/AISkill.h"

#include "Race/RaceMath.h"

#include <algorithm>

float AISkill::Lerp(SkillIndex index, float a, float b) const
{
    return Ramp(skill[index], 0.0f, a, kFull, b);
}

float AISkill::Clamp(SkillIndex index, float low, float high) const
{
    // Unlike `Lerp`, this can follow a skill past 10: 12 gives 1.2 if `high` allows it.
    return std::clamp(skill[index] / kFull, low, high);
}

void AISkill::ComputeOutputs()
{
    // Some ranges run downwards, so that more skill means a smaller value: a braking skill of 5
    // gives a margin of 1.375, and 10 gives 1.
    outputs = {.cornering = Lerp(SkillCornering, 0.7f, 1.0f),
               .speed = Lerp(SkillSpeed, 0.5f, 1.0f),
               .power = Lerp(SkillPower, 0.5f, 1.0f),
               .brakingMargin = Lerp(SkillBraking, 1.75f, 1.0f),
               .lineError = Lerp(SkillPrecision, 0.5f, 0.0f),
               .reactionTime = Lerp(SkillPrecision, 225.0f, 0.0f),
               .aggression = Lerp(SkillAggression, 0.8f, 1.1f),
               .followingDistance = Lerp(SkillAggression, 20.0f, 5.0f)};
}
