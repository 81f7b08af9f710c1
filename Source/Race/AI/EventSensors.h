#pragma once

#include "Race/AI/Sensor.h"

#include <cstdint>

class ProximityEventReceiver
{
public:
    virtual ~ProximityEventReceiver() = default;

    /// The gap in metres below which it wants to hear of a racer.
    virtual float GetProximityDistance() const = 0;
    virtual void OnRacerNear(const RaceCarBase& racer) = 0;
    virtual void OnNoRacerNear() = 0;
};

/// Reports the first racer, going up the ranking from the owner, that is near enough for any recipient.
class ProximitySensor : public Sensor<ProximityEventReceiver>
{
public:
    void Update(int dtMs) override;

private:
    bool Report(const RaceCarBase& racer) const;
};

class CarSlideEventReceiver
{
public:
    virtual ~CarSlideEventReceiver() = default;

    virtual void OnSliding() = 0;
    virtual void OnNotSliding() = 0;
};

class CarSlideSensor : public Sensor<CarSlideEventReceiver>
{
public:
    void Update(int dtMs) override;
};

class CollisionEventReceiver
{
public:
    virtual ~CollisionEventReceiver() = default;

    /// With the car's `ContactFlag` bits, when any is set.
    virtual void OnCollision(uint32_t contactFlags) = 0;
};

class CollisionSensor : public Sensor<CollisionEventReceiver>
{
public:
    void Update(int dtMs) override;
};

class KeyboardEventReceiver
{
public:
    virtual ~KeyboardEventReceiver() = default;
};

/// No key means anything to a computer driver, so this reports nothing.
using KeyboardSensor = Sensor<KeyboardEventReceiver>;
