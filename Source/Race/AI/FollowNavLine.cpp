/*
 * Sets the basic line, power, speed cap and steering, which child goals may then change.
 * `OnObstacles` boils the cars around down to one speed factor, and `Update` applies it to both
 * the power and the speed cap. The factor holds until the next sensor report.
 */
#include "Race/AI/FollowNavLine.h"

#include "Race/AI/AIDriver.h"
#include "Race/AI/AISteering.h"
#include "Race/Cars/LogicCar.h"

namespace
{

// In radii of the car.
constexpr float kFollowingDistance = 8.0f;
constexpr float kBumperDistance = 1.5f;
constexpr float kBumperEaseDistance = 2.0f;

constexpr float kLeastFactor = 0.5f;
/// Opponents put up with one car ahead once this much of the race is run.
constexpr float kPatientShare = 0.25f;

}  // namespace

void FollowNavLine::OnObstacles(std::span<const ObstacleArcSegment> arcs)
{
    // Starts afresh at each report, since the reductions below multiply into it.
    m_speedFactor = 1.0f;
    if (arcs.empty())
        return;

    const ObstacleArcSegment& nearest = arcs.front();
    const float radius = m_car->GetBox().GetRadius();
    const float speed = m_car->GetSpeedKmh();
    if (speed > 0.0f && IsBlocked(arcs))
    {
        // Only the share for speed has a floor; the share for distance can bring the car to a
        // stop. At 100 km/h with a radius of 2 m, a car 8 m ahead doing 60 gives 0.6 * 8 / 16 =
        // 0.3.
        m_speedFactor = std::clamp(nearest.speed / speed, kLeastFactor, 1.0f) *
                        std::clamp(nearest.forwardDistance / (kFollowingDistance * radius), 0.0f, 1.0f);
    }
    // Eases off behind an opponent almost at the bumper: the factor is just under 0.75 at 1.5
    // radii and 0.5 from one radius inwards. A car driven by the player gets no such room.
    if (nearest.distance < kBumperDistance * radius && !nearest.isPlayerDriven && nearest.Covers(0.0f))
        m_speedFactor *= std::clamp(nearest.distance / (kBumperEaseDistance * radius), kLeastFactor, 1.0f);
    // When a car to one side covers the way to the line, the driver slows more the further its
    // heading is turned from the line's direction.
    if (nearest.IsToOneSide() && nearest.Covers(m_car->GetTracking().steerAngle))
        m_speedFactor *= m_car->GetForward().dot(m_car->GetLineDirection());
}

bool FollowNavLine::IsBlocked(std::span<const ObstacleArcSegment> arcs) const
{
    bool straightAhead = false;
    bool playerAhead = false;
    int opponentsAhead = 0;
    for (const ObstacleArcSegment& arc : arcs)
    {
        straightAhead = straightAhead || arc.Covers(0.0f);
        if (arc.forwardDistance <= 0.0f)
            continue;
        playerAhead = playerAhead || arc.isPlayerDriven;
        opponentsAhead += arc.isPlayerDriven ? 0 : 1;
    }
    // The player alone never blocks the way, but with the player ahead a single opponent is
    // enough. Otherwise there must be more opponents than the tolerance.
    return straightAhead && opponentsAhead > (playerAhead ? 0 : GetTolerance());
}

int FollowNavLine::GetTolerance() const
{
    const auto& wheels = m_car->GetState().wheels;
    const bool onAsphalt =
        wheels[FrontLeft].surface == SurfaceType::Asphalt && wheels[FrontRight].surface == SurfaceType::Asphalt;
    // With either front wheel off the asphalt, one opponent ahead already exceeds the tolerance.
    if (!onAsphalt || !m_car->GetLinePointFlag())
        return 0;
    // The cast cuts off the fraction: for an opponent, a progress of 0.2 gives 0.95 and so 0,
    // while 0.3 gives 1.05 and so 1.
    return static_cast<int>(m_car->IsPlayer() ? m_car->GetDriverFactor()
                                              : m_car->GetRaceProgress() + 1.0f - kPatientShare);
}

void FollowNavLine::Update(int dtMs)
{
    AIInputChannels& channels = m_driver->GetChannels();
    const AISkillOutputs& skill = m_driver->GetSkillOutputs();

    channels.line.SetTarget(m_car->ChoosePreferredLine());
    channels.power.SetFactor(skill.power * m_speedFactor);
    channels.speedCap.LowerCap(std::min(GetTargetSpeed() * m_speedFactor * skill.speed, m_car->GetAISpeedLimit()));
    Steer(m_car->GetLineSteer(), SteeringAuthority(m_car->GetState().localVelocity.Z, m_car->GetSpeedKmh()));
    // Children run last, because they overwrite the line and steering set above and multiply into
    // the power factor.
    Goal::Update(dtMs);
}

float FollowNavLine::GetTargetSpeed() const
{
    // The slowest line's, so that the driver is free to change to any.
    float speed = m_car->GetTargetSpeed(kMainNavLine, m_car->GetTracking(kMainNavLine).targetPoint);
    for (int line = kMainNavLine + 1; line < kNavLineCount; ++line)
        speed = std::min(speed, m_car->GetTargetSpeed(line, m_car->GetTracking(line).targetPoint));
    return speed;
}
