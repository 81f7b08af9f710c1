/*
 * Drives whole cars through the fixture's frame loop and checks how they behave: performance,
 * steering, gears, assists, surfaces and walls. A typical test calls `Start`, which also releases
 * all keys, then sets `keys` and runs `Drive` or `DriveUntil`. Several tests repeat this with
 * frames of 16, 33 and 100 ms, because the results must not hang on the frame rate. Settings are
 * written before `Start`, which makes new controls.
 */
#include "PhysicsTest.h"

#include <numbers>

namespace
{

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

class Driving : public PhysicsTest
{
protected:
    Driving() { LoadTrack("plain"); }

    float GetDriftAngle() const
    {
        // The angle between the nose and the direction of travel, in radians: 0 straight ahead,
        // and near pi when reversing.
        return std::abs(std::atan2(car->GetState().localVelocity.X, car->GetState().localVelocity.Z));
    }
};

TEST_F(Driving, RoadCarsPerformLikeRoadCars)
{
    for (const auto& [kind, topSpeed, power] : {std::tuple(kHatch, 215, 185), {kCoupe, 250, 280}, {kSaloon, 270, 360}})
    {
        for (const int ms : {16, 33, 100})
        {
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(ms));
            frameMs = ms;
            Start(kind);
            EXPECT_NEAR(car->GetMaxPowerHp(), power, 2);
            int gear = 1;
            // `std::exchange` hands back the gear of the frame before while storing the current
            // one, so a single downshift during the run fails the test.
            const auto climbsOnly = [&] { EXPECT_LE(std::exchange(gear, car->GetGear()), car->GetGear()); };
            // No key is held, as the default controls accelerate by themselves. The sprint may
            // take from 4 to 9 seconds.
            const float sprint = DriveUntil(20000, [&] { return climbsOnly(), car->GetSpeedKmh() >= 100.0f; });
            EXPECT_NEAR(sprint, 6.5f, 2.5f);
            // The condition answers false each time, so the full 80 seconds run and the car
            // settles at its top speed while the gears are still watched.
            DriveUntil(80000, [&] { return climbsOnly(), false; });
            EXPECT_EQ(gear, car->GetModel().gearCount);
            EXPECT_NEAR(car->GetSpeedKmh(), topSpeed, 8);

            Start(kind, 100.0f);
            keys = {Key::Down};
            DriveUntil(10000, [&] { return car->GetSpeedKmh() < 0.5f; });
            // The car started at Z = 0, so its position is the braking distance from 100 km/h: 30
            // to 50 metres.
            EXPECT_NEAR(car->GetPosition().Z, 40.0f, 10.0f);
        }
    }
}

TEST_F(Driving, LeftSteersLeftWithKeysAndWithTilt)
{
    for (const SteeringMode mode : {SteeringMode::Keys, SteeringMode::Tilt, SteeringMode::TiltWithPedals})
    {
        ChooseControls(mode, ControlScheme::AutoThrottle);
        for (const auto& [key, side] : {std::pair(Key::Left, 1.0f), {Key::Right, -1.0f}})
        {
            Start(kCoupe, 60.0f);
            // Taken before the car turns. Up crossed with forward points left, and `side` flips
            // the sign, so one check serves both keys.
            const vector3df left = kWorldUp.cross(car->GetForward());
            keys = {key};
            Drive(1000);
            EXPECT_GT(side * car->GetPosition().dot(left), 1.0f);
            keys = {};
            Drive(1000);
            // The angle must return to exactly zero, not merely close to it, or the car would keep
            // pulling to one side.
            EXPECT_EQ(car->GetSteerAngle(), 0.0f);
        }
    }
}

TEST_F(Driving, HoldingTheBrakeReversesAndLettingGoDrivesOn)
{
    for (const ControlScheme scheme : {ControlScheme::Pedals, ControlScheme::DirectPedals, ControlScheme::AutoThrottle})
    {
        SCOPED_TRACE(static_cast<int>(scheme));
        ChooseControls(SteeringMode::Keys, scheme);
        Start(kCoupe, 50.0f);
        keys = {Key::Down};
        Drive(5000);
        EXPECT_EQ(car->GetGear(), kReverseGear);
        EXPECT_LT(car->GetSpeedKmh(), -20.0f);
        keys = {Key::Up};
        Drive(5000);
        EXPECT_GT(car->GetSpeedKmh(), 30.0f);
    }
}

