#pragma once

#include <algorithm>

class LogicCar;

/// One of the ways in which a driver's goals work its car. The car must outlive the channel.
class AIInputChannel
{
public:
    virtual ~AIInputChannel() = default;

    void SetCar(LogicCar& car) { m_car = &car; }
    /// Hands this frame's request to the car.
    virtual void Update(int dtMs) = 0;

protected:
    LogicCar* m_car = nullptr;
};

/// The factor on the engine's torque. It is 1 again after each update, so goals can multiply into it.
class AIPowerChannel final : public AIInputChannel
{
public:
    void SetFactor(float factor) { m_factor = factor; }
    float GetFactor() const { return m_factor; }
    void Update(int dtMs) override;

private:
    float m_factor = 1.0f;
};

/// The speed to cruise at, in km/h. The lowest request of a frame wins.
class AISpeedCapChannel final : public AIInputChannel
{
public:
    void LowerCap(float kmh) { m_cap = std::min(m_cap, kmh); }
    void Update(int dtMs) override;

private:
    float m_cap = 0.0f;
};

/// Turns the steering towards a target at a limited rate.
class AISteeringChannel final : public AIInputChannel
{
public:
    /// rad, positive to the right.
    void SetTarget(float angle) { m_target = angle; }
    void Update(int dtMs) override;

private:
    float m_target = 0.0f;
};

/// The navigation line to follow.
class AILineChannel final : public AIInputChannel
{
public:
    void SetTarget(int line) { m_target = line; }
    void Update(int dtMs) override;

private:
    int m_target = 0;
};

/// What a driver's goals ask of the car. It is applied once a frame, after all of them have run.
struct AIInputChannels
{
    /// Also makes the line channel ask for the main line.
    void SetCar(LogicCar& car);
    void Update(int dtMs);

    AIPowerChannel power;
    AISpeedCapChannel speedCap;
    AISteeringChannel steering;
    AILineChannel line;
};
