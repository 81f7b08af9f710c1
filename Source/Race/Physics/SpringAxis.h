#pragma once

/// A damped spring along one axis, whose position and velocity are read within limits.
struct SpringAxis
{
    /// A second, independent spring, moved only by StepSemiImplicit().
    struct Oscillator
    {
        float mass = 0.0f;  ///< kg; 0 switches it off.
        float position = 0.0f;
        float velocity = 0.0f;
    };

    /// One fourth-order Runge-Kutta step of `dt` seconds.
    void Step(float dt);
    void StepSemiImplicit(float dt, float oscillatorStiffness, float oscillatorDamping);

    void AddImpulse(float change) { SetVelocity(velocity + change); }
    void SetVelocity(float value);
    float GetVelocity() const;
    void SetPosition(float value);
    float GetPosition() const;
    /// Brings both springs to rest.
    void ClearMotion();

    Oscillator oscillator;
    float position = 0.0f;
    float velocity = 0.0f;
    float stiffness = 0.0f;
    float mass = 0.2f;
    float damping = 0.0f;
    float positionMax = 0.1f;
    float positionMin = -0.1f;
    float velocityMax = 1.5f;
    float velocityMin = -1.5f;
};
