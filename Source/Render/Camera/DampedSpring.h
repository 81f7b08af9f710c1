#pragma once

/// A one-dimensional mass, spring and damper, advanced by one fourth-order Runge-Kutta step per call. The owner writes
/// the parameters and bounds before stepping. The bounds apply when a value is read and when a step starts, never when
/// a step stores its result.
struct DampedSpring
{
    void Reset() { *this = DampedSpring{}; }

    /// `mass` must not be 0.
    void Step(float dtSeconds);

    /// Stores the value limited to the velocity bounds.
    void SetVelocity(float v);
    float GetVelocity() const;
    float GetPosition() const;

    float position = 0.0f;  ///< Displacement from rest.
    float velocity = 0.0f;
    float stiffness = 0.0f;
    float mass = 0.0f;
    float damping = 0.0f;
    float maxPosition = 0.0f;
    float minPosition = 0.0f;
    float maxVelocity = 0.0f;
    float minVelocity = 0.0f;
};

/// The upper bound is tested first, so a bound pair given the wrong way round yields the maximum.
constexpr float LimitUpperFirst(float value, float minimum, float maximum)
{
    if (value > maximum)
        return maximum;
    if (value < minimum)
        return minimum;
    return value;
}
