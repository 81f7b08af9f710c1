#pragma once

#include <algorithm>

// A computer driver steers by the angle to a point ahead on its line, and by that angle's change in one step.
constexpr float GetAISteerGain()
{
    return 1.0f;
}
constexpr float GetAISteerDamping()
{
    return 3.0f;
}
/// rad
constexpr float GetAISteerLimit()
{
    return 0.29f;
}

/// The share of its steering that a driver still uses at high speed.
constexpr float kLeastAuthority = 0.5f;

/// 1 at 10 m/s of forward velocity, and a half at 27.5.
constexpr float AuthorityByVelocity(float forwardVelocity)
{
    return 1.0f - 0.5f * ((forwardVelocity < 0.0f ? -forwardVelocity : forwardVelocity) - 10.0f) / 17.5f;
}

/// How much of its steering a driver uses, from `kLeastAuthority` to 1.
constexpr float SteeringAuthority(float forwardVelocity, float speedKmh)
{
    return std::clamp(0.5f * (AuthorityByVelocity(forwardVelocity) + 1.0f - speedKmh / 400.0f), kLeastAuthority, 1.0f);
}
