#pragma once

class LogicCar;
struct RaceCarKeyFrame;

/// Drives a car on behalf of something other than the player's input. The base does nothing.
class CarController
{
public:
    virtual ~CarController() = default;

    virtual void SetCar(LogicCar* car) { m_car = car; }
    virtual void Reset() {}
    /// Once, at the car's first update after a Reset().
    virtual void OnRaceStart() {}
    virtual void Update(int /*dtMs*/) {}
    virtual void RestoreRewindState(const RaceCarKeyFrame& /*frame*/) {}
    virtual void SaveRewindState(RaceCarKeyFrame& /*frame*/) const {}

    /// Gives throttle while the car is slower than its cruise speed.
    void ApplySpeedCap();

protected:
    LogicCar* m_car = nullptr;
};
