#include "Race/AI/AvoidObstacles.h"

#include "Race/AI/AIDriver.h"
#include "Race/AI/AISteering.h"
#include "Race/Cars/LogicCar.h"

namespace
{

constexpr float kSwervingPower = 0.75f;

/// The way round a car says nothing of where the road goes. The lines do: they span it, and bend with it.
float KeepOnRoad(float heading, const LogicCar& car)
{
    const auto [left, right] = std::ranges::minmax(car.GetLogicState().lines, {}, &LineTracking::steerAngle);
    return std::clamp(heading, left.steerAngle, right.steerAngle);
}

}  // namespace

void AvoidObstacles::Activate()
{
    Goal::Activate();
    m_powerFactor = 1.0f;
}

void AvoidObstacles::OnObstacles(std::span<const ObstacleArcSegment> arcs)
{
    if (arcs.empty())
    {
        Deactivate();
    }
    else if (m_car->GetLinePointFlag())
    {
        if (!IsActive())
            Activate();
        m_nearest = arcs.front();
    }
}

void AvoidObstacles::Update(int dtMs)
{
    Goal::Update(dtMs);

    const float toLine = m_car->GetTracking().steerAngle;
    const float heading = m_nearest.Covers(toLine) ? KeepOnRoad(m_nearest.aimAngle, *m_car) : toLine;
    // Without the floor the authority would pass through 0 at 162 km/h, and turn the steering round.
    const float authority = std::max(AuthorityByVelocity(m_car->GetState().localVelocity.Z), kLeastAuthority);
    if (!Steer(heading, authority))
        m_powerFactor = kSwervingPower;

    AIInputChannels& channels = m_driver->GetChannels();
    channels.line.SetTarget(m_car->FindClosestNavLine());
    channels.power.SetFactor(channels.power.GetFactor() * m_powerFactor);
}
