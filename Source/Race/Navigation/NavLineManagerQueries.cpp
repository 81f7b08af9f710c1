/*
 * Places positions on a navigation line and walks along it. A chord is named by its end point, and
 * `ParameterAlong` projects a position onto it as seen from above. `FindSegment` searches the
 * whole line for a first chord and `AdvanceIndex` then keeps that chord current step by step. The
 * offset, distance and walking queries take the chord so found. Nothing here changes the lines.
 */
#include "Race/Navigation/GroundPlane.h"
#include "Race/Navigation/NavLineManager.h"
#include "ombrel/core/Math.h"

#include <algorithm>
#include <cmath>

using ombrel::core::vector2df;
using ombrel::core::vector3df;

namespace
{

/// Seen from above: 0 at `from` and 1 at `to`. A chord without length counts as passed.
float ParameterAlong(const vector3df& from, const vector3df& to, const vector3df& position)
{
    // Above 1, so that `AdvanceIndex` steps over a chord of length zero; dividing by its squared
    // length would be undefined.
    constexpr float kBeyondEnd = 2.0f;
    const vector2df chord = OnGround(to - from);
    const float lengthSquared = chord.getLengthSquared();
    // Not clamped, so callers can tell before from behind: 4 m along a 10 m chord gives 40 / 100 =
    // 0.4, and 12 m gives 1.2.
    return lengthSquared > 0.0f ? OnGround(position - from).dot(chord) / lengthSquared : kBeyondEnd;
}

/// Along the chord that ends at the point.
float ParameterAlong(const NavLine& line, int point, const vector3df& position)
{
    return ParameterAlong(line.GetPoint(line.PrevIndex(point)), line.GetPoint(point), position);
}

/// The first of the nearest points that `accept` allows.
template <class Accept>
int FindNearest(const NavLineManager& lines, int line, const vector3df& position, Accept accept)
{
    int nearest = kNoNavPoint;
    float nearestDistance = ombrel::core::kFloatMax;
    for (int point = 0, count = lines.GetPointCount(line); point < count; ++point)
    {
        const float distance = lines.GetPoint(line, point).getDistanceSquared(position);
        // The distance is compared first, so `accept` runs only for a point that would win. The
        // strict comparison keeps the lower index on a tie.
        if ((nearest == kNoNavPoint || distance < nearestDistance) && accept(point))
        {
            nearest = point;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace

vector3df NavLineManager::GetSegmentDirection(int line, int point, bool backward) const
{
    if (point == kNoNavPoint)
        return {};
    const vector3df direction = (GetPoint(line, point) - GetPoint(line, PrevIndex(line, point))).getNormalized();
    return backward ? -direction : direction;
}

int NavLineManager::FindClosestPoint(int line, const vector3df& position) const
{
    return FindNearest(*this, line, position, [](int) { return true; });
}

NavChord NavLineManager::FindSegment(int line, const vector3df& position) const
{
    if (!HasLines())
        return {};

    // Chords are ranked by the distance to their end point, height included, not by the distance
    // to the chord itself.
    const int along =
        FindNearest(*this, line, position, [&](int point) { return IsAlongSegment(line, point, position); });
    if (along != kNoNavPoint)
        return {along, PrevIndex(line, along)};

    // No chord covers the position, so the closest point is paired with whichever of its
    // neighbours is nearer.
    const int closest = FindClosestPoint(line, position);
    const int previous = PrevIndex(line, closest);
    const int next = NextIndex(line, closest);
    if (GetPoint(line, previous).getDistanceSquared(position) < GetPoint(line, next).getDistanceSquared(position))
        return {closest, previous};
    return {next, closest};
}

bool NavLineManager::IsAlongSegment(int line, int point, const vector3df& position) const
{
    const NavProjection projection = ProjectOnSegment(line, point, position);
    // With current at -0.2, a previous of 1.3 means the gap outside a bend and counts as along,
    // while a previous of 0.8 means the position still lies on the chord before.
    return projection.current < 0.0f ? projection.previous > 1.0f : projection.current <= 1.0f;
}

NavProjection NavLineManager::ProjectOnSegment(int line, int point, const vector3df& position) const
{
    return {ParameterAlong(GetLine(line), PrevIndex(line, point), position),
            ParameterAlong(GetLine(line), point, position)};
}

int NavLineManager::AdvanceIndex(int line, int point, const vector3df& position) const
{
    // Moves by one chord at most, so a position that has jumped further needs repeated calls or
    // `FindSegment`. In the gap outside a bend the point stays as it is.
    const NavProjection projection = ProjectOnSegment(line, point, position);
    if (projection.current > 1.0f)
        return NextIndex(line, point);
    if (projection.current < 0.0f && projection.previous <= 1.0f)
        return PrevIndex(line, point);
    return point;
}

float NavLineManager::GetSegmentParameter(int line, int point, bool towardsNext, const vector3df& position) const
{
    const int neighbour = towardsNext ? NextIndex(line, point) : PrevIndex(line, point);
    return ParameterAlong(GetPoint(line, point), GetPoint(line, neighbour), position);
}

float NavLineManager::GetLateralOffset(int line, int point, const vector3df& position) const
{
    const vector3df& start = GetPoint(line, PrevIndex(line, point));
    const vector2df chord = OnGround(GetPoint(line, point) - start);
    const vector2df relative = OnGround(position - start);
    // Clamped so that beyond either end the distance is taken to that end point and not to the
    // chord's endless extension.
    const float share = std::clamp(ParameterAlong(GetLine(line), point, position), 0.0f, 1.0f);
    const float distance = relative.getDistance(chord * share);
    return chord.cross(relative) < 0.0f ? -distance : distance;
}

vector3df NavLineManager::FindPointAhead(int lineId, int& point, const vector3df& position, float distance,
                                         float lateralOffset) const
{
    const NavLine& line = GetLine(lineId);
    // Taken before the loop, which changes `point`.
    const vector3df sidestep = RightOf(GetSegmentDirection(lineId, point)) * lateralOffset;
    const bool forwards = distance > 0.0f;

    // Whole laps are dropped: 2500 m on a 1000 m lap walks 500 m.
    float left = std::fmod(std::abs(distance), GetLength(lineId));
    float share = ParameterAlong(line, point, position);
    float height = position.Y;
    for (;;)
    {
        const int start = line.PrevIndex(point);
        const float length = line.GetChordLength(start);
        // A share outside 0 to 1 corrects itself. At 1.2 of a 10 m chord the forward room is -2 m,
        // so `left` grows by 2 m and the walk goes on from the chord's end.
        const float room = (forwards ? 1.0f - share : share) * length;
        // Written as a negation so that a NaN, as from a lap of length zero, ends the loop too.
        if (!(room < left))
        {
            share += length > 0.0f ? (forwards ? left : -left) / length : 0.0f;
            vector3df reached = ombrel::core::lerp(line.GetPoint(start), line.GetPoint(point), share);
            // The height is that of the last point passed, or the position's own while the first
            // chord has not been left.
            reached.Y = height;
            return reached + sidestep;
        }

        left -= room;
        // Has to be read before `point` moves on.
        height = line.GetPoint(forwards ? point : start).Y;
        point = forwards ? line.NextIndex(point) : start;
        share = forwards ? 0.0f : 1.0f;
    }
}

vector3df NavLineManager::GetPointAhead(int line, int point, const vector3df& position, float distance,
                                        float lateralOffset) const
{
    // `point` is a copy here, so the caller's index does not move.
    return FindPointAhead(line, point, position, distance, lateralOffset);
}

float NavLineManager::GetDistanceBetween(int line, int from, int to) const
{
    const float distance = GetLine(line).GetRemainingDistance(from) - GetLine(line).GetRemainingDistance(to);
    // The remaining distance shrinks along the lap. From 100 m left to 900 m left gives -800, and
    // a 1000 m lap makes that 200.
    return to < from ? distance + GetLength(line) : distance;
}

float NavLineManager::GetRemainingDistance(int lineId, int point, const vector3df& position) const
{
    const NavLine& line = GetLine(lineId);
    const int start = line.PrevIndex(point);
    // With 500 m left at the chord's start, a share of 0.3 on a 10 m chord leaves 497 m.
    return line.GetRemainingDistance(start) - line.GetChordLength(start) * ParameterAlong(line, point, position);
}
