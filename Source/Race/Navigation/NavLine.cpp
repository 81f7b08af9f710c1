/*
 * Reads a closed navigation line from its Bezier segments and samples it into points with chord
 * lengths and distances to the end of the lap. BuildDrivingData then works in two calls: the first
 * drops the points onto the floor, the second looks for walls and surfaces around those dropped
 * positions. ComputeSideVectors also works from the dropped positions, so it has to come after the
 * build. Points, records, lengths and flags share one index, and the point after the last is point
 * 0.
 */
#include "Race/Navigation/NavLine.h"

#include "Race/Collision/TrackCollision.h"
#include "Race/Navigation/GroundPlane.h"
#include "ombrel/core/ByteReader.h"

#include <algorithm>

namespace
{

constexpr float kFloorSearchUp = 4.0f;
constexpr float kFloorSearchDown = 20.0f;
/// Metres of room that a clear point has to either side.
constexpr float kClearance = 2.5f;
/// Bounds that only a damaged file exceeds, in metres.
constexpr float kLargestCoordinate = 1e6f;
constexpr float kShortestLap = 1.0f;

bool IsSane(const vector3df& point)
{
    // A coordinate that is not a number fails this comparison as well, so it is rejected too.
    return point.getLengthSquared() < kLargestCoordinate * kLargestCoordinate;
}

}  // namespace

std::optional<NavLine> NavLine::Read(int id, ombrel::core::ByteReader& reader, bool reversed)
{
    const size_t count = reader.readU16();
    // The size is checked before memory is reserved, so a count larger than the data behind it
    // ends here.
    if (count == 0 || !reader.holds(count, sizeof(BezierSegment)))
        return std::nullopt;

    std::vector<NavSegment> segments;
    segments.reserve(count);
    while (segments.size() < count)
    {
        auto points = reader.read<BezierSegment>();
        if (!std::ranges::all_of(points, IsSane))
            return std::nullopt;
        // A file point (1, 2, 3) becomes (1, 3, -2).
        for (vector3df& point : points)
            point = {point.X, point.Z, -point.Y};  // The file has z up.
        segments.emplace_back(points);
    }

    if (reversed)
    {
        // Both the segments and the control points inside them must be turned round, or the end of
        // one segment would not meet the start of the next.
        std::ranges::reverse(segments);
        for (NavSegment& segment : segments)
            std::ranges::reverse(segment.controlPoints);
    }

    NavLine line(id, std::move(segments));
    if (line.GetRemainingDistance(0) < kShortestLap)
        return std::nullopt;
    return line;
}

NavLine::NavLine(int id, std::vector<NavSegment> segments) : m_id(id), m_segments(std::move(segments))
{
    for (const NavSegment& segment : m_segments)
    {
        // The parameter stops short of 1, because the end of a segment is the start of the next
        // and would appear twice.
        for (int step = 0; step < NavSegment::kPointCount; ++step)
            m_points.push_back(segment.Evaluate(static_cast<float>(step) / NavSegment::kPointCount));
    }

    m_pointFlags.assign(m_points.size(), true);
    m_records.resize(m_points.size());
    m_chordLengths.resize(m_points.size());
    m_remainingDistances.resize(m_points.size());
    float remaining = 0.0f;
    // Summing from the back lets each distance include its own chord: chords of 3, 4 and 5 m give
    // 12, 9 and 5. The last chord closes the loop to point 0, so entry 0 is the whole lap.
    for (int point = GetPointCount() - 1; point >= 0; --point)
    {
        m_chordLengths[point] = m_points[point].getDistance(m_points[NextIndex(point)]);
        remaining += m_chordLengths[point];
        m_remainingDistances[point] = remaining;
    }
}

std::string_view NavLine::GetName() const
{
    constexpr std::string_view kNames[kNavLineCount] = {"OPT", "PS1", "PS2", "PS3"};
    return kNames[m_id];
}

bool NavLine::GetPointFlag(int point) const
{
    return point < 0 || point >= GetPointCount() || m_pointFlags[point];
}

bool NavLine::BuildDrivingData()
{
    if (m_isOnFloor)
    {
        ProbeClearance();
        return true;
    }
    DropPointsOntoFloor();
    m_isOnFloor = true;
    return false;
}

void NavLine::DropPointsOntoFloor()
{
    TrackCollision* collision = TrackCollision::FindInstance();
    for (int point = 0; point < GetPointCount(); ++point)
    {
        m_records[point] = {.groundPosition = m_points[point]};
        if (collision)
            collision->GetFloorHeight(m_records[point].groundPosition, kFloorSearchUp, kFloorSearchDown);
    }
}

void NavLine::ProbeClearance()
{
    TrackCollision* collision = TrackCollision::FindInstance();
    // Without collision the records keep their defaults: not clear, and asphalt.
    if (!collision)
        return;

    // The floor is looked up for all points first, since the test below also needs the next
    // point's result.
    std::vector<bool> hasFloor;
    for (NavLinePoint& record : m_records)
    {
        TriangleSection floor;
        hasFloor.push_back(collision->GetFloorHeight(record.groundPosition, kFloorSearchUp, kFloorSearchDown, &floor));
        record.surface = floor.surface;
    }

    for (int point = 0; point < GetPointCount(); ++point)
    {
        const vector3df& here = m_records[point].groundPosition;
        const vector3df& next = m_records[NextIndex(point)].groundPosition;
        const vector3df ahead = (next - here).getNormalized() * kClearance;
        const vector3df left(ahead.Z, ahead.Y, -ahead.X);
        const auto meetsWall = [&](const vector3df& end) { return collision->IntersectWallSegment({here, end}, true); };

        const bool clear = hasFloor[point] && hasFloor[NextIndex(point)] && !meetsWall(next) &&
                           !meetsWall(here + left) && !meetsWall(here + RightOf(ahead));
        m_records[point].clear = clear;
        // A blocked point 7 makes point 6 unclear too. Point 6 has already been decided by then,
        // so this overrules its own result.
        if (!clear && point > 0)
            m_records[point - 1].clear = false;
    }
}

void NavLine::ComputeSideVectors()
{
    m_sideVectors.clear();
    for (int point = 0; point < GetPointCount(); ++point)
    {
        const vector3df chord = m_records[NextIndex(point)].groundPosition - m_records[point].groundPosition;
        const float heading = std::atan2(chord.X, chord.Z);
        // Driving along +Z gives a heading of 0 and the vector (-1, 0, 0), the same side as
        // RightOf. Leaving out the height keeps it level on slopes.
        m_sideVectors.emplace_back(-std::cos(heading), 0.0f, std::sin(heading));
    }
}
