/*
 * Checks the race camera by changing its view, preset, overrides and surroundings, updating it
 * with fixed time steps, and reading back its state and its scene node. What the camera learns
 * about the car and the device comes through the installed services. A test that needs other
 * answers declares its own services type, whose constructor installs it in place of the fixture's.
 * The view table and the cockpit flag are shared by all cameras, so they carry over from one
 * camera to the next within a test. The tests of argument parsing and of matrices need no camera.
 */
#include "Game/Camera/CameraTest.h"

#include "Render/Animation/AnimationEvents.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace test
{
namespace
{

using ombrel::core::vector3df;

// Turns degrees into radians: the views and overrides are given in degrees, while the scene node
// and the camera's getters use radians.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

/// The views that the camera button passes through, from a start.
std::vector<int32_t> CycleFrom(Camera& camera, int32_t start, int count)
{
    // The start is set but not recorded, so the list begins with the first view after it.
    camera.SetMode(start, false);
    std::vector<int32_t> seen;
    for (int i = 0; i < count; ++i)
    {
        camera.SetMode(camera.GetNextSelectableMode(), true);
        seen.push_back(camera.GetMode());
    }
    return seen;
}

TEST_F(CameraTest, CyclesThePlayersViewsAndNeverTheSpareCockpitRow)
{
    // The spare row is itself marked selectable, so the cycle has to leave it out by another rule;
    // without this the test would prove nothing.
    ASSERT_TRUE(GetCameraView(ViewMode::None).selectable);
    // Without a cockpit four views repeat, and the fifth press is back at 4. With one, view 1
    // joins between 22 and 3, so five presses end at the start.
    EXPECT_EQ(CycleFrom(*camera, ViewMode::ChaseNear, 5), (std::vector<int32_t>{4, 6, 22, 3, 4}));
    services.hasCockpit = true;
    EXPECT_EQ(CycleFrom(*camera, ViewMode::ChaseNear, 5), (std::vector<int32_t>{4, 6, 22, 1, 3}));
    EXPECT_EQ(CycleFrom(*camera, ViewMode::None, 1), (std::vector<int32_t>{1}));
}

TEST_F(CameraTest, EntersTheCockpitOnlyForACarThatHasOne)
{
    services.hasCockpit = true;
    camera->SetMode(ViewMode::Cockpit, false);
    // The new camera is built before the old one is destroyed, so the shared flag has to be off
    // after both have happened.
    camera = std::make_unique<Camera>(nullptr);
    EXPECT_FALSE(Camera::IsCockpitOn()) << "a camera gone in the cockpit view leaves the cockpit flag set";
    camera->ApplyPreset(&GetCameraPreset(6));
    services.hasCockpit = false;
    // Counting starts again here, so that the refused change below can be seen to leave the HUD
    // alone.
    services.hudChanges = 0;

    // Without a cockpit model the request falls back to the near chase view.
    camera->SetMode(ViewMode::Cockpit, false);
    EXPECT_EQ(camera->GetMode(), ViewMode::ChaseNear);
    EXPECT_EQ(services.hudChanges, 0);
    EXPECT_FALSE(Camera::IsCockpitOn());

    services.hasCockpit = true;
    camera->SetMode(ViewMode::Cockpit, false);
    EXPECT_EQ(camera->GetMode(), ViewMode::Cockpit);
    EXPECT_TRUE(services.cockpitShown && services.hudCockpit && Camera::IsCockpitOn());
    EXPECT_FALSE(camera->IsLookBackAllowed());

    // Leaving the cockpit has to undo the car's view, the HUD and the shared flag together.
    camera->SetMode(ViewMode::Bumper, false);
    EXPECT_FALSE(services.cockpitShown || services.hudCockpit || Camera::IsCockpitOn());
    EXPECT_TRUE(camera->IsLookBackAllowed());
}

TEST_F(CameraTest, KeepsTheSpareCockpitRowWhenACarBringsItsOwn)
{
    // Copied, because the call below replaces the row. Afterwards the car's values stand in the
    // Cockpit row and the start-up values in the None row, so they are not lost.
    const CameraView startup = GetCameraView(ViewMode::Cockpit);
    CameraView own = startup;
    own.fov = 50.0f;
    own.positionOffset = {0.3f, 1.1f, 0.1f};
    Camera::SetCockpitRowFromCar(own);
    EXPECT_EQ(GetCameraView(ViewMode::Cockpit).fov, 50.0f);
    EXPECT_EQ(GetCameraView(ViewMode::None).fov, startup.fov);
    EXPECT_EQ(GetCameraView(ViewMode::None).positionOffset, startup.positionOffset);
}

TEST_F(CameraTest, ReappliedPresetsLeaveOneCameraNodeInTheScene)
{
    // The fixture has already applied the preset once, so four applications in total must leave a
    // single node.
    for (int i = 0; i < 3; ++i)
        camera->ApplyPreset(&GetCameraPreset(6));
    std::vector<ombrel::scene::SceneNodePtr> cameras;
    scene.getSceneNodesFromType(ombrel::scene::ESNT_CAMERA, cameras);
    EXPECT_EQ(cameras.size(), 1u);
    EXPECT_EQ(scene.getActiveCamera(), camera->GetCameraSceneNode());
    camera.reset();
    // Emptied so that nodes found by the first search cannot be counted again.
    cameras.clear();
    scene.getSceneNodesFromType(ombrel::scene::ESNT_CAMERA, cameras);
    EXPECT_TRUE(cameras.empty());
}

TEST_F(CameraTest, WidensAtSpeedBetweenTheCarsThresholds)
{
    struct Case
    {
        float low, high, speed, boost;
    };
    // The boost grows evenly from 0 at the low threshold to 5 degrees at the high one: 150 between
    // 100 and 200 is halfway and gives 2.5, 300 stays at 5 and 80 gives 0. Equal thresholds leave
    // no range to divide by, so the boost switches fully on just above them.
    for (const Case& c : {Case{100, 200, 300, 5.0f}, Case{100, 200, 150, 2.5f}, Case{100, 200, 80, 0.0f},
                          Case{150, 150, 151, 5.0f}, Case{150, 150, 150, 0.0f}})
    {
        struct Speeding : TestCameraServices
        {
            using TestCameraServices::TestCameraServices;
            CameraCarState DescribeCar(const RaceCarBase& car) const override
            {
                CameraCarState state = TestCameraServices::DescribeCar(car);
                state.fovBoostLowKmh = low, state.fovBoostHighKmh = high, state.speedKmh = speed;
                return state;
            }
            float low = 0, high = 0, speed = 0;
        } speeding(scene);
        speeding.low = c.low, speeding.high = c.high, speeding.speed = c.speed;
        camera->ApplyPreset(&GetCameraPreset(6));
        float previous = camera->GetSpeedFovBoost();
        for (int i = 0; i < 10; ++i)
        {
            camera->Update(33);
            // The boost moves by at most 1.5 degrees in an update, so the view does not jump.
            // Reaching 5 takes four updates, 1.5, 3, 4.5 and 5, and ten leave room to settle.
            EXPECT_LE(std::abs(camera->GetSpeedFovBoost() - previous), 1.5f + 1e-5f);
            previous = camera->GetSpeedFovBoost();
        }
        EXPECT_FLOAT_EQ(camera->GetSpeedFovBoost(), c.boost) << c.low << " " << c.high << " " << c.speed;
        // 58 degrees is the field of view of the preset without a boost.
        EXPECT_NEAR(Node().getFOV(), (58.0f + c.boost) * kDegrees, 1e-5f);
        services.Install(&services);
    }
}

TEST_F(CameraTest, EasesTowardAFieldOfViewOverrideAndBack)
{
    camera->Update(33);
    camera->SetFovOverride(90.0f, false);
    ASSERT_EQ(services.events.size(), 1u);
    EXPECT_EQ(services.events[0].kind, Camera::kFovOverrideEvent);
    // The payload holds hundredths of a degree, first the view before the override and then the
    // one asked for.
    EXPECT_EQ(services.events[0].payload[0], 5800);
    EXPECT_EQ(services.events[0].payload[1], 9000);
    // Each update closes a quarter of the remaining gap, whatever its length in time. From 58
    // toward 90 degrees the first adds 8 and the second, from 66, adds 6.
    for (int step : {33, 5})
    {
        const float before = camera->GetCurrentFov();
        camera->Update(step);
        EXPECT_NEAR(camera->GetCurrentFov() - before, (90.0f * kDegrees - before) / 4.0f, 1e-5f);
    }
    // An override of 0 means none. With the second argument false the camera eases back, and it
    // reports a restore in progress.
    camera->SetFovOverride(0.0f, false);
    EXPECT_TRUE(camera->IsFovRestoring());
    for (int i = 0; i < 40; ++i)
        camera->Update(33);
    EXPECT_NEAR(Node().getFOV(), 58.0f * kDegrees, 0.1f);

    camera->Reset(false);
    // With the second argument true there is nothing to ease, so no restore is pending.
    camera->SetFovOverride(0.0f, true);
    EXPECT_FALSE(camera->IsFovRestoring());

    // Replayed forward, an event brings back the view before it; backward, the one asked for.
    const SRewindEvent* event = &services.events[0];
    // The sign of the time step gives the direction: a negative one takes the second payload
    // value, 90 degrees, and a positive one the first, 58.
    camera->ApplyEvents({&event, 1}, -33);
    EXPECT_NEAR(camera->GetFovOverride(), 90.0f * kDegrees, 1e-5f);
    camera->ApplyEvents({&event, 1}, 33);
    EXPECT_NEAR(camera->GetFovOverride(), 58.0f * kDegrees, 1e-5f);
}

TEST_F(CameraTest, TakesOneShakeAtATime)
{
    camera->Update(33);
    camera->AddShake({1, 0, 0}, 0, 1.0f, 30.0f);
    EXPECT_EQ(camera->GetShakeTimer(), Camera::kShakeMs);
    EXPECT_EQ(camera->GetShakeImpulse(), vector3df(0.5f, 0, 0));
    // Kept to show below that a refused shake leaves the spring alone as well as the impulse.
    const float velocity = camera->GetShakeSpring(2).velocity;
    EXPECT_NE(velocity, 0.0f);
    // Dropped as a whole, because the first shake still has time left.
    camera->AddShake({0, 0, 4}, 1, 2.0f, 10.0f);
    EXPECT_EQ(camera->GetShakeImpulse(), vector3df(0.5f, 0, 0));
    EXPECT_EQ(camera->GetShakeSpring(2).velocity, velocity);
    // 31 updates of 33 ms make 1023 ms, enough to run the timer out; it stops at 0 and does not go
    // below.
    for (int i = 0; i < 31; ++i)
        camera->Update(33);
    EXPECT_EQ(camera->GetShakeTimer(), 0);
    // The same shake as before is now accepted. The impulse is kept scaled: 4 becomes 28 here,
    // while 1 became 0.5 for the first shake.
    camera->AddShake({0, 0, 4}, 1, 2.0f, 10.0f);
    EXPECT_EQ(camera->GetShakeImpulse(), vector3df(0, 0, 28.0f));
}

TEST_F(CameraTest, ChoosesTelevisionViewsByIndexOrAtRandom)
{
    PreviewCameraData zone;
    zone.type = 1;
    // The position in this list is the index of the zone, so index 2 must give view 15.
    const std::vector<int32_t> views{6, 10, 15, 16, 14};
    for (int32_t index = 0; index < 5; ++index)
    {
        zone.viewIndex = index;
        camera->SetZonePlacement(zone);
        camera->ApplyPreset(&GetCameraPreset(7));
        camera->SetZonePlacement(zone);
        camera->Update(33);
        EXPECT_EQ(camera->GetMode(), views[static_cast<size_t>(index)]);
    }
    // One below the range, one past its end and one far outside. These pick a view at random, so
    // the test asks only that it comes from the list.
    for (int32_t index : {-1, 5, -100000})
    {
        zone.viewIndex = index;
        camera->SetZonePlacement(zone);
        camera->Update(33);
        EXPECT_NE(std::find(views.begin(), views.end(), camera->GetMode()), views.end()) << index;
    }
    // Without a zone the camera falls back to the high far view.
    camera->ClearZonePlacement();
    camera->Update(33);
    EXPECT_EQ(camera->GetMode(), ViewMode::HighFar);
}

TEST_F(CameraTest, RecordsTheSideViewFromBehindAndAboveItsNode)
{
    camera->Update(33);
    camera->EnterSideView();
    camera->Update(33);
    const RewindCameraState snapshot = camera->GetRewindSnapshot();
    const vector3df node = Node().getPosition();
    // The offsets 0.2, 3.6 and 0.75 give a distance of about 3.68 between the recorded position
    // and the node.
    EXPECT_NEAR(snapshot.position.getDistance(node), std::sqrt(0.2f * 0.2f + 3.6f * 3.6f + 0.75f * 0.75f), 0.05f);
    // The unit vector points from the target back to the node, so a product above 3 means that
    // most of the distance lies behind the node.
    EXPECT_GT((snapshot.position - node).dot((node - Node().getTarget()).getNormalized()), 3.0f);
    camera->LeaveSideView();
    EXPECT_EQ(camera->GetMode(), ViewMode::ChaseNear);
}

TEST_F(CameraTest, SeesNoBoxBehindItself)
{
    camera->Update(33);
    // No frame is drawn here, so the view matrix is brought up to date by hand before boxes are
    // tested against it.
    Node().updateViewMatrix();
    const vector3df eye = Node().getPosition();
    const vector3df ahead = (Node().getTarget() - eye).getNormalized();
    const auto box = [](const vector3df& centre) {
        return ombrel::core::aabbox3df(centre - vector3df(0.5f), centre + vector3df(0.5f));
    };
    EXPECT_TRUE(camera->IsBoxVisible(box(eye + ahead * 10.0f)));
    // The box reaches less than 1 unit from its centre in any direction, so at 3 units back the
    // whole of it lies behind the eye.
    EXPECT_FALSE(camera->IsBoxVisible(box(eye - ahead * 3.0f)));
}

TEST(AnimationEvents, ReadsArgumentsAsTheCommandsWriteThem)
{
    struct Case
    {
        const char* text;
        int n;
        float value;
    };
    // Arguments count from 1. Empty parentheses give 0 for the first and -1 for the second, and a
    // text without parentheses gives -1. A comma before the parenthesis does not count, so the
    // first argument of "a,b(1,2)" is 1.
    for (const Case& c : {Case{"set_shake(0.75,1200)", 1, 0.75f}, Case{"set_shake(0.75,1200)", 2, 1200.0f},
                          Case{"set_fov_override(12.3456789012,1)", 1, 12.345678f}, Case{"set_shake()", 1, 0.0f},
                          Case{"set_shake()", 2, -1.0f}, Case{"set_shake", 1, -1.0f},
                          Case{"set_slow_motion(200.9,300,1500,0.25)", 4, 0.25f}, Case{"a,b(1,2)", 1, 1.0f}})
        EXPECT_FLOAT_EQ(ParseEventArgument(c.text, c.n), c.value) << c.text << " " << c.n;
}

TEST_F(CameraTest, RunsTheCameraCommandsOfAnimationEvents)
{
    struct Commands : TestCameraServices
    {
        using TestCameraServices::TestCameraServices;
        Camera* GetCurrentCamera() const override { return current; }
        void StartSlowMotion(int in, int out, int total, float scale) override
        {
            slowMotion = {float(in), float(out), float(total), scale};
        }
        void SetDriftingSmoke(int racer, float value) override { smoke = {float(racer), value}; }
        Camera* current = nullptr;
        std::vector<float> slowMotion, smoke;
    } commands(scene);
    commands.current = camera.get();

    RunAnimationEventCommand("set_slow_motion(200.9,300,1500,0.25)");
    // The times are passed as whole numbers, so 200.9 arrives as 200, while the scale keeps its
    // fraction.
    EXPECT_EQ(commands.slowMotion, (std::vector<float>{200, 300, 1500, 0.25f}));
    RunAnimationEventCommand("enable_driftingSmoke()");
    // With no arguments the racer becomes 0 and the value -1, the same results as for a missing
    // first and second argument above.
    EXPECT_EQ(commands.smoke, (std::vector<float>{0, -1}));
    // The name of a camera command stands here as an argument of another command and must not run.
    // A negative override means that none is set.
    RunAnimationEventCommand("Game_PlaySound3D(set_fov_override)");
    EXPECT_LT(camera->GetFovOverride(), 0.0f);
    RunAnimationEventCommand("set_fov_override(70,1)");
    // The second argument 1 applies the override at once, so the current view has changed without
    // an update.
    EXPECT_NEAR(camera->GetFovOverride(), 70.0f * kDegrees, 1e-5f);
    EXPECT_NEAR(camera->GetCurrentFov(), 70.0f * kDegrees, 1e-5f);
    services.Install(&services);
}

}  // namespace
}  // namespace test

