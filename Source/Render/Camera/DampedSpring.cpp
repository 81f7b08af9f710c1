/*
 * Advances a damped spring by sampling its acceleration four times per step and averaging the
 * samples. The bounds start at 0, so until the owner sets them both getters return 0.
 */
#include "Render/Camera/DampedSpring.h"

void DampedSpring::Step(float h)
{
    const float u0 = LimitUpperFirst(velocity, minVelocity, maxVelocity);
    // Taken without its bounds, so the spring can swing past them inside while GetPosition reports
    // the limit.
    const float x0 = position;
    const auto acceleration = [this](float x, float u) { return (-stiffness / mass) * x - (damping / mass) * u; };

    const float u1 = u0;
    const float a1 = acceleration(x0, u0);
    const float u2 = u0 + (h / 2.0f) * a1;
    const float a2 = acceleration(x0 + (h / 2.0f) * u1, u2);
    const float u3 = u0 + (h / 2.0f) * a2;
    const float a3 = acceleration(x0 + (h / 2.0f) * u2, u3);
    const float u4 = u0 + h * a3;
    const float a4 = acceleration(x0 + h * u3, u4);

    // The two midpoint samples count double, hence the division by 6.
    position = x0 + (h / 6.0f) * (u1 + 2.0f * u2 + 2.0f * u3 + u4);
    velocity = u0 + (h / 6.0f) * (a1 + 2.0f * a2 + 2.0f * a3 + a4);
}

void DampedSpring::SetVelocity(float v)
{
    velocity = LimitUpperFirst(v, minVelocity, maxVelocity);
}

float DampedSpring::GetVelocity() const
{
    return LimitUpperFirst(velocity, minVelocity, maxVelocity);
}

float DampedSpring::GetPosition() const
{
    return LimitUpperFirst(position, minPosition, maxPosition);
}