TEST_F(Driving, FullLockAtAnySpeedRunsWideAndNeverSpins)
{
    for (const CarKind& kind : {kHatch, kCoupe, kSaloon, kRacer})
    {
        for (const float speed : {50.0f, 120.0f, 200.0f})
        {
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(speed));
            Start(kind, speed);
            float drift = 0.0f;
            float cornering = 0.0f;
            const auto watch = [&] {
                drift = std::max(drift, GetDriftAngle());
                cornering = std::max(cornering, std::abs(car->GetState().front.force.X + car->GetState().rear.force.X));
                // Slow frames end a leg, since the drift angle says little at a crawl. Once below
                // 30 km/h, each later leg stops after one frame.
                return car->GetSpeedKmh() < 30.0f;
            };
            // Full lock one way, two quick reversals and then braking in the turn: each change of
            // side comes while the car is still loaded from the last one.
            for (const auto& [held, ms] : {std::pair<std::set<Key>, int>({Key::Left}, 3000),
                                           {{Key::Right}, 900},
                                           {{Key::Left}, 900},
                                           {{Key::Right, Key::Down}, 2500}})
            {
                keys = held;
                DriveUntil(ms, watch);
            }
            EXPECT_LT(drift, 15.0f * kDegree);
            // The axle forces are compared with gravity directly, so they count per unit of mass.
            // This lower bound keeps a car that barely turns from passing as one that never spins.
            EXPECT_GT(cornering, 0.9f * kGravity);
            keys = {};
            Drive(1500);
            EXPECT_NEAR(car->GetState().yawRate, 0.0f, 0.03f);
        }
    }
}

TEST_F(Driving, AtWalkingPaceTheCarFollowsItsFrontWheels)
{
    ChooseControls(SteeringMode::Keys, ControlScheme::Pedals);
    Start(kCoupe);
    keys = {Key::Left};
    Drive(1000);
    EXPECT_EQ(car->GetPosition(), vector3df());
    EXPECT_EQ(car->GetState().yawRate, 0.0f);

    // Pushed to 10 km/h, the car should turn by speed times the sine of the steering angle over
    // the wheelbase of 2.6. At 20 degrees that would be 2.78 * 0.342 / 2.6, about 0.37 radians per
    // second.
    car->GetState().localVelocity.Z = 10.0f / kKmhPerMps;
    Drive(100);
    const float expected = car->GetSpeedKmh() / kKmhPerMps * std::sin(car->GetSteerAngle()) / 2.6f;
    EXPECT_NEAR(car->GetState().yawRate, expected, 0.03f * expected);
}

TEST_F(Driving, WheelspinAtAStandstillStaysFinite)
{
    Start(kRacer);
    car->SetGear(1);
    // Wheels spinning backwards under a standing car make the slip extreme, where a division by
    // the car's speed would be one by zero.
    car->GetState().rear.wheelSpeed = car->GetState().front.wheelSpeed = -60.0f;
    Drive(1000);
    // A sum is enough, because one value that is infinite or not a number spoils the whole.
    EXPECT_TRUE(std::isfinite(car->GetPosition().getLength() + car->GetAngles().Y + car->GetRpm()));
}

TEST_F(Driving, TheSteeringLimitFallsWithSpeedAndOffTheAsphalt)
{
    for (const auto& [x, speed, degrees] : {std::tuple(0.0f, 35.0f, 24.5f),
                                            {0.0f, 70.0f, 17.0f},
                                            {0.0f, 200.0f, 15.0f},
                                            {5000.0f, 70.0f, 11.0f},
                                            {5000.0f, 180.0f, 6.0f}})
    {
        Start(kCoupe, speed, {x, 0.0f, 0.0f});
        // A step of one millisecond lets the car find the surface below it and hardly changes its
        // speed. X = 5000 lies on the grass, where 70 km/h allows 11 degrees instead of 17.
        car->Update(1, true);
        EXPECT_NEAR(controls->GetMaxSteerAngle(1) / kDegree, degrees, 0.1f) << x << " " << speed;
    }
}

TEST_F(Driving, GrassSlowsTheCarAndSlopesTiltIt)
{
    Start(kCoupe, 180.0f, {5000.0f, 0.0f, 0.0f});
    Drive(8000);
    EXPECT_TRUE(car->HasFlag(CarFlag::OnGrass));
    EXPECT_LT(car->GetSpeedKmh(), 130.0f);

    LoadTrack("slope");
    Start(kCoupe, 30.0f);
    Drive(2000);
    // The slope climbs 1 in 10, so height follows from Z, and the pitch is atan(0.1), about 0.1
    // radians.
    EXPECT_NEAR(car->GetPosition().Y, car->GetPosition().Z / 10.0f, 0.001f);
    EXPECT_NEAR(car->GetState().suspension.groundPitch, std::atan(0.1f), 0.015f);
}

TEST_F(Driving, ManualGearsFollowTheKeysButRefuseToOverRev)
{
    // The gear mode is stored under the `BrakeMethod` label.
    DataBase::GetInstance().WriteToDB(eDBLabel::BrakeMethod, static_cast<int>(GearMode::Manual));
    Start(kCoupe);
    Drive(6000);
    EXPECT_EQ(car->GetGear(), 1);
    keys = {Key::GearUp};
    // A held key shifts again after a pause, so one press climbs from first to third.
    DriveUntil(5000, [&] { return car->GetGear() == 3; });
    keys = {};
    Drive(8000);
    keys = {Key::GearDown};
    Drive(450);
    // At the speed reached in third gear, second would over-rev, and so the held key is ignored.
    // From 80 km/h the same key does shift down.
    EXPECT_EQ(car->GetGear(), 3);
    Start(kCoupe, 80.0f);
    keys = {Key::GearDown};
    Drive(250);
    EXPECT_EQ(car->GetGear(), 1);
}

