#pragma once

#include "Race/Triggers/ITriggerAgent.h"

class LogicCar;

/// Stands for a car in a trigger system. The car must outlive it.
class AchievementTriggerAgent : public ITriggerAgent
{
public:
    AchievementTriggerAgent(const LogicCar& car, int eventMask) : ITriggerAgent(eventMask), m_car(car) {}

    const ombrel::core::vector3df& GetPosition() const override;

private:
    const LogicCar& m_car;
};
