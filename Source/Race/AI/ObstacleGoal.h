#pragma once

#include "Race/AI/Goal.h"
#include "Race/AI/ObstacleSensor.h"

/// A goal that hears from its driver's obstacle sensor, whether it is active or not.
class ObstacleGoal : public Goal, public ObstacleEventReceiver
{
public:
    using Goal::Goal;
    ~ObstacleGoal() override;

    void Init(AIDriver& driver, const LogicCar& car) override;

protected:
    /// Steers by a share of the angle, within the same share of the car's limit. False when that is not enough to
    /// meet the angle.
    bool Steer(float angle, float authority);
};
