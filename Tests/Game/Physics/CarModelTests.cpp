/*
 * Tests the parts a car is built from: the damped spring, the integration of a body, the tuning of
 * a model and the reading of car files. The first two need no files; the others use the fixture's
 * memory file system, where damaged copies of a good file can be placed.
 */
#include "PhysicsTest.h"
#include "Race/Physics/SpringAxis.h"

namespace
{

using CarFiles = PhysicsTest;

TEST(SpringAxis, FollowsTheDampedOscillator)
{
    SpringAxis spring;
    spring.stiffness = 18.0f;
    spring.damping = 0.7f;
    // The impulse gives a spring at rest a velocity of 0.5. With a mass of 0.2 the decay is 0.7 /
    // 0.4 = 1.75 and the frequency is sqrt(90 - 3.0625), about 9.32. The tolerance of 1e-5 over
    // 1.6 seconds is too tight for a plain Euler step.
    spring.AddImpulse(0.5f);
    const double decay = 0.7 / (2 * 0.2);
    const double frequency = std::sqrt(18.0 / 0.2 - decay * decay);
    for (int step = 1; step <= 100; ++step)
    {
        spring.Step(0.016f);
        const double t = 0.016 * step;
        ASSERT_NEAR(spring.GetPosition(), 0.5 / frequency * std::exp(-decay * t) * std::sin(frequency * t), 1e-5);
    }
}

TEST(PhysicObject, WrapsAnglesAndLetsImpulsesDieAway)
{
    PhysicObject body;
    body.SetRotation({-0.1f, ombrel::core::kTwoPi, 0.0f}, true);
    EXPECT_NEAR(body.GetAngles().X, ombrel::core::kTwoPi - 0.1f, 1e-6f);
    EXPECT_TRUE(nearlyEqual(body.GetForward(), vector3df(0, 0, 1)));

    // The forward part of 4 m/s reads as 14.4 km/h. The impulse has length 5 and loses 4 in the 4
    // ms step, which leaves 1; the next step would take more than is left, so it ends at exactly
    // zero instead of turning round.
    body.GetBody().impulseVelocity = {0.0f, 3.0f, 4.0f};
    body.SetFrameTime(4);
    body.Integrate();
    EXPECT_NEAR(body.GetForwardSpeedKmh(), 14.4f, 1e-3f);
    EXPECT_NEAR(body.GetVelocity().getLength(), 1.0f, 1e-5f);
    body.Integrate();
    EXPECT_EQ(body.GetVelocity(), vector3df());
}

TEST_F(CarFiles, TuningAddsBallastAndScalesTheCar)
{
    const CarModel stock = MakeModel(kCoupe);
    CarSetup setup;
    setup.weightShift = 10.0f;
    setup.gripBonus = 20.0f;
    setup.brakeBalanceShift = 80.0f;
    const CarModel tuned = MakeModel(kCoupe, setup);
    EXPECT_NEAR(tuned.mass, 840.0f + 700.0f, 0.1f);
    EXPECT_NEAR(tuned.mass * (1.0f - tuned.frontWeightShare), 700.0f, 0.1f);
    EXPECT_FLOAT_EQ(tuned.rear.grip, stock.rear.grip * 1.2f);
    // A shift of 80 would push the front share past the whole, so it is limited to 1.
    EXPECT_EQ(tuned.frontBrakeShare, 1.0f);
    EXPECT_LT(stock.GetTorque(1010.0f), stock.GetTorque(1090.0f));
}

TEST_F(CarFiles, DamagedOnesAreRefusedByName)
{
    const std::string good = files.files["coupe.car"];
    constexpr size_t kParameterCountAt = 14;
    constexpr size_t kTorqueCountAt = kParameterCountAt + 1 + 4 * CarData::kParameterCount;
    const auto patched = [&good](size_t at, std::string_view bytes) {
        // Bytes are overwritten without changing the length, so a patched file is refused for its
        // content and not for its size.
        return std::string(good).replace(at, bytes.size(), bytes);
    };
    const auto parameterAt = [](CarParam param) { return kParameterCountAt + 1 + 4 * static_cast<size_t>(param); };

    for (const std::string& bytes :
         {std::string(), good.substr(0, 100), good.substr(0, good.size() - 1), patched(kParameterCountAt, "\x80"),
          patched(kTorqueCountAt, "\x05"), patched(parameterAt(CarParam::Mass), std::string(4, '\0')),
          patched(parameterAt(CarParam::GearCount) + 2, "\x01")})
    {
        files.files["bad.car"] = bytes;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CarData::Read(*files.openFile("bad.car")));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("bad.car"), std::string::npos);
    }

    // A car whose data cannot be found must still accept controls and updates, and stay at the
    // origin.
    PhysicCar missing(7, eControlType::Controller, Drivetrain::RearWheel, {}, false);
    CarControls own(missing);
    own.Update(33);
    missing.Update(33, false);
    EXPECT_EQ(missing.GetPosition(), vector3df());
}

}  // namespace
