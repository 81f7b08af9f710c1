/*
 * Ties a goal's sensor subscription to its lifetime, from `Init` to destruction, and turns wanted
 * angles into steering targets.
 */
#include "Race/AI/ObstacleGoal.h"

#include "Race/AI/AIDriver.h"
#include "Race/Cars/LogicCar.h"

ObstacleGoal::~ObstacleGoal()
{
    // A goal that was never initialised has no driver and no subscription to end.
    if (m_driver)
        m_driver->GetSensors().GetObstacleSensor().RemoveRecipient(*this);
}

void ObstacleGoal::Init(AIDriver& driver, const LogicCar& car)
{
    Goal::Init(driver, car);
    driver.GetSensors().GetObstacleSensor().AddRecipient(*this);
}

bool ObstacleGoal::Steer(float angle, float authority)
{
    const float limit = authority * m_car->GetMaxSteerAngle();
    m_driver->GetChannels().steering.SetTarget(std::clamp(authority * angle, -limit, limit));
    // Tests the full angle, not the scaled one. With an authority of 0.5 and a car limit of 0.6,
    // an angle of 0.4 sets a target of 0.2 but exceeds 0.3, so the result is false.
    return std::abs(angle) <= limit;
}
