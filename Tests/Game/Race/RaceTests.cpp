/*
 * Runs whole races and shorter driving scenes in the simulation and checks how the cars behave.
 * Each test builds a race, adds the cars, starts it and then steps it by a fixed frame time until
 * a condition on the race clock or the cars is met. RunToFinish collects the worst figures of a
 * race while it steps, and the tests of full races put bounds on them. The lines and the collision
 * of the track are reached through their global instances once the race exists.
 */
#include "Game/Support/TestRace.h"
#include "Race/Control/MenuCarController.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/Replay/TrackCheckpointsData.h"

#include <gmock/gmock.h>

using test::TestRace;

namespace
{

// Six minutes of race time, not of real time. It ends the loops of races in which a car gets
// stuck.
constexpr int kTimeLimitMs = 6 * 60 * 1000;

/// What went wrong for the car that fared worst, and how lively the race was.
struct RaceReport
{
    int longestStandstillMs = 0;
    int longestOffRoadMs = 0;  ///< With no wheel on the asphalt.
    int wallContacts = 0;
    int changesOfPlace = 0;  ///< After the first corners.
    std::vector<int> finishTimes;
};

RaceReport RunToFinish(TestRace& race, int frameMs = 33)
{
    const auto cars = race.GetRacers();
    RaceReport report;
    std::vector<int> standstillMs(cars.size()), offRoadMs(cars.size());
    for (int timeMs = 0; timeMs < kTimeLimitMs && !race.HaveAllFinished(); timeMs += frameMs)
    {
        race.Step(frameMs);
        for (size_t i = 0; i < cars.size(); ++i)
        {
            const RaceCarBase& car = *cars[i];
            // The count grows while the car is below 10 km/h and starts again from 0 once it is
            // faster, so it measures a single standstill and not their sum.
            standstillMs[i] = car.GetSpeedKmh() < 10.0f ? standstillMs[i] + frameMs : 0;
            offRoadMs[i] = car.HasFlag(CarFlag::OnAsphalt) ? 0 : offRoadMs[i] + frameMs;
            report.longestStandstillMs = std::max(report.longestStandstillMs, standstillMs[i]);
            report.longestOffRoadMs = std::max(report.longestOffRoadMs, offRoadMs[i]);
            // Adds one for each car and frame in contact, so a scrape of 330 ms counts 10 at 33 ms
            // a frame.
            report.wallContacts += car.HasContact(ContactFlag::TouchingWall);
            // Only the car that gains a place is counted, so two cars that swap places count once.
            report.changesOfPlace += timeMs > 30000 && car.GetPlace() < car.GetStanding().previousPlace;
        }
    }
    for (const RaceCarBase* car : cars)
        report.finishTimes.push_back(car->GetFinishTime());
    return report;
}

/// The quicker cars start at the back.
RaceReport RunMixedField(bool reversed, int frameMs, uint32_t seed)
{
    TestRace race(reversed, seed);
    for (const char* model : {"tuned", "hatch", "hatch", "coupe", "coupe", "coupe", "tuned", "racer"})
        race.AddCar(model);
    race.Start();
    RaceReport report = RunToFinish(race, frameMs);

    // The ranking must follow the finish times, including those of cars that finished before the
    // last one came in.
    EXPECT_TRUE(std::ranges::is_sorted(race.simulation.GetRanking(), {}, &RaceCarBase::GetFinishTime));
    EXPECT_LT(race.GetRacers().back()->GetPlace(), race.GetRacers()[1]->GetPlace())
        << "the racer beats the hatch on pole";
    return report;
}

int BestLapAlone(const char* model)
{
    TestRace race;
    // The second lap begins at speed, so the best lap is not bound to the standing start.
    race.lapCount = 2;
    const RaceCarBase& car = race.AddCar(model);
    race.Start();
    // With no other car to push it aside, a driver has no reason to leave the asphalt even for one
    // frame.
    EXPECT_EQ(RunToFinish(race).longestOffRoadMs, 0) << model;
    return car.GetBestLapTime();
}

TEST(Race, EightCarsFinishThreeLapsEitherWayAtAnyFrameRate)
{
    for (const auto& [reversed, frameMs] : {std::pair{false, 33}, {true, 33}, {false, 100}, {true, 16}})
    {
        SCOPED_TRACE(testing::Message() << "reversed " << reversed << ", " << frameMs << " ms");
        const RaceReport report = RunMixedField(reversed, frameMs, 1);
        // The run also ends at the time limit, so this is what catches a car that never finished.
        EXPECT_THAT(report.finishTimes, testing::Each(testing::Gt(0)));
        EXPECT_LT(report.longestStandstillMs, 3000);
        // A car that is crowded onto the run-off must come straight back.
        EXPECT_LT(report.longestOffRoadMs, 3000);
        EXPECT_LT(report.wallContacts, 10);
        EXPECT_GE(report.changesOfPlace, 3);
    }
}

TEST(Race, ASeedRepeatsExactly)
{
    const std::vector<int> times = RunMixedField(false, 33, 7).finishTimes;
    // The times are compared to the millisecond: anything that feeds the simulation from outside
    // the seed, such as the real clock, would show here.
    EXPECT_EQ(RunMixedField(false, 33, 7).finishTimes, times);
    EXPECT_NE(RunMixedField(false, 33, 8).finishTimes, times);
}

TEST(Race, MorePowerAndMoreGripLapFaster)
{
    const std::array times{BestLapAlone("racer"), BestLapAlone("tuned"), BestLapAlone("coupe"), BestLapAlone("hatch")};
    // A car without a lap time would have 0 and pass as the fastest in the comparisons below.
    EXPECT_GT(times.front(), 0);
    // The models are listed from fastest to slowest, and each must be more than half a second a
    // lap ahead of the next.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_LT(times[i - 1] + 500, times[i]);
}

TEST(Race, OpponentsGetPastACarThatStandsOnTheRacingLine)
{
    TestRace race;
    race.lapCount = 1;
    RaceCarBase& wreck = race.AddCar("coupe");
    const RaceCarBase& opponent = race.AddCar("coupe");
    race.Start();
    while (wreck.GetDistanceCovered() < 100.0f)
        race.Step();
    // The car has driven 100 m by now, so it has left the grid and stops on the line that the
    // opponent wants to use.
    wreck.SetAISpeedLimit(0.0f);

    // The time limit ends the loop if the opponent stays stuck behind, and the check below then
    // fails.
    while (opponent.GetRaceTime() < kTimeLimitMs && opponent.GetRaceProgress() < 1.3f)
        race.Step();
    EXPECT_GE(opponent.GetRaceProgress(), 1.3f);
    // The wreck must still be standing, or the opponent might have got by because the obstacle
    // drove on.
    EXPECT_LT(wreck.GetSpeedKmh(), 2.0f);
}

TEST(Race, ADriverThatFacesAWallOrTheWrongWayRecovers)
{
    for (const float yaw : {1.57f, 3.0f, 4.71f})
    {
        TestRace race;
        RaceCarBase& car = race.AddCar("coupe");
        race.Start();
        // Yaw turns from +z towards +x, so 1.57 faces +x from x = 13 and 4.71 faces -x from x =
        // -13, each outwards from its own side. 3.0 is nearly a half turn.
        car.Teleport({yaw > 4.0f ? -13.0f : 13.0f, 1.0f, 60.0f}, {0.0f, yaw, 0.0f}, true);
        while (car.GetRaceTime() < 30000)
            race.Step();
        EXPECT_GT(car.GetDistanceCovered(), 300.0f) << "yaw " << yaw;
    }
}

TEST(Race, NoCarGoesThroughTheCircuitsWallsOrFloorAtTopSpeed)
{
    // Long frames are the hard case: at 180 km/h, a frame of 100 ms moves a car 5 m at once, which
    // could carry it past a thin wall between two checks.
    for (const int frameMs : {16, 33, 100})
    {
        TestRace race;
        RaceCarBase& car = race.AddCar("racer");
        race.Start();
        TrackCollision& track = *TrackCollision::FindInstance();
        const NavLineManager& lines = NavLineManager::GetInstance();
        const float halfHeight = car.GetModel().height / 2.0f;
        int runs = 0;
        int runsIntoWalls = 0;
        for (int point = 0; point < lines.GetPointCount(kMainNavLine); point += 31)
        {
            // Angles off the course in radians, to both sides: about 52 and 80 degrees, a slanting
            // hit and a nearly square one.
            for (const float aim : {-1.4f, -0.9f, 0.9f, 1.4f})
            {
                SCOPED_TRACE(testing::Message() << frameMs << " ms, point " << point << ", aim " << aim);
                const vector3df course = lines.GetSegmentDirection(kMainNavLine, lines.NextIndex(kMainNavLine, point));
                car.Teleport(lines.GetPointInfo(kMainNavLine, point),
                             {0.0f, std::atan2(course.X, course.Z) + aim, 0.0f}, true);
                car.SnapToNavLines();
                // The car gets its full speed at once, converted to m/s, and the top gear to go
                // with it, so that it need not accelerate first.
                car.GetState().localVelocity.Z = static_cast<float>(car.GetTopSpeedKmh()) / kKmhPerMps;
                car.SetGear(car.GetModel().gearCount);
                bool hitWall = false;
                for (int ms = 0; ms < 1500; ms += frameMs)
                {
                    race.Step(frameMs);
                    hitWall = hitWall || car.HasContact(ContactFlag::TouchingWall);
                    // No wall stands between the main line and the road's edge.
                    const vector3df lift = kWorldUp * halfHeight;
                    // With 0 ahead and no offset, this is the car's own place projected onto the
                    // line. A wall between the two means that the car has gone through it.
                    const vector3df onLine =
                        lines.GetPointAhead(kMainNavLine, car.GetNavLinePoint(kMainNavLine), car.GetPosition(), 0, 0);
                    ASSERT_FALSE(track.IntersectWallSegment({onLine + lift, car.GetPosition() + lift}, true))
                        << "at " << ms << " ms";
                    vector3df ground = car.GetPosition();
                    // The call writes the floor's height into the point, so it works on a copy and
                    // the car's own height is left to compare with.
                    ASSERT_TRUE(track.GetFloorHeight(ground, halfHeight, 5.0f)) << "at " << ms << " ms";
                    ASSERT_NEAR(ground.Y, car.GetPosition().Y, 0.3f) << "at " << ms << " ms";
                }
                runsIntoWalls += hitWall;
                ++runs;
            }
        }
        // Guards the test itself: if the cars rarely reached a wall, the checks above would pass
        // without proving anything.
        EXPECT_GE(runsIntoWalls, runs * 9 / 10);
    }
}

TEST(Race, OpponentsWaitForASlowPlayerUnlessTheirPlacesAreFree)
{
    const auto leadAfterAMinute = [](int freePlaces) {
        TestRace race;
        race.tuning.freePlaces = freePlaces;
        race.AddCar("coupe").SetAISpeedLimit(60.0f);
        const RaceCarBase& opponent = race.AddCar("coupe");
        race.Start();
        while (opponent.GetRaceTime() < 60000)
            race.Step();
        return opponent.GetGapToPlayer();
    };
    // The same race is run twice and only the free places differ. With 2, both places of this
    // field of two are free, and the opponent must end up more than 200 m further ahead of the
    // player, who is held to 60 km/h.
    EXPECT_LT(leadAfterAMinute(0) + 200.0f, leadAfterAMinute(2));
}

TEST(Race, AnEliminatedCarStopsAndLeavesTheRanking)
{
    TestRace race;
    race.lapCount = 7;
    const RaceCarBase& player = race.AddCar("coupe");
    RaceCarBase& loser = race.AddCar("coupe");
    race.Start();
    while (player.GetRaceTime() < 14000)
    {
        if (player.GetRaceTime() > 6000)
            loser.Eliminate();
        race.Step();
    }
    EXPECT_TRUE(loser.IsRemoved() && loser.HasFinished() && !loser.IsVisible());
    // One more than the 7 laps of the race, as for a car that has driven them all.
    EXPECT_EQ(loser.GetLap(), 8);
    EXPECT_THAT(race.simulation.GetRanking(), testing::ElementsAre(&player));

    race.simulation.Restart();
    EXPECT_FALSE(loser.IsEliminated() || loser.IsRemoved() || loser.HasFinished());
    EXPECT_TRUE(loser.IsVisible());
}

TEST(Race, AnOpponentKeepsToTheTimeOfARecordedRun)
{
    // Shared with the car that records, so the run outlives the race in the block below.
    auto run = std::make_shared<TrackCheckpointsData>();
    run->header = {.trackId = 60, .tier = 2, .carId = 4711};
    int recordedMs = 0;
    {
        TestRace race;
        race.lapCount = 1;
        RaceCarBase& car = race.AddCar("hatch");
        race.Start();
        car.SetRunRecorder(run);
        recordedMs = RunToFinish(race).finishTimes[0];
        car.FinishRunRecording();
    }

    auto received = std::make_shared<TrackCheckpointsData>();
    const std::string text = run->ToString();
    // Text that lacks its last eight characters must be refused, and the same object must then
    // still accept the whole text.
    EXPECT_FALSE(received->LoadFromString(text.substr(0, text.size() - 8)));
    ASSERT_TRUE(received->LoadFromString(text));
    EXPECT_EQ(received->header, run->header);

    TestRace race;
    race.lapCount = 1;
    RaceCarBase& car = race.AddCar("tuned");
    race.Start();
    car.SetRecordedRun(received);
    car.StartRecordedRun();
    // Left to itself the tuned car laps more than a second faster than the hatch, so it comes this
    // close only by holding itself to the recorded run.
    EXPECT_NEAR(RunToFinish(race).finishTimes[0], recordedMs, 1500);
}

TEST(Showroom, ACarRollsInStopsAtItsNodeAndLeavesAloud)
{
    using Mode = MenuCarController::Mode;
    TestRace race;
    race.carTemplate.m_string1 = "away";
    race.carTemplate.m_string2 = "in";
    RaceCarBase& car = race.AddCar("coupe", std::make_unique<MenuCarController>());
    car.GetSetup().menuCar = true;
    // The car owns the controller. The cast holds because the controller was created as this type
    // two statements earlier.
    auto& controller = static_cast<MenuCarController&>(*car.GetController());
    race.Start();
    race.Step(30);

    const vector3df stand = car.GetPosition() + car.GetForward() * 30.0f;
    controller.DriveTo(Mode::DriveIn, stand, 30.0f);
    // 400 frames of 30 ms give the car 12 s to cover the 30 m and come to rest.
    for (int frame = 0; frame < 400; ++frame)
        race.Step(30);
    EXPECT_LT(car.GetSpeedKmh(), 0.5f);
    EXPECT_LT(car.GetPosition().getDistance(stand), 4.0f);

    controller.DriveTo(Mode::DriveAway, stand + car.GetForward() * 60.0f, 30.0f);
    race.Step(30);
    // The sound for leaving does not come with the order to leave: one frame later only the
    // arrival has been heard.
    EXPECT_THAT(race.sounds.heard, testing::ElementsAre("in"));
    for (int frame = 0; frame < 100; ++frame)
        race.Step(30);
    EXPECT_THAT(race.sounds.heard, testing::ElementsAre("in", "away"));
}

}  // namespace
