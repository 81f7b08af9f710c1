/*
 * Turns a car's position into race progress. Each update walks the car's point along the
 * navigation lines, and a step over the start of the main line changes the lap through SetLap,
 * which tells a newly completed lap from a repeated one. The distance left in the lap is refreshed
 * afterwards, and the distance covered, race phase and gaps are derived from it and the lap.
 * Points have to change through SetLinePoint, or a crossing goes uncounted.
 */
#include "App/Core/Angles.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Race/Cars/LogicCar.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Navigation/GroundPlane.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/Physics/World/PhysicsWorld.h"
#include "Race/RaceServices.h"

namespace
{

/// rad between a car's heading and its line's beyond which it faces the wrong way.
constexpr float kWrongWayAngle = 2.3561945f;
constexpr float kEarlyPhaseEnd = 0.4f;
constexpr float kMiddlePhaseEnd = 0.8f;
/// m beside its line at which a car is put back, out of the way of the others.
constexpr float kResetOffset = 3.0f;
constexpr float kResetWallProbe = 5.0f;

/// 1 when a move between the two points of the main line crosses the start line forwards, -1 backwards, else 0.
int CountLineCrossing(int from, int to, int pointCount)
{
    // With 40 points the quarter is 10: from 39 to 2 gives 1, from 2 to 0 gives -1, and from 15 to
    // 25 gives 0. A point is the end of the car's chord, so at point 0 the car is still before the
    // line. Below four points no crossing is ever counted.
    const int quarter = pointCount / 4;
    const auto isJustAfter = [&](int point) { return point >= 1 && point <= quarter; };
    const auto isJustBefore = [&](int point) { return point == 0 || point > 3 * quarter; };
    if (isJustBefore(from) && isJustAfter(to))
        return 1;
    return isJustAfter(from) && isJustBefore(to) ? -1 : 0;
}

}  // namespace

void LogicCar::UpdateTrackProgress()
{
    if (GetControlType() == eControlType::Grid || GetControlType() == eControlType::Remote || IsRemoved() ||
        !IsOnLines())
        return;

    for (int line = 0; line < kNavLineCount; ++line)
        AdvanceOnLine(line);
    UpdateLapDistance();
    // This follows the walk, so a lap completed during the walk was still judged by the headingOk
    // of an earlier update.
    m_logic.headingAngle = HeadingDifference(GetForward(), GetLineDirection());
    m_logic.headingOk = std::abs(m_logic.headingAngle) <= kWrongWayAngle;
}

void LogicCar::AdvanceOnLine(int line)
{
    const NavLineManager& lines = NavLineManager::GetInstance();
    // No car moves half a lap in a frame; the bound is for lines on which the walk would never settle.
    for (int steps = lines.GetPointCount(line) / 2; steps > 0; --steps)
    {
        const int point = lines.AdvanceIndex(line, GetNavLinePoint(line), GetPosition());
        if (point == GetNavLinePoint(line))
            break;
        // Stepping matters for the lap count: on a 40-point line a single jump from 30 to 2 would
        // count nothing, as 30 is outside the last quarter.
        SetLinePoint(point, line);
    }
}

void LogicCar::UpdateLapDistance()
{
    m_logic.lapDistanceLeft =
        NavLineManager::GetInstance().GetRemainingDistance(kMainNavLine, GetNavLinePoint(kMainNavLine), GetPosition());
}

void LogicCar::SetLinePoint(int point, int line)
{
    line = ResolveLine(line);
    if (line == kMainNavLine)
    {
        const int pointCount = NavLineManager::GetInstance().GetPointCount(line);
        // The lap changes before the new point is stored, so the lap hooks still see the old
        // point.
        if (const int crossing = CountLineCrossing(GetNavLinePoint(line), point, pointCount))
            SetLap(m_logic.lap + crossing);
    }
    m_logic.lines[line].point = point;
}

void LogicCar::SnapToNavLines()
{
    for (int line = 0; line < kNavLineCount; ++line)
        SetLinePoint(NavLineManager::GetInstance().FindSegment(line, GetPosition()).end, line);
    if (IsOnLines())
        UpdateLapDistance();
}

