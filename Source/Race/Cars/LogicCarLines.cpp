/*
 * Steers a car by the navigation lines and advises its speed on them. RefreshLineSteer aims at a
 * point ahead on each line and stores target and angle in that line's tracking; the choice of a
 * line, the overtaking flag and the line advice read those stored values, so they are as fresh as
 * the last refresh. SetLineSpeeds supplies the target and braking speeds, and until then the car's
 * top speed stands in for them. A car off the lines gets neutral answers: no steering, no offset,
 * no advice.
 */
#include "App/Core/Angles.h"
#include "Race/AI/AISteering.h"
#include "Race/Cars/LogicCar.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Navigation/GroundPlane.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/RaceServices.h"
#include "ombrel/core/Math.h"

#include <algorithm>
#include <utility>

namespace
{

constexpr float kLookAhead = 20.0f;  ///< m
constexpr float kControllerLineGain = 0.3f;
constexpr float kSmallestSteerAngle = 0.00001f;

/// Opponents move aside from this far behind the player, to pass at this distance. Metres.
constexpr float kOvertakeRange = 40.0f;
constexpr float kOvertakeWidth = 3.5f;

constexpr float kLineSearchRange = 10000.0f;
/// rad within which a line counts as straight ahead.
constexpr float kStraightAhead = 0.05f;
/// A car that is further than this along a chord joins the line at the next.
constexpr float kChordNearlyDone = 0.9f;

/// The share of the car's full braking that the advised speeds count on; the rest is for corrections and hills.
constexpr float kPlannedBraking = 0.7f;
/// km/h above its cap by which a car counts at most: a driver brakes firmly for traffic, but fully only for corners.
constexpr float kLargestCapExcess = 20.0f;

}  // namespace

void LogicCar::SetFollowedLine(int line)
{
    // The exchange stores the line that is being left before it is overwritten.
    m_logic.previousLine = std::exchange(m_logic.followedLine, line);
}

void LogicCar::SwitchNavLine(int line)
{
    // Here -1 is the main line, not the followed one as in the methods that resolve their line.
    line = std::max(line, kMainNavLine);
    if (line == m_logic.followedLine || !IsOnLines())
        return;

    const NavLineManager& lines = NavLineManager::GetInstance();
    int point = GetNavLinePoint(line);
    const float share = lines.ProjectOnSegment(line, point, GetPosition()).current;
    // At a share of 0.95 the car joins at the next point, at 0.5 at the present one. A share of 1
    // or more is left alone.
    if (share > kChordNearlyDone && share < 1.0f)
        point = lines.NextIndex(line, point);
    SetFollowedLine(line);
    // The line is made the followed one before its point is set. A step that wraps round to point
    // 0 is raised to 1.
    SetLinePoint(std::max(point, 1), line);
}

template <class Accept>
int LogicCar::FindClosestLine(Accept accept) const
{
    int closest = -1;
    float closestDistance = kLineSearchRange;
    for (int line = 0; line < kNavLineCount; ++line)
    {
        if (!accept(line))
            continue;
        const float distance = std::abs(GetLateralOffset(line));
        // This ends the search at once, even if a later line is nearer: with a radius of 2 m and
        // offsets of 1.5 and 0.5, the first of the two is returned.
        if (distance < GetBox().GetRadius())
            return line;
        if (distance < closestDistance)
        {
            closest = line;
            closestDistance = distance;
        }
    }
    return closest;
}

int LogicCar::FindClosestNavLine() const
{
    return FindClosestLine([](int) { return true; });
}

int LogicCar::ChoosePreferredLine() const
{
    // Lines numbered up to the followed one are accepted as they are; a higher one must lie nearly
    // straight ahead or to the same side as the followed line. If that is at -0.2 rad, a higher
    // line at 0.03 is accepted and one at 0.1 is not.
    const bool steersLeft = GetTracking().steerAngle < 0.0f;
    const int closest = FindClosestLine([&](int line) {
        const float angle = GetTracking(line).steerAngle;
        return line <= m_logic.followedLine || std::abs(angle) <= kStraightAhead || (angle < 0.0f) == steersLeft;
    });
    return closest < 0 ? m_logic.followedLine : closest;
}

float LogicCar::GetLateralOffset(int line) const
{
    const int point = GetNavLinePoint(line);
    return point == kNoNavPoint
               ? 0.0f
               : NavLineManager::GetInstance().GetLateralOffset(ResolveLine(line), point, GetPosition());
}

vector3df LogicCar::GetLineDirection() const
{
    return IsOnLines() ? NavLineManager::GetInstance().GetSegmentDirection(m_logic.followedLine, GetNavLinePoint())
                       : vector3df();
}

bool LogicCar::GetLinePointFlag(int line) const
{
    // Reads the flag at the point last aimed at, not at the car's own point. Off the lines the
    // answer is true.
    return !IsOnLines() ||
           NavLineManager::GetInstance().GetLine(ResolveLine(line)).GetPointFlag(GetTracking(line).targetPoint);
}

void LogicCar::RefreshLineSteer()
{
    // All lines are refreshed, not just the followed one, because ChoosePreferredLine compares
    // their angles.
    for (int line = 0; line < kNavLineCount; ++line)
        m_logic.lines[line].steerValue = ComputeLineSteer(line);
}

