/*
 * Steps a main spring with Step() and its oscillator with StepSemiImplicit(). Step() stores the
 * main position and velocity without limits and the getters apply them on reading, whereas the
 * setters limit what they store.
 */
#include "Race/Physics/SpringAxis.h"

#include <algorithm>

namespace
{

/// Longer steps would make the stiff oscillator diverge.
constexpr float kMaxOscillatorStep = 0.03f;

}  // namespace

void SpringAxis::Step(float dt)
{
    const auto acceleration = [this](float x, float v) { return -(stiffness / mass) * x - (damping / mass) * v; };
    const float half = dt / 2.0f;

    // Starts from the limited velocity but the raw position, so a spring past its limit is still
    // pulled back by its full stretch.
    const float v1 = GetVelocity();
    const float a1 = acceleration(position, v1);
    const float v2 = v1 + a1 * half;
    const float a2 = acceleration(position + v1 * half, v2);
    const float v3 = v1 + a2 * half;
    const float a3 = acceleration(position + v2 * half, v3);
    const float v4 = v1 + a3 * dt;
    const float a4 = acceleration(position + v3 * dt, v4);

    position += dt / 6.0f * (v1 + 2.0f * v2 + 2.0f * v3 + v4);
    velocity = v1 + dt / 6.0f * (a1 + 2.0f * a2 + 2.0f * a3 + a4);
}

void SpringAxis::StepSemiImplicit(float dt, float oscillatorStiffness, float oscillatorDamping)
{
    if (oscillator.mass == 0.0f)
        return;
    dt = std::min(dt, kMaxOscillatorStep);
    const float force = -oscillatorStiffness * oscillator.position - oscillatorDamping * oscillator.velocity;
    // The new velocity moves the position in the same step; with the old one, an undamped swing
    // would grow from step to step.
    oscillator.velocity += dt * force / oscillator.mass;
    oscillator.position += dt * oscillator.velocity;
}

void SpringAxis::SetVelocity(float value)
{
    velocity = std::clamp(value, velocityMin, velocityMax);
}

float SpringAxis::GetVelocity() const
{
    return std::clamp(velocity, velocityMin, velocityMax);
}

void SpringAxis::SetPosition(float value)
{
    position = std::clamp(value, positionMin, positionMax);
}

float SpringAxis::GetPosition() const
{
    return std::clamp(position, positionMin, positionMax);
}

void SpringAxis::ClearMotion()
{
    oscillator.position = oscillator.velocity = position = velocity = 0.0f;
}
