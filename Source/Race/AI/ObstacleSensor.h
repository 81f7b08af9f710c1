#pragma once

#include "Race/AI/Sensor.h"

#include <optional>
#include <span>

/// Another car as a driver sees it. Angles are radians from the driver's heading, positive to the right.
struct ObstacleArcSegment
{
    bool Covers(float angle) const { return minAngle <= angle && angle <= maxAngle; }
    bool IsToOneSide() const { return (minAngle < 0.0f) == (maxAngle < 0.0f); }

    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    float forwardDistance = 0.0f;  ///< m along the heading; negative behind.
    float distance = 0.0f;         ///< m on the ground.
    float aimAngle = 0.0f;         ///< The heading that passes it.
    float speed = 0.0f;            ///< Its own, in km/h.
    bool isPlayerDriven = false;
};

class ObstacleEventReceiver
{
public:
    virtual ~ObstacleEventReceiver() = default;

    /// At every update, the nearest first. The list is valid for this call only.
    virtual void OnObstacles(std::span<const ObstacleArcSegment> arcs) = 0;
};

/// Finds the cars that matter for steering: those alongside, and those ahead that the owner is catching.
class ObstacleSensor : public Sensor<ObstacleEventReceiver>
{
public:
    void Update(int dtMs) override;

    /// How many more of the lines lie to the right of the car's course than to its left.
    static int GetLineSideCount(const RaceCarBase& car);

private:
    /// `rangeScale` is 1 at rest, and grows with the speed.
    std::optional<ObstacleArcSegment> Look(const RaceCarBase& other, float rangeScale) const;
    /// How far ahead a car is worth steering round.
    float GetReach(float radius, float closingKmh, float rangeScale) const;

    std::vector<ObstacleArcSegment> m_arcs;
};
