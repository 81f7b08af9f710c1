/*
 * Reads the position from the car at each call.
 */
#include "Race/Triggers/AchievementTriggerAgent.h"

#include "Race/Cars/LogicCar.h"

const ombrel::core::vector3df& AchievementTriggerAgent::GetPosition() const
{
    return m_car.GetPosition();
}
