#pragma once

#include "Race/AI/ObstacleGoal.h"

/// Steers past the nearest car. It switches itself on while there is one.
class AvoidObstacles : public ObstacleGoal
{
public:
    using ObstacleGoal::ObstacleGoal;

    void Activate() override;
    void Update(int dtMs) override;
    void OnObstacles(std::span<const ObstacleArcSegment> arcs) override;

private:
    ObstacleArcSegment m_nearest;
    float m_powerFactor = 1.0f;  ///< Lowered for the rest of a manoeuvre once the steering falls short.
};