void LogicCar::ResetOntoTrack(float distance)
{
    SetCollisionsDisabled(false);
    if (!IsOnLines())
        return;

    const NavLineManager& lines = NavLineManager::GetInstance();
    const int line = m_logic.followedLine;
    int point = lines.FindSegment(line, GetPosition()).end;
    SetLinePoint(point);

    RayHit hit;
    PhysicsWorld* world = PhysicsWorld::GetInstance();
    const bool wallAhead =
        world && world->RayCast(GetPosition(), GetLineDirection(), kResetWallProbe, hit, BodyFlag::Wall);
    // The side is kept and only the amount changes: -1.2 becomes -3, while 4.5 stays unless a wall
    // is ahead, which brings it in to 3.
    float offset = GetLateralOffset();
    if (wallAhead || std::abs(offset) < kResetOffset)
        offset = offset < 0.0f ? -kResetOffset : kResetOffset;

    const vector3df target = lines.FindPointAhead(line, point, GetPosition(), distance, offset);
    // Walks the car's point to the target's in the direction of the move, so that a reset back
    // across the start line also takes the lap back.
    while (GetNavLinePoint() != point)
        SetLinePoint(distance > 0.0f ? lines.NextIndex(line, GetNavLinePoint())
                                     : lines.PrevIndex(line, GetNavLinePoint()));

    Teleport(target, {0.0f, HeadingOf(GetLineDirection(), HeadingMode::CounterClockwise), 0.0f}, true);
}

void LogicCar::SetLap(int lap)
{
    if (lap == m_logic.lap || RaceServices::Get().IsPaused())
        return;

    m_logic.lap = lap;
    // Backing over the line on lap 3 gives lap 2, and crossing again gives 3, but lastCompletedLap
    // is already 2, so both count as repeated.
    if (lap - 1 > m_logic.lastCompletedLap)
    {
        m_logic.lastCompletedLap = lap - 1;
        OnLapCompleted();
    }
    else
    {
        OnLapRepeated();
    }
}

void LogicCar::OnLapCompleted()
{
    const RaceServices& services = RaceServices::Get();
    const int lapCount = services.GetLapCount();
    // In a three-lap race this is lap 4. A finish time that is already set stays.
    if (m_logic.lap > lapCount && m_finishTimeMs == 0)
    {
        m_finishTimeMs = m_logic.raceTimeMs;
        if (services.GetRaceType() == RaceType::Standard || services.GetRaceType() == RaceType::KingOfTheHill)
            MarkFinished();
    }

    // Reaching lap 1 is only the start.
    if (m_logic.lap >= 2)
    {
        if (m_logic.bestLapTimeMs == 0 || m_logic.lapTimeMs < m_logic.bestLapTimeMs)
        {
            if (IsPlayer())
                AchievementsManager::GetInstance().OnLapTime(m_logic.lapTimeMs, m_logic.lap == lapCount + 1);
            m_logic.bestLapTimeMs = m_logic.lapTimeMs;
        }
        if (IsPlayer())
            AchievementsManager::GetInstance().OnLapCompleted(!m_logic.headingOk);
    }
    m_logic.lapTimeMs = 0;
}

float LogicCar::GetDistanceCovered() const
{
    // With a 2000 m line, lap 0 and 50 m left give -50, and lap 1 with 1500 m left gives 500.
    return NavLineManager::GetInstance().GetLength(kMainNavLine) * static_cast<float>(m_logic.lap) -
           m_logic.lapDistanceLeft;
}

float LogicCar::GetRaceProgress() const
{
    const float raceLength = NavLineManager::GetInstance().GetRaceLength();
    return raceLength > 0.0f ? GetDistanceCovered() / raceLength : 0.0f;
}

RacePhase LogicCar::GetRacePhase() const
{
    const float progress = GetRaceProgress();
    return progress <= kEarlyPhaseEnd    ? RacePhase::Early
           : progress <= kMiddlePhaseEnd ? RacePhase::Middle
                                         : RacePhase::Late;
}

float LogicCar::GetGapTo(const LogicCar* other, GapMode mode) const
{
    if (!other || other == this)
        return 0.0f;
    if (mode == GapMode::Race)
        return GetDistanceCovered() - other->GetDistanceCovered();

    const float lapLength = NavLineManager::GetInstance().GetLength(kMainNavLine);
    const float gap = other->m_logic.lapDistanceLeft - m_logic.lapDistanceLeft;
    // Takes the shorter way round: on a 2000 m lap, 1900 m left for the other car and 100 m for
    // this one give 1800, which becomes -200, so this car is 200 m behind.
    return lapLength > 0.0f ? std::remainder(gap, lapLength) : 0.0f;
}

float LogicCar::GetGapToPlayer() const
{
    return GetGapTo(RaceServices::Get().GetLocalRacer(), GapMode::Race);
}

void LogicCar::StoreDistanceCovered()
{
    m_storedDistanceCovered = GetDistanceCovered();
    m_storedLapDistanceLeft = m_logic.lapDistanceLeft;
}
