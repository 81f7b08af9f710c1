/*
 * Tests navigation lines on circles, where lengths, offsets and speeds can be worked out by hand.
 * The fixture loads the lines from a file in memory, and speed zones are built as game objects and
 * handed to the same manager. The tests go from geometry and damaged files to the way zones
 * combine for a car, and end with the speed profile that zones, grip and brakes give along a line.
 */
#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/ComponentRegistry.h"
#include "Data/Objects/GameObject.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Race/Navigation/CarCapabilities.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/RaceMath.h"
#include "host/Log.h"
#include "ombrel/core/Math.h"

#include <gmock/gmock.h>

using ombrel::core::kPi;

namespace
{

/// The file holds circles of 100, 97, 103 and 101 m in eight arcs each, which turn left from the +x axis.
class Navigation : public testing::Test
{
protected:
    Navigation()
    {
        files.AddFixtures("");
        EXPECT_TRUE(Load(false));
    }

    bool Load(bool reversed) { return lines.LoadTrack(files, "ringsNav.NVL", reversed); }

    static vector3df OnCircle(float radius, float angle)
    {
        // Angle 0 lies on the +x axis and a quarter turn lies at -z, where the third arc starts.
        return {radius * std::cos(angle), 0.0f, -radius * std::sin(angle)};
    }

    /// A box 40 m wide and long around the start of the third arc.
    void AddZone(const CComponentSpeedZoneInfo& info)
    {
        CComponentBase place;
        place.m_position = {0.0f, 0.0f, -120.0f};
        place.m_scale = vector3df(1.0f);
        CComponentBuiltinBox box;
        box.m_size = vector3df(40.0f);

        GameObject object(kSpeedZoneObjectType);
        object.AddComponent(CreateRuntimeComponent(place.kTypeHash, object, &place));
        object.AddComponent(CreateRuntimeComponent(box.kTypeHash, object, &box));
        object.AddComponent(CreateRuntimeComponent(info.kTypeHash, object, &info));
        // The object is destroyed when this method returns, so the zones must go on working
        // without it.
        lines.LoadSpeedZones(&object);
    }

    static CComponentSpeedZoneInfo Zone(float factor, float speed, int brakingCount = 0)
    {
        CComponentSpeedZoneInfo info;
        info.m_float1 = factor;
        info.m_float2 = speed;
        info.m_value1 = brakingCount;
        info.m_flag2 = true;
        return info;
    }

