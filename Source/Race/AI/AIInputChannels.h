#pragma once

#include <algorithm>

class LogicCar;

/// The factor on the engine's torque. It is 1 again after each update, so goals can multiply into it.
class AIPowerChannel
{
public:
    void SetFactor(float factor) { m_factor = factor; }
    float GetFactor() const { return m_factor; }
    void Update(LogicCar& car);

private:
    float m_factor = 1.0f;
};

/// The speed to cruise at, in km/h. The lowest request of a frame wins.
class AISpeedCapChannel
{
public:
    void LowerCap(float kmh) { m_cap = std::min(m_cap, kmh); }
    void Update(LogicCar& car);

private:
    float m_cap = 0.0f;
};

/// Turns the steering towards a target at a limited rate.
class AISteeringChannel
{
public:
    /// rad, positive to the right.
    void SetTarget(float angle) { m_target = angle; }
    void Update(LogicCar& car, int dtMs) const;

private:
    float m_target = 0.0f;
};

/// The navigation line to follow.
class AILineChannel
{
public:
    void SetTarget(int line) { m_target = line; }
    void Update(LogicCar& car) const;

private:
    int m_target = 0;
};

/// What a driver's goals ask of the car. It is applied once a frame, after all of them have run.
struct AIInputChannels
{
    void Update(LogicCar& car, int dtMs);

    AIPowerChannel power;
    AISpeedCapChannel speedCap;
    AISteeringChannel steering;
    AILineChannel line;
};