TEST_F(Driving, TheBrakingAssistHoldsTheAdvisedSpeed)
{
    // Replaces the racing line's advice with a speed the test can set. This car is not the
    // fixture's, so its controls and updates are run by hand below instead of through
    // `DriveUntil`.
    struct AdvisedCar : PhysicCar
    {
        using PhysicCar::PhysicCar;
        std::optional<LineAdvice> GetLineAdvice() override { return LineAdvice{.speedKmh = speedKmh}; }
        float speedKmh = 160.0f;
    } advised(MakeModel(kCoupe), eControlType::Player, true);
    CarControls own(advised);
    advised.SetControls(&own);

    // About 20 seconds to get from rest to 160 km/h, then about 5 to come down to 70, which takes
    // real braking and not just coasting.
    for (const auto& [speed, frames] : {std::pair(160.0f, 600), {70.0f, 150}})
    {
        advised.speedKmh = speed;
        for (int frame = 0; frame < frames; ++frame)
        {
            own.Update(frameMs);
            advised.Update(frameMs, true);
        }
        EXPECT_NEAR(advised.GetSpeedKmh(), speed, 8.0f);
    }
}

TEST_F(Driving, OnTheGridTheCarOnlyBlipsItsThrottle)
{
    Start(kCoupe);
    controls->SetSpeedCapEnabled(false);
    car->StartPulseMode();
    float highest = 0.0f;
    DriveUntil(5000, [&] {
        // Runs after each full frame, as part of the condition. The engine must rev past 4000
        // while the position stays exactly at the origin.
        car->UpdatePulseMode(frameMs);
        highest = std::max(highest, car->GetRpm());
        return false;
    });
    EXPECT_GT(highest, 4000.0f);
    EXPECT_EQ(car->GetPosition(), vector3df());

    controls->SetSpeedCapEnabled(true);
    EXPECT_GT(DriveUntil(5000, [&] { return car->GetGear() == 2; }), 1.5f);
}

TEST_F(Driving, NoCarPassesAWallOrTheFloorAtTopSpeed)
{
    for (const bool round : {false, true})
    {
        const char* arena = round ? "ring" : "square";
        const float extent = round ? 60.0f : 100.0f;
        LoadTrack(arena);
        for (const int ms : {16, 33, 100})
        {
            frameMs = ms;
            for (int run = 0; run < 40; ++run)
            {
                // At 330 km/h a frame of 100 ms covers about 9 metres, so a check of end positions
                // alone could miss a wall. The runs start from X = 0 to 50.7, still inside the
                // ring of 60, and their headings go round more than twice.
                Start(kRacer, 330.0f, {1.3f * static_cast<float>(run), 0.0f, 0.0f}, 0.41f * static_cast<float>(run));
                keys = run % 3 ? std::set<Key>() : std::set{Key::Left};
                const auto escaped = [&] {
                    const vector3df& p = car->GetPosition();
                    // Written as "not inside", so that a length that is not a number also counts
                    // as an escape.
                    return !((round ? p.getLength() : std::max(std::abs(p.X), std::abs(p.Z))) < extent &&
                             std::abs(p.Y) < 0.001f);
                };
                DriveUntil(3500, escaped);
                ASSERT_FALSE(escaped()) << arena << ", " << ms << " ms, run " << run;
            }
        }
    }
}

TEST_F(Driving, AWallTurnsAGlancingCarAndStopsOneThatHitsItSquarely)
{
    LoadTrack("square");
    // At 15 degrees the car only brushes the wall at X = 100. It has to come out parallel to it,
    // with little sideways heading left and most of its speed kept.
    Start(kCoupe, 140.0f, {96.0f, 0.0f, -90.0f}, 15.0f * kDegree);
    Drive(2500);
    EXPECT_GT(car->GetSpeedKmh(), 80.0f);
    EXPECT_LT(car->GetForward().X, 0.02f);
    EXPECT_GT(car->GetForward().Z, 0.9f);

    Start(kCoupe, 140.0f, {90.0f, 0.0f, 0.0f}, 88.0f * kDegree);
    // The wall is at most 10 metres away, a quarter of a second at this speed, so the brakes
    // cannot prevent the crash. Held on afterwards, the same key reverses the car away from the
    // wall.
    keys = {Key::Down};
    Drive(1500);
    EXPECT_LT(car->GetSpeedKmh(), 10.0f);
    EXPECT_GT(car->GetDamage().side[0], 0.2f);
    Drive(3000);
    EXPECT_LT(car->GetPosition().X, 94.0f);
}

}  // namespace