namespace test
{
namespace
{

/// Tilt steering with the device held at a fixed angle about its long side.
struct Tilted : TestCameraServices
{
    using TestCameraServices::TestCameraServices;
    bool IsTiltSteeringOn() const override { return true; }
    ombrel::core::vector3df GetAccelerometer() const override
    {
        // A unit vector turned about the Z axis: 0 degrees gives (1, 0, 0) and 90 degrees gives
        // (0, 1, 0).
        return {std::cos(degrees * kDegrees), std::sin(degrees * kDegrees), 0.0f};
    }
    float degrees = 0.0f;
};

TEST_F(CameraTest, LeansWithTheDeviceAtALimitedRate)
{
    Tilted tilted(scene);
    // A tilt this small falls into the dead zone, so the roll stays at 0 however long it is held.
    tilted.degrees = 1.5f;
    for (int i = 0; i < 30; ++i)
        camera->UpdateTiltRoll(33);
    EXPECT_NEAR(camera->GetRoll(), 0.0f, 1e-6f);

    // The dead zone is taken off the angle, so a device held at 40 degrees leads to a roll of 38.
    tilted.degrees = 40.0f;
    float previous = camera->GetRoll();
    for (int i = 0; i < 400; ++i)
    {
        camera->UpdateTiltRoll(33);
        const float step = (camera->GetRoll() - previous) / kDegrees;
        previous = camera->GetRoll();
        // The last stretch is left out, since the remaining distance may be smaller than the
        // slowest step.
        if (std::abs(camera->GetRoll() / kDegrees - 38.0f) > 0.01f)
        {
            // The roll turns at 0.1 to 60 degrees a second, which over 33 ms is at most 1.98
            // degrees; the small margins allow for rounding.
            EXPECT_LE(step, 60.0f * 0.033f + 1e-3f);
            EXPECT_GE(step, 0.1f * 0.033f - 1e-4f);
        }
    }
    EXPECT_NEAR(camera->GetRoll() / kDegrees, 38.0f, 0.05f);
    services.Install(&services);
}

TEST_F(CameraTest, TheRaceCameraLeansOnlyWhileTheCameraTiltSettingIsOn)
{
    struct Setting : Tilted
    {
        using Tilted::Tilted;
        bool IsCameraTiltEnabled() const override { return on; }
        bool on = true;
    } setting(scene);
    setting.degrees = 40.0f;
    for (const bool on : {true, false})
    {
        setting.on = on;
        // About three seconds, enough for the roll to come within half a degree of 38.
        for (int i = 0; i < 90; ++i)
        {
            race.Step(33);
            camera->Update(33);
        }
        ASSERT_NEAR(camera->GetRoll() / kDegrees, 38.0f, 0.5f) << "the roll follows the device either way";
        // The lean turns the up vector about the level view direction by the roll.
        const ombrel::core::vector3df up = Node().getUpVector().getNormalized();
        // The arc cosine of the up vector's Y is its angle from the vertical: about 38 degrees
        // with the setting and 0 without. The clamp keeps a rounded value just above 1 from giving
        // NaN.
        EXPECT_NEAR(std::acos(std::clamp(up.Y, -1.0f, 1.0f)), on ? camera->GetRoll() : 0.0f, 0.5f * kDegrees)
            << (on ? "with" : "without") << " the setting";
    }
    services.Install(&services);
}

TEST(RotationToEulerDegrees, TurnsMatricesIntoAnglesFromZeroTo360)
{
    struct Case
    {
        ombrel::core::vector3df radians, degrees;
    };
    // Negative angles are brought into the range by a full turn: -0.3 radians is -17.19 degrees,
    // which becomes 342.81.
    for (const Case& c : {Case{{0.3f, 0, 0}, {17.188734f, 0, 0}}, Case{{-0.3f, 0, 0}, {342.81127f, 0, 0}},
                          Case{{0, 0, 1.0f}, {0, 0, 57.29578f}}})
    {
        const ombrel::core::matrix4f m = ombrel::core::quaternion::fromEuler(c.radians).getMatrix();
        vector3df out;
        RotationToEulerDegrees(out, m);
        EXPECT_NEAR(out.X, c.degrees.X, 1e-3f);
        EXPECT_NEAR(out.Y, c.degrees.Y, 1e-3f);
        EXPECT_NEAR(out.Z, c.degrees.Z, 1e-3f);
    }
    // Built by hand for the case in which two of the three turns share an axis and cannot be told
    // apart. The whole turn then goes to Y as 270 degrees, and X and Z are exactly 0.
    ombrel::core::matrix4f straightUp;
    straightUp[2] = 1.0f;
    straightUp[0] = straightUp[10] = 0.0f;
    straightUp[4] = 0.0f, straightUp[5] = 1.0f;
    vector3df out;
    RotationToEulerDegrees(out, straightUp);
    EXPECT_EQ(out.X, 0.0f);
    EXPECT_NEAR(out.Y, 270.0f, 1e-3f);
    EXPECT_EQ(out.Z, 0.0f);
}

}  // namespace
}  // namespace test