    test::MemoryFileSystem files;
    NavLineManager lines;
    /// Its brakes shed 2.8 km/h in a metre.
    CarCapabilities car{.templateId = 7,
                        .tier = 2,
                        .topSpeed = 250,
                        .mass = 1000,
                        .frontGrip = 1,
                        .brakeStrength = 100,
                        .wheelRadius = 1,
                        .wheelInertia = 1};
};

TEST_F(Navigation, MeasuresAndProjectsLikeTheCircleInBothDirections)
{
    for (const auto& [reversed, radius, sign] : {std::tuple{false, 100.0f, 1.0f}, {true, 101.0f, -1.0f}})
    {
        ASSERT_TRUE(Load(reversed));
        EXPECT_NEAR(lines.GetLength(0), 2 * kPi * radius, 0.1f);
        EXPECT_NEAR(lines.GetLength(1), 2 * kPi * 97, 0.1f);
        EXPECT_NEAR(lines.GetTurnRadius(0, 30), 0.95f * radius, 0.01f);
        EXPECT_NEAR(lines.GetTurnDirection(0, 30), -kPi / 4, 1e-4f);
        // From 40 on to 20 the way leads across the start: 140 of the 160 points, or 7/8 of the
        // circle.
        EXPECT_NEAR(lines.GetDistanceBetween(0, 40, 20), 2 * kPi * radius * 7 / 8, 0.1f);

        // The first and last angles lie just after and just before the start line, since a full
        // turn is 6.283.
        for (const float driven : {0.02f, 1.0f, 3.0f, 6.26f})
        {
            const vector3df outside = OnCircle(radius + 2, sign * driven);
            const int point = lines.FindSegment(0, outside).end;
            EXPECT_EQ(lines.AdvanceIndex(0, point, outside), point);
            EXPECT_NEAR(lines.GetLateralOffset(0, point, outside), sign * 2, 0.03f);
            EXPECT_NEAR(lines.GetRemainingDistance(0, point, outside), (2 * kPi - driven) * radius, 0.1f);
            // The points are about 4 m apart, so the nearest is at most 2 m along and 2 m aside,
            // about 2.8 m away.
            EXPECT_LT(lines.GetPoint(0, lines.FindClosestPoint(0, outside)).getDistance(outside), 2.9f);
            for (const float ahead : {1.0f, 50.0f, -50.0f})
            {
                const vector3df expected = OnCircle(radius, sign * (driven + ahead / radius));
                // The search moves the index that it is given, so each distance starts from a
                // fresh copy.
                int reached = point;
                EXPECT_LT(lines.FindPointAhead(0, reached, outside, ahead, 0).getDistance(expected), 0.1f);
                EXPECT_TRUE(lines.IsAlongSegment(0, reached, expected));
            }
            EXPECT_LT(lines.GetPointAhead(0, point, outside, 0, sign * 2).getDistance(outside), 0.1f);
        }
    }
}

TEST_F(Navigation, AMissingOrDamagedFileIsNamedAndLeavesNoLines)
{
    const std::string good = files.files["ringsNav.NVL"];
    const auto patched = [&](size_t offset, std::string_view bytes) {
        // The replacement is as long as what it replaces, so these files keep their size and only
        // their content is wrong.
        return std::string(good).replace(offset, bytes.size(), bytes);
    };
    for (const std::string& bad :
         {std::string(), good.substr(0, good.size() - 1), good.substr(7), patched(7, "\xFF\xFF"),
          patched(7, {"\0\0", 2}), patched(9, "\xFF\xFF\xFF\x7F"), patched(9, std::string(8 * 48, '\0'))})
    {
        host::LogCapture log;
        files.files["ringsNav.NVL"] = bad;
        EXPECT_FALSE(Load(false));
        EXPECT_TRUE(log.Contains("ringsNav.NVL"));
        // The lines that the fixture loaded must be gone after the first failure, rather than stay
        // in use for the wrong track.
        EXPECT_EQ(lines.FindSegment(0, {}).end, kNoNavPoint);
        EXPECT_TRUE(lines.BuildLinesStep());
    }

    host::LogCapture log;
    EXPECT_FALSE(lines.LoadTrack(files, "absentNav.NVL", false));
    EXPECT_TRUE(log.Contains("absentNav.NVL"));
}

TEST_F(Navigation, ZonesCombineAndOverridesPickTheirCars)
{
    CComponentSpeedZoneInfo filtered = Zone(0.8f, 120, 3);
    filtered.m_flag2 = false;
    // The -1 leaves the zone's own speed of 120 in force, while the factor and the count are
    // replaced.
    filtered.m_tierFilters = {{.m_key = 3, .m_speedFactor = 0.5f, .m_targetSpeed = -1, .m_zoneValue = 4}};
    filtered.m_carFilters = {CContainerCarFilters{{.m_key = 9, .m_exclude = true}}};
    CComponentSpeedZoneInfo otherWay = Zone(0.1f, 10);
    otherWay.m_variant = 2;
    for (const auto& info : {Zone(0.9f, 150, 1), filtered, otherWay})
        AddZone(info);

    // Factors multiply and the lowest speed wins, the car's own top speed included: 0.9 * 0.8
    // gives 0.72, and tier 3 gets 0.9 * 0.5 = 0.45. Template 9 is excluded from the second zone
    // and sees just the first. The player gets factor 1, its own top speed and no count.
    const struct
    {
        CarCapabilities car;
        ZoneTarget expected;
    } cases[] = {
        {car, {0.72f, 120, 3, false}},
        {{.tier = 3, .topSpeed = 250}, {0.45f, 120, 4, false}},
        {{.templateId = 9, .topSpeed = 250}, {0.9f, 150, 1, false}},
        {{.topSpeed = 100}, {0.72f, 100, 3, false}},
        {{.isPlayer = true, .topSpeed = 250}, {1, 250, std::nullopt, true}},
    };
    for (const auto& [driver, expected] : cases)
    {
        const ZoneTarget target = lines.GetZoneTargetSpeed({0, 0, -100}, driver);
        EXPECT_FLOAT_EQ(target.factor, expected.factor);
        EXPECT_EQ(std::tie(target.speed, target.brakingCount, target.flag),
                  std::tie(expected.speed, expected.brakingCount, expected.flag));
    }
}

TEST_F(Navigation, TargetSpeedsFallBeforeASlowZoneAndRiseAfterItInBothDirections)
{
    // The zone begins a quarter of the way round, at point 40 of 160. Driven in reverse, the same
    // place comes after three quarters, at 120.
    for (const auto& [reversed, radius, zoneStart] : {std::tuple{false, 100.0f, 40}, {true, 101.0f, 120}})
    {
        ASSERT_TRUE(Load(reversed));
        AddZone(Zone(1, 50, 1));
        const std::vector<float> speeds = lines.GetLine(0).ComputeTargetSpeeds(car, lines, false);
        // The speed at which grip holds the car on the measured radius of 0.95 times the circle's,
        // turned into km/h: about 132 for the 100 m circle.
        const float free = 3.6f * 1.2f * std::sqrt(0.95f * radius * kGravity);

        // Shedding 82 km/h takes 29 m, which is between seven and eight points.
        EXPECT_NEAR(speeds[zoneStart - 8], free, 0.1f);
        EXPECT_EQ(speeds[zoneStart - 7], 50.0f);
        // The limit holds for the arc of 20 points and the speed then climbs over the next 20, so
        // 30 points on it is halfway up.
        EXPECT_NEAR(speeds[zoneStart + 30], (50 + free) / 2, 0.1f);

        const std::vector<float> braking = lines.GetLine(0).ComputeBrakingSpeeds(speeds, 5.0f);
        const float way = lines.GetDistanceBetween(0, zoneStart - 20, zoneStart - 7);
        // The speed from which 5 m/s² brings the car down to 50 km/h over the way: v² = v1² + 2as.
        // On the 100 m circle, 13 points make 51 m and give about 95 km/h.
        EXPECT_NEAR(braking[zoneStart - 20], 3.6f * std::sqrt(50 / 3.6f * 50 / 3.6f + 2 * 5 * way), 0.1f);
    }
}

}  // namespace