float LogicCar::ComputeLineSteer(int line, int point, const vector3df* position, bool backward)
{
    if (!IsOnLines())
        return 0.0f;

    line = ResolveLine(line);
    LineTracking& tracking = m_logic.lines[line];
    const vector3df& from = position ? *position : GetPosition();
    const bool byController = GetControlType() == eControlType::Controller;

    // Aiming beyond the wanted offset brings the car there sooner.
    const float wanted = GetOvertakeOffset(line) + m_logic.lineOffset;
    // With a wanted offset of 0, a car 2 m to the right and the controller's gain of 0.3, the aim
    // is 0 + (0 - 2) * 0.3 = -0.6, a little left of the line.
    const float aim =
        wanted + (wanted - GetLateralOffset(line)) * (byController ? kControllerLineGain : m_logic.lineGain);
    // The search ahead moves this copy on to the target's point, while the car's own point on the
    // line stays as it is.
    tracking.targetPoint = point == kNoNavPoint ? tracking.point : point;
    tracking.target = NavLineManager::GetInstance().FindPointAhead(line, tracking.targetPoint, from,
                                                                   backward ? -kLookAhead : kLookAhead, aim);

    const float angle = GetAngleTo(tracking.target, from);
    // The change is counted from the previous call for this line, so an extra call within a frame
    // alters the damping of the next. The angle is stored before gain and limit are applied.
    const float change = angle - std::exchange(tracking.steerAngle, angle);
    if (!byController)
        return angle;
    // The damping term counters a fast swing of the angle: as the car turns towards the line the
    // change opposes the angle and eases the steering.
    return std::clamp(angle * GetAISteerGain() + change * GetAISteerDamping(), -GetAISteerLimit(), GetAISteerLimit());
}

float LogicCar::SteerAngleToPointAhead(int line, int& point, const vector3df& position, bool backward) const
{
    const float distance = backward ? -kLookAhead : kLookAhead;
    // Aims at the line itself, with neither overtaking nor line offset, so the result can differ
    // from ComputeLineSteer for the same place.
    return GetAngleTo(NavLineManager::GetInstance().FindPointAhead(ResolveLine(line), point, position, distance, 0.0f),
                      position);
}

float LogicCar::GetAngleTo(const vector3df& target, const vector3df& position) const
{
    // Both directions are reversed, which leaves the angle between them the same. Height is
    // dropped, so slopes do not affect the steering.
    const float angle = SignedAngle2D(OnGround(position - target), OnGround(-GetForward()));
    return std::abs(angle) < kSmallestSteerAngle ? 0.0f : angle;
}

float LogicCar::GetOvertakeOffset(int line) const
{
    const LogicCar* player = RaceServices::Get().GetLocalRacer();
    const float behind = -GetGapTo(player, GapMode::Race);
    // Must come before the player's car is used: without one the gap is 0, and the method ends
    // here.
    if (behind <= 0.0f || behind >= kOvertakeRange || IsPlayer())
        return 0.0f;

    const float theirs = player->GetLateralOffset(line);
    // A player this far from the line leaves it free, so no move aside is needed.
    if (std::abs(theirs) >= kOvertakeWidth)
        return 0.0f;

    const float mine = GetLateralOffset(line);
    // The car passes on the side where it already is. If both have the same offset, it takes the
    // side towards the line.
    const bool passRight = mine == theirs ? theirs < 0.0f : mine > theirs;
    const float t = behind / kOvertakeRange;
    // The move fades in smoothly, from nothing at 40 m to all of it at 0 m. At 20 m the factor is
    // 0.25 * 2 = 0.5, so for a player at 1 m and a pass on the right the offset is 4.5 * 0.5 =
    // 2.25 m.
    return (theirs + (passRight ? kOvertakeWidth : -kOvertakeWidth)) * ombrel::core::square(1.0f - t) *
           (1.0f + 2.0f * t);
}

void LogicCar::SetLineSpeeds(const NavLine& line, std::vector<float> targetSpeeds)
{
    const CarModel& model = GetModel();
    const float byBrakes = ombrel::core::kTwoPi * model.brakeStrength / model.mass;
    // The axle with less grip sets the limit, and below the weaker of tyres and brakes counts.
    const float byTyres = std::min(model.front.grip, model.rear.grip) * kGravity;

    LineSpeeds& speeds = m_lineSpeeds[line.GetId()];
    // Must be computed before the target speeds are moved away in the next step.
    speeds.braking = line.ComputeBrakingSpeeds(targetSpeeds, kPlannedBraking * std::min(byTyres, byBrakes));
    speeds.target = std::move(targetSpeeds);
}

float LogicCar::GetTargetSpeed(int line, int point) const
{
    const std::vector<float>& speeds = m_lineSpeeds[line].target;
    // The line must be a real index, as kFollowedLine is not resolved here, and the point must lie
    // on that line.
    return speeds.empty() ? static_cast<float>(GetTopSpeedKmh()) : speeds[point];
}

std::optional<LineAdvice> LogicCar::GetLineAdvice()
{
    if (!IsOnLines())
        return std::nullopt;

    const NavLineManager& lines = NavLineManager::GetInstance();
    const int line = m_logic.followedLine;
    const LineTracking& tracking = GetTracking();

    const std::vector<float>& braking = m_lineSpeeds[line].braking;
    // The lower of the speeds at the car and at the point aimed at, so a slower stretch ahead
    // already counts.
    float speed = braking.empty() ? static_cast<float>(GetTopSpeedKmh())
                                  : std::min(braking[tracking.point], braking[tracking.targetPoint]);
    if (GetControlType() == eControlType::Controller)
        speed = std::min(speed, std::max(m_logic.speedCap, GetSpeedKmh() - kLargestCapExcess));

    // The lines count angles to the right, and their bends as for a forward race.
    const float bend = lines.GetTurnDirection(line, tracking.point);
    // The advice counts turns the opposite way from the lines, hence the minus signs. In a
    // reversed race the bend flips once more, and the two changes cancel out.
    return LineAdvice{.speedKmh = speed,
                      .turnRadius = lines.GetTurnRadius(line, tracking.point),
                      .turnDirection = lines.IsReversed() ? bend : -bend,
                      .steerToLine = -tracking.steerAngle};
}
