#pragma once

#include "Race/AI/ObstacleGoal.h"

/// Keeps the car on the best line at that line's speed, and holds it back behind cars that block the way.
class FollowNavLine : public ObstacleGoal
{
public:
    using ObstacleGoal::ObstacleGoal;

    void Update(int dtMs) override;
    void OnObstacles(std::span<const ObstacleArcSegment> arcs) override;

private:
    bool IsBlocked(std::span<const ObstacleArcSegment> arcs) const;
    /// How many opponents ahead the driver tries to pass at full speed.
    int GetTolerance() const;
    float GetTargetSpeed() const;

    float m_speedFactor = 1.0f;
};
