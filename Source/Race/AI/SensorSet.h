/*
 * Holds a driver's sensors by value and hands owner and frame time to each of them through one
 * list of base pointers.
 */
#pragma once

#include "Race/AI/EventSensors.h"
#include "Race/AI/ObstacleSensor.h"

#include <array>

/// The sensors of one computer driver.
class SensorSet
{
public:
    void SetOwner(const RaceCarBase* car)
    {
        for (ISensor* sensor : GetAll())
            sensor->SetOwner(car);
    }

    void Update(int dtMs)
    {
        for (ISensor* sensor : GetAll())
            sensor->Update(dtMs);
    }

    ObstacleSensor& GetObstacleSensor() { return m_obstacles; }

private:
    // A new sensor must be listed here too, or it gets neither owner nor updates. The order is the
    // update order.
    std::array<ISensor*, 5> GetAll() { return {&m_proximity, &m_slide, &m_collision, &m_keyboard, &m_obstacles}; }

    ProximitySensor m_proximity;
    CarSlideSensor m_slide;
    CollisionSensor m_collision;
    KeyboardSensor m_keyboard;
    ObstacleSensor m_obstacles;
};
