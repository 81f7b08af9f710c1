#pragma once

#include "App/Core/LazySingleton.h"
#include "Race/Navigation/NavLine.h"
#include "Race/Navigation/STargetSpeedZone.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

class GameObject;
namespace ombrel::io
{
class IFileSystem;
}

/// Two neighbouring points of a line.
struct NavChord
{
    int end = kNoNavPoint;
    int start = kNoNavPoint;
};

/// Where a position falls along two chords in a row, seen from above: 0 at a chord's start and 1 at its end.
struct NavProjection
{
    float previous = 0.0f;
    float current = 0.0f;
};

/// The current track's four navigation lines and its speed zones. Game thread only.
///
/// A line is named by its id and a point by its index, and both must exist. Where a query takes a point and a
/// position, the point is the end of the chord along which the position lies. Lateral offsets are positive to the
/// right.
///
/// A scene loads the track, builds the lines once the collision is there, loads the zones, and prepares the cars.
class NavLineManager : public LazySingleton<NavLineManager>
{
    using vector3df = ombrel::core::vector3df;

public:
    /// Replaces the lines and drops the zones. False, with a log line and no lines, when the file is missing or
    /// damaged.
    [[nodiscard]] bool LoadTrack(ombrel::io::IFileSystem& fileSystem, const std::string& fileName, bool reversed);
    void Clear();
    /// A share of the work for each loading frame, until it returns true.
    bool BuildLinesStep();
    /// Adds the object's zone, if it has one for this direction.
    void LoadSpeedZones(const GameObject* object);
    /// Computes the main line's side vectors and each car's speeds on every line.
    void PrepareCars(std::span<LogicCar* const> cars);

    bool HasLines() const { return m_lines[kMainNavLine].has_value(); }
    bool IsReversed() const { return m_reversed; }
    NavLine& GetLine(int line) { return *m_lines[line]; }
    const NavLine& GetLine(int line) const { return *m_lines[line]; }

    // Speeds.
    ZoneTarget GetZoneTargetSpeed(const vector3df& position, const CarCapabilities& car) const;
    /// Of the ground under the car; 1 when there is none.
    float GetSurfaceSpeedFactor(const LogicCar& car) const;

    // Points.
    /// 0 while no track is loaded.
    int GetPointCount(int line) const { return m_lines[line] ? GetLine(line).GetPointCount() : 0; }
    int NextIndex(int line, int point) const { return GetLine(line).NextIndex(point); }
    int PrevIndex(int line, int point) const { return GetLine(line).PrevIndex(point); }
    const vector3df& GetPoint(int line, int point) const { return GetLine(line).GetPoint(point); }
    /// The point dropped onto the floor.
    const vector3df& GetPointInfo(int line, int point) const
    {
        return GetLine(line).GetPointRecord(point).groundPosition;
    }
    /// Of the main line only.
    const vector3df& GetPointNormal(int line, int point) const { return GetLine(line).GetSideVector(point); }
    float GetTurnRadius(int line, int point) const { return GetLine(line).GetSegmentOf(point).turnRadius; }
    /// The bend in a forward race, whichever way the track is driven.
    float GetTurnDirection(int line, int point) const { return GetLine(line).GetSegmentOf(point).bend; }
    /// The unit vector from the previous point to this one. Zero for `kNoNavPoint`.
    vector3df GetSegmentDirection(int line, int point, bool backward = false) const;

    // Finding a position on a line. The first two search all of it, and answer `kNoNavPoint` without a track.
    int FindClosestPoint(int line, const vector3df& position) const;
    NavChord FindSegment(int line, const vector3df& position) const;
    /// Also true in the wedge outside a bend that neither this chord nor the one before covers.
    bool IsAlongSegment(int line, int point, const vector3df& position) const;
    NavProjection ProjectOnSegment(int line, int point, const vector3df& position) const;
    /// The point, or the neighbour to whose chord the position has moved on.
    int AdvanceIndex(int line, int point, const vector3df& position) const;
    /// Along the chord that leads from the point to its next or its previous one.
    float GetSegmentParameter(int line, int point, bool towardsNext, const vector3df& position) const;
    float GetLateralOffset(int line, int point, const vector3df& position) const;

    /// Walks along the line from the position, backwards for a negative distance, and then steps sideways as seen
    /// from where it started. `point` ends on the chord that was reached.
    vector3df FindPointAhead(int line, int& point, const vector3df& position, float distance,
                             float lateralOffset) const;
    vector3df GetPointAhead(int line, int point, const vector3df& position, float distance, float lateralOffset) const;

    // Distances in metres.
    /// Of a lap; 0 while no track is loaded.
    float GetLength(int line) const { return m_lines[line] ? GetLine(line).GetRemainingDistance(0) : 0.0f; }
    float GetRaceLength() const;
    /// Always forwards, through the start line if need be.
    float GetDistanceBetween(int line, int from, int to) const;
    /// To the end of the lap.
    float GetRemainingDistance(int line, int point, const vector3df& position) const;
    /// From the start line.
    float GetDistanceToPoint(int line, int point) const
    {
        return GetLength(line) - GetLine(line).GetRemainingDistance(point);
    }

private:
    bool LoadLine(int id, ombrel::core::ByteReader& reader);

    std::array<std::optional<NavLine>, kNavLineCount> m_lines;
    bool m_reversed = false;
    std::vector<STargetSpeedZone> m_zones;
    int m_buildCursor = 0;  ///< The line that is being built.
};
