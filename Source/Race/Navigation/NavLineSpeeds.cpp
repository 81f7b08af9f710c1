/*
 * Works out how fast a car should go at each point of a line. Each segment first gets a limit from
 * grip, radius and surface, which the speed zones scale and cap. Then rises between segments
 * become ramps, and drops are carried back as braking. That order matters, because both later
 * passes read the finished limits. `ComputeBrakingSpeeds` is a separate pass that smooths a given
 * list by a fixed deceleration.
 */
#include "Race/AI/OpponentTuning.h"
#include "Race/Cars/LogicCar.h"
#include "Race/Navigation/CarCapabilities.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/RaceServices.h"
#include "ombrel/core/Math.h"

#include <algorithm>

using ombrel::core::square;

namespace
{

constexpr int kSteps = NavSegment::kPointCount;
constexpr float kLooseSurfaceMargin = 0.8f;
/// On the radius of a segment that turns the other way than the one before it.
constexpr float kChicaneMargin = 0.95f;
/// How much faster than its tyres' plain grip allows a car is sent through a corner.
constexpr float kCornerBoldness = 1.2f;
/// Turns a car's braking values into km/h shed per metre.
constexpr float kBrakingScale = 0.028f;

/// km/h
float CornerLimit(const CarCapabilities& car, float grip, float radius)
{
    // The speed at which grip just supplies the cornering force, made bolder. Radius 100 m, grip 1
    // and gravity 9.81 give 31.3 m/s, times 1.2 is 37.6 m/s, or about 135 km/h.
    const float plain = kCornerBoldness * std::sqrt(std::max(0.0f, radius * grip * kGravity));
    // Downforce grows with the square of the speed, which it also raises. One step at the plain
    // speed stands in for solving that: half the ratio of downforce to weight approximates the
    // square root.
    const float downforceGain = (car.frontDownforce + car.rearDownforce) * square(plain) / (2.0f * car.mass * kGravity);
    return std::min(static_cast<float>(car.topSpeed), kKmhPerMps * plain * (1.0f + downforceGain)) * car.speedScale;
}

/// One car's speeds on one line, in km/h, while they are worked out.
struct SpeedPlan
{
    int GetSegmentCount() const { return static_cast<int>(limits.size()); }
    // The lap is closed, so the segment before the first is the last one.
    int Before(int segment) const { return (segment > 0 ? segment : GetSegmentCount()) - 1; }

    /// Spreads each rise in the limit over the segment that has it.
    void AddAccelerationRamps(float topSpeed)
    {
        for (int segment = 0; segment < GetSegmentCount(); ++segment)
        {
            // Read from the limits, which this pass leaves alone, so the order of the segments
            // does not matter. From 100 to 140 over 20 points adds 2 km/h a point: the first keeps
            // 100, the last has 138, and 140 comes with the next segment.
            const float entry = limits[Before(segment)];
            const float rise = limits[segment] - entry;
            for (int step = 0; rise > 0.0f && step < kSteps; ++step)
                speeds[segment * kSteps + step] = std::min(entry + rise / kSteps * static_cast<float>(step), topSpeed);
        }
    }

    /// Carries the corner's limit back over `distance` metres, through at most `reach` segments.
    void BrakeBefore(int corner, float distance, int reach, const NavLine& line)
    {
        const float limit = limits[corner];
        float walked = 0.0f;
        int segment = corner;
        for (reach = std::min(reach, GetSegmentCount()); reach > 0; --reach)
        {
            segment = Before(segment);
            for (int point = (segment + 1) * kSteps - 1; point >= segment * kSteps; --point)
            {
                walked += line.GetChordLength(point);
                // Leaves before the segment's limit is lowered, so a segment that is only partly
                // covered keeps its own.
                if (walked >= distance)
                    return;
                speeds[point] = limit;
            }
            limits[segment] = limit;
            // A slower segment further back already holds the car below this limit.
            if (limits[Before(segment)] < limit)
                return;
        }
    }

    std::vector<float> speeds;  ///< By point.
    std::vector<float> limits;  ///< By segment.
};

}  // namespace

float GetSurfaceSpeedFactor(const CarCapabilities& car, SurfaceType surface)
{
    // Asphalt grip enters through `useAsphaltGrip` instead, so it is not counted here.
    if (surface == SurfaceType::Asphalt || surface == SurfaceType::Air)
        return 1.0f;
    const auto index = static_cast<size_t>(surface);
    // The weaker axle decides: grips of 0.7 and 0.6 give 0.8 * 0.6 = 0.48.
    return kLooseSurfaceMargin * std::min(car.frontSurfaceGrip[index], car.rearSurfaceGrip[index]);
}

