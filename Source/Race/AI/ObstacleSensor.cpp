#include "Race/AI/ObstacleSensor.h"

#include "Race/AI/AISteering.h"
#include "Race/AI/OpponentTuning.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Navigation/GroundPlane.h"
#include "Race/RaceServices.h"
#include "ombrel/core/Math.h"

using ombrel::core::kHalfPi;
using ombrel::core::vector2df;

namespace
{

constexpr float kRange = 40.0f;  ///< m at rest.
constexpr float kShortestReach = 20.0f;
constexpr float kOtherLevel = 10.0f;      ///< m above or below which a car is on another stretch of road.
constexpr float kPullingAwayKmh = 30.0f;  ///< A car that is faster by more is no obstacle even when it touches.
constexpr float kLeastSwerve = 0.25f;     ///< rad
/// From this difficulty on, opponents leave the player only half the room.
constexpr float kRuthlessDifficulty = 10.0f;

float GetRadiusToAvoid(const RaceCarBase& car)
{
    const RaceServices& services = RaceServices::Get();
    const bool closeUp =
        services.IsPreRace() || (services.GetOpponentTuning().difficultyLevel >= kRuthlessDifficulty && car.IsPlayer());
    return car.GetBox().GetRadius() * (closeUp ? 0.5f : 1.0f);
}

}  // namespace

void ObstacleSensor::Update(int /*dtMs*/)
{
    const float rangeScale =
        1.0f / std::sqrt(SteeringAuthority(m_owner->GetState().localVelocity.Z, m_owner->GetSpeedKmh()));

    m_arcs.clear();
    for (const RaceCarBase* other : RaceServices::Get().GetRacers())
    {
        // Inserted in order, so that cars at equal distances stand the same way on every platform.
        if (const auto arc = other == m_owner ? std::nullopt : Look(*other, rangeScale))
            m_arcs.insert(std::ranges::upper_bound(m_arcs, arc->distance, {}, &ObstacleArcSegment::distance), *arc);
    }

    for (ObstacleEventReceiver* recipient : m_recipients)
        recipient->OnObstacles(m_arcs);
}

std::optional<ObstacleArcSegment> ObstacleSensor::Look(const RaceCarBase& other, float rangeScale) const
{
    const vector3df offset = other.GetPosition() - m_owner->GetPosition();
    const vector2df towards = OnGround(offset);
    const float distance = towards == vector2df() ? 1.0f : towards.getLength();
    if (std::abs(offset.Y) > kOtherLevel || distance >= kRange * rangeScale || !other.IsOnTrack())
        return std::nullopt;

    const vector3df forward = m_owner->GetForward();
    const float radius = GetRadiusToAvoid(other);
    const float ahead = towards.dot(OnGround(forward));
    const bool touches = distance <= 2.0f * radius;
    if (!touches && ahead < 0.0f)
        return std::nullopt;

    const vector3df course = other.GetLineDirection();
    const float alignment = forward.dot(course);
    const float closing = m_owner->GetSpeedKmh() - other.GetSpeedKmh() * alignment;
    if (closing <= -kPullingAwayKmh)
        return std::nullopt;

    const float halfArc = 0.5f * std::asin(std::min(2.0f * radius / distance, 1.0f)) * alignment;
    const float bearing = std::atan2(OnGround(forward).cross(towards), ahead);
    ObstacleArcSegment arc{.minAngle = bearing - halfArc,
                           .maxAngle = bearing + halfArc,
                           .forwardDistance = ahead,
                           .distance = distance,
                           .speed = other.GetSpeedKmh(),
                           .isPlayerDriven = other.GetControlType() == eControlType::Player};

    // With a car alongside, the way past it is to run parallel.
    if (touches && std::max(std::abs(arc.minAngle), std::abs(arc.maxAngle)) > kHalfPi)
    {
        arc.aimAngle = HeadingDifference(forward, course);
        arc.minAngle = std::min(arc.minAngle, arc.aimAngle);
        arc.maxAngle = std::max(arc.maxAngle, arc.aimAngle);
        return arc;
    }

    if (ahead <= 0.0f || closing <= 0.0f || distance > GetReach(radius, closing, rangeScale))
        return std::nullopt;

    // A car right ahead at the edge of the road is passed on the side where all the lines are.
    const int lineSides = arc.IsToOneSide() ? 0 : GetLineSideCount(other);
    const bool passRight =
        std::abs(lineSides) == kNavLineCount ? lineSides > 0 : OnGround(course).cross(towards) < 0.0f;
    arc.aimAngle = passRight ? arc.maxAngle : arc.minAngle;
    return arc;
}

float ObstacleSensor::GetReach(float radius, float closingKmh, float rangeScale) const
{
    const float leisure = 1.0f - std::abs(closingKmh) / static_cast<float>(m_owner->GetTopSpeedKmh());
    const float swerve = std::max(kLeastSwerve, leisure * m_owner->GetMaxSteerAngle());
    return std::max(std::abs(radius / std::tan(swerve)), kShortestReach * rangeScale);
}

int ObstacleSensor::GetLineSideCount(const RaceCarBase& car)
{
    const float course = HeadingDifference(car.GetForward(), car.GetLineDirection());
    int count = 0;
    for (const LineTracking& line : car.GetLogicState().lines)
        count += line.steerAngle > course ? 1 : -1;
    return count;
}
