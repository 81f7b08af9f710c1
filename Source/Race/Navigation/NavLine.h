#pragma once

#include "Race/Collision/SurfaceType.h"
#include "Race/Navigation/NavSegment.h"

#include <optional>
#include <string_view>
#include <vector>

class LogicCar;
class NavLineManager;
struct CarCapabilities;
namespace ombrel::core
{
class ByteReader;
}

constexpr int kNavLineCount = 4;
/// The racing line, on which laps and progress are measured.
constexpr int kMainNavLine = 0;
constexpr int kNoNavPoint = -1;

/// What the track's collision says about one point of a line.
struct NavLinePoint
{
    bool clear = false;  ///< There is floor, and no wall, on the way to the next point and beside it.
    ombrel::core::vector3df groundPosition;
    SurfaceType surface = SurfaceType::Asphalt;
};

/// A closed line round the track, cut into points. Segments and points stand in driving order, and point 0 is on the
/// start line.
class NavLine
{
public:
    /// Reads one line record. Nothing when it is empty, cut short, without length or not made of sane numbers.
    static std::optional<NavLine> Read(int id, ombrel::core::ByteReader& reader, bool reversed);

    int GetId() const { return m_id; }
    std::string_view GetName() const;

    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    int NextIndex(int point) const { return point + 1 < GetPointCount() ? point + 1 : 0; }
    int PrevIndex(int point) const { return (point > 0 ? point : GetPointCount()) - 1; }
    const ombrel::core::vector3df& GetPoint(int point) const { return m_points[point]; }
    const NavSegment& GetSegmentOf(int point) const { return m_segments[point / NavSegment::kPointCount]; }
    /// To the next point.
    float GetChordLength(int point) const { return m_chordLengths[point]; }
    /// To the end of the lap.
    float GetRemainingDistance(int point) const { return m_remainingDistances[point]; }
    /// False where a speed zone forbids overtaking, for the car whose target speeds were computed last. True for an
    /// index outside the line.
    bool GetPointFlag(int point) const;

    /// Runs the next of the two stages that ask the track's collision. True when the line is finished.
    bool BuildDrivingData();
    const NavLinePoint& GetPointRecord(int point) const { return m_records[point]; }

    /// Needs the driving data.
    void ComputeSideVectors();
    /// The level unit vector to the right.
    const ombrel::core::vector3df& GetSideVector(int point) const { return m_sideVectors[point]; }

    /// Gives the car its speeds for this line. Needs the driving data and the speed zones.
    void ComputeTargetSpeeds(LogicCar& car, bool useAsphaltGrip = false);
    /// The target speed in km/h at each point. Also rewrites the point flags.
    std::vector<float> ComputeTargetSpeeds(const CarCapabilities& car, const NavLineManager& zones,
                                           bool useAsphaltGrip);
    /// For each point, the highest speed from which braking at `deceleration` (m/s²) meets every target ahead.
    std::vector<float> ComputeBrakingSpeeds(std::vector<float> targetSpeeds, float deceleration) const;

private:
    NavLine(int id, std::vector<NavSegment> segments);

    void DropPointsOntoFloor();
    void ProbeClearance();

    int m_id = 0;
    std::vector<NavSegment> m_segments;
    std::vector<ombrel::core::vector3df> m_points;
    std::vector<float> m_chordLengths;
    std::vector<float> m_remainingDistances;
    std::vector<bool> m_pointFlags;
    std::vector<NavLinePoint> m_records;
    std::vector<ombrel::core::vector3df> m_sideVectors;
    bool m_isOnFloor = false;  ///< The first stage of the build is done.
};

/// The share of its speed that a car can hold on that ground.
float GetSurfaceSpeedFactor(const CarCapabilities& car, SurfaceType surface);