namespace test
{

TEST_F(CameraTest, TurnsTheOrbitingCameraByATouchAndIgnoresItOtherwise)
{
    // The return value tells whether the touch was used; the race camera is not orbiting, so it is
    // 0.
    EXPECT_EQ(camera->ApplyTouchOrbit({0.2f, 0.0f, 0.0f}, 0, 0, 0), 0);

    camera->SetBehaviour(CameraBehaviour::DebugOrbit, nullptr, nullptr, nullptr);
    // Places the node by the orbit before its yaw is measured, so that the difference below comes
    // from the touch alone.
    camera->UpdateDebugOrbit(33);
    const auto yaw = [&] {
        const vector3df d = Node().getTarget() - Node().getPosition();
        return std::atan2(d.X, d.Z) * 180.0f / 3.14159265f;
    };
    const float before = yaw();
    EXPECT_EQ(camera->ApplyTouchOrbit({0.2f, 0.0f, 0.0f}, 0, 0, 0), 1);
    camera->UpdateDebugOrbit(33);
    // A touch movement of 0.2 turns the camera by 10 degrees, and the turn shows after the next
    // update.
    EXPECT_NEAR(yaw() - before, 10.0f, 1e-3f);
    camera->UpdateDebugOrbit(33);
    EXPECT_NEAR(yaw() - before, 10.0f, 1e-3f);  // A delta turns the camera once.
}

}  // namespace test