void NavLine::ComputeTargetSpeeds(LogicCar& car, bool useAsphaltGrip)
{
    std::vector<float> speeds =
        ComputeTargetSpeeds(car.GetCapabilities(), NavLineManager::GetInstance(), useAsphaltGrip);
    if (!car.IsPlayer())
    {
        // Applied to the finished list, so ramps and braking keep their shape and zone caps are
        // scaled as well.
        const float scale = RaceServices::Get().GetOpponentTuning().speedScale;
        for (float& speed : speeds)
            speed *= scale;
    }
    car.SetLineSpeeds(*this, std::move(speeds));
}

std::vector<float> NavLine::ComputeTargetSpeeds(const CarCapabilities& car, const NavLineManager& zones,
                                                bool useAsphaltGrip)
{
    float grip = std::max(car.frontGrip, car.rearGrip);
    if (useAsphaltGrip)
        grip *= std::max(car.frontSurfaceGrip[0], car.rearSurfaceGrip[0]);

    SpeedPlan plan{std::vector<float>(m_points.size()), std::vector<float>(m_segments.size())};
    for (int segment = 0; segment < plan.GetSegmentCount(); ++segment)
    {
        const int first = segment * kSteps;
        // A bend of exactly 0 counts as positive. A bend of 0.2 after one of -0.3 changes side,
        // and a radius of 100 m is taken as 95 m.
        const bool changesSide = (m_segments[segment].bend < 0.0f) != (m_segments[plan.Before(segment)].bend < 0.0f);
        const float radius = m_segments[segment].turnRadius * (changesSide ? kChicaneMargin : 1.0f);
        const float limit = CornerLimit(car, grip * GetSurfaceSpeedFactor(car, m_records[first].surface), radius);
        for (int point = first; point < first + kSteps; ++point)
        {
            const ZoneTarget zone = zones.GetZoneTargetSpeed(m_points[point], car);
            m_pointFlags[point] = zone.flag;
            // The factor comes before the cap: a limit of 150 with factor 1.2 and a zone speed of
            // 160 gives 160, not 180.
            plan.speeds[point] = std::min(limit * zone.factor, zone.speed);
        }
        // The first point's speed, zones included, stands for the whole segment in the passes
        // below.
        plan.limits[segment] = plan.speeds[first];
    }

    plan.AddAccelerationRamps(static_cast<float>(car.topSpeed));

    const float kmhPerMetre = car.brakeStrength * kBrakingScale / (car.wheelInertia * square(car.wheelRadius));
    for (int segment = 0; segment < plan.GetSegmentCount(); ++segment)
    {
        const float drop = plan.limits[plan.Before(segment)] - plan.limits[segment];
        if (drop <= 0.0f)
            continue;
        const ZoneTarget zone = zones.GetZoneTargetSpeed(m_points[segment * kSteps], car);
        // A drop of 60 km/h at 2 km/h per metre asks for 30 m. If no zone sets a count, the
        // player's braking reaches one segment back and an opponent's none.
        plan.BrakeBefore(segment, drop / kmhPerMetre, zone.brakingCount.value_or(car.isPlayer ? 1 : 0), *this);
    }
    // A member of a local is not moved implicitly, so without the move the list would be copied.
    return std::move(plan.speeds);
}

std::vector<float> NavLine::ComputeBrakingSpeeds(std::vector<float> speeds, float deceleration) const
{
    // Backwards from the slowest point, which nothing ahead of it can lower.
    int next = static_cast<int>(std::ranges::min_element(speeds) - speeds.begin());
    for (int walked = 1; walked < GetPointCount(); ++walked)
    {
        const int point = PrevIndex(next);
        // From v² = u² + 2ad, with the conversion squared because the speeds are in km/h. At 100
        // km/h ahead, 10 m/s² over 5 m adds 1296, which allows about 106.3 km/h here.
        const float shed = 2.0f * deceleration * m_chordLengths[point] * square(kKmhPerMps);
        speeds[point] = std::min(speeds[point], std::sqrt(square(speeds[next]) + shed));
        next = point;
    }
    return speeds;
}
