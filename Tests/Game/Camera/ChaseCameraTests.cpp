/*
 * Drives a computer-controlled car round a circuit and measures where the chase camera ends up
 * relative to the car, the walls and the floor. The first fixture advances the whole race with
 * Step(), so the car moves under the camera. The second updates only the camera, so any change in
 * height over the car comes from the camera itself. Both judge the scene node that the camera
 * places, read back after each update.
 */
#include "Game/Camera/CameraTest.h"

#include "Race/Collision/TrackCollision.h"
#include "Race/Physics/World/BodyFlag.h"
#include "Race/Physics/World/PhysicsWorld.h"

namespace test
{
namespace
{

using ombrel::core::vector3df;

/// A point is in view when it lies inside all six planes of the camera's frustum.
bool IsInView(ombrel::scene::CCameraSceneNode& node, const vector3df& point)
{
    // The frustum is computed from the node's current position and target, so it has to be
    // refreshed before its planes are read. The plane normals point outwards: a positive distance
    // to any single plane puts the point out of view.
    node.updateViewMatrix();
    for (const ombrel::core::plane3df& plane : node.getViewFrustum().planes)
        if (plane.Normal.dot(point) + plane.D > 0.0f)
            return false;
    return true;
}

/// A wall of the circuit crosses the segment.
bool IsWallBetween(const vector3df& from, const vector3df& to)
{
    RayHit hit;
    const vector3df direction = (to - from).getNormalized();
    return PhysicsWorld::GetInstance()->RayCast(from, direction, (to - from).getLength(), hit, BodyFlag::Wall);
}

class ChaseCamera : public CameraTest
{
protected:
    /// Drives the computer's car round the circuit until it has finished a lap, checking each frame.
    template <class Check>
    void DriveLap(Check&& check)
    {
        const int startLap = Car().GetLap();
        int frame = 0;
        // The limit of 6000 frames turns a stuck car into a failed test instead of an endless
        // loop.
        for (; frame < 6000 && Car().GetLap() < startLap + 1; ++frame)
        {
            Step();
            check(frame);
        }
        // ASSERT leaves only this helper. The calling test goes on and still reports what it
        // counted so far.
        ASSERT_GT(Car().GetLap(), startLap) << "the car did not finish a lap";
    }
};

TEST_F(ChaseCamera, KeepsTheCarInFrameAndStaysInsideTheWallsOverALap)
{
    Camera::SetCollisionAvoidance(true);
    // Measuring starts once the lap counter reaches 1, so the run from the grid is not part of
    // either lap.
    while (Car().GetLap() < 1)
        Step();
    for (int32_t mode : {ViewMode::ChaseNear, ViewMode::ChaseFar})
    {
        SCOPED_TRACE(mode);
        camera->SetMode(mode, false);
        int outOfView = 0;
        int behindWall = 0;
        float nearest = 1e9f;
        float farthest = 0.0f;
        DriveLap([&](int) {
            const vector3df eye = Node().getPosition();
            const vector3df car = Car().GetPosition() + vector3df(0.0f, 0.5f, 0.0f);
            outOfView += !IsInView(Node(), car);
            behindWall += IsWallBetween(Car().GetPosition() + vector3df(0.0f, 0.3f, 0.0f), eye);
            // GetFloorHeight writes the floor's height into the Y of the point it is given, hence
            // the copy of the eye. Where no floor is found the frame is not judged.
            vector3df floor = eye;
            if (TrackCollision::FindInstance()->GetFloorHeight(floor, 5.0f, 100000.0f))
            {
                EXPECT_GE(eye.Y, floor.Y - 1e-3f);
            }
            nearest = std::min(nearest, eye.getDistance(car));
            farthest = std::max(farthest, eye.getDistance(car));
        });
        EXPECT_EQ(outOfView, 0);
        EXPECT_EQ(behindWall, 0);
        EXPECT_GT(nearest, 2.0f);
        EXPECT_LT(farthest, 12.0f);
    }
}

TEST_F(ChaseCamera, StaysOnTheCarsSideOfAWallBehindIt)
{
    // Park the car 2 m from the wall beside its grid slot, turned away from it, so that the view from behind would
    // lie beyond the wall.
    const vector3df start = Car().GetPosition() + vector3df(0.0f, 0.5f, 0.0f);
    // The car's own x axis in world space. The parking place and the heading are both built from
    // it, so the test does not depend on how the grid slot is oriented.
    const vector3df side = Car().LocalToWorld({1.0f, 0.0f, 0.0f});
    RayHit wall;
    ASSERT_TRUE(PhysicsWorld::GetInstance()->RayCast(start, side, 40.0f, wall, BodyFlag::Wall));
    // With forward (0, 0, 1) and side (1, 0, 0) this gives (-0.57, 0, 0.82), a yaw of about -35
    // degrees. Straight behind the car then leads towards the wall, and from 2 m away it crosses a
    // wall square to the side axis after about 3.5 m.
    const vector3df heading = (Car().GetForward() - side * 0.7f).getNormalized();
    vector3df parked = wall.point - side * 2.0f;
    // The ray ran half a metre above the car, so the hit point's height must not become the car's.
    parked.Y = Car().GetPosition().Y;
    Car().Teleport(parked, {0.0f, std::atan2(heading.X, heading.Z), 0.0f}, true);

    // The pass without avoidance is the control: it proves that the wall really cuts off the view
    // here, without which the second pass would show nothing.
    for (bool avoiding : {false, true})
    {
        SCOPED_TRACE(avoiding);
        Camera::SetCollisionAvoidance(avoiding);
        camera->ApplyPreset(&GetCameraPreset(6));
        // Only the camera is updated, 30 times 33 ms or about one second, so the car stays parked.
        for (int i = 0; i < 30; ++i)
            camera->Update(33);
        EXPECT_EQ(IsWallBetween(Car().GetPosition() + vector3df(0.0f, 0.3f, 0.0f), Node().getPosition()), !avoiding);
        EXPECT_TRUE(IsInView(Node(), Car().GetPosition()));
    }
}

TEST_F(ChaseCamera, LooksAlongTheCarFromBehindIt)
{
    for (int i = 0; i < 200; ++i)
        Step();
    const vector3df forward = Car().GetForward();
    const vector3df toCar = (Car().GetPosition() - Node().getPosition()).getNormalized();
    const vector3df sight = (Node().getTarget() - Node().getPosition()).getNormalized();
    // A cosine above 0.8 allows about 37 degrees off the car's heading. The first check places the
    // camera behind the car, the second makes it look forward; neither follows from the other.
    EXPECT_GT(toCar.dot(forward), 0.8f);
    EXPECT_GT(sight.dot(forward), 0.8f);
    EXPECT_GT(Node().getPosition().Y, Car().GetPosition().Y + 0.5f);
}

TEST_F(ChaseCamera, LooksBackFromInFrontOfTheCar)
{
    for (int i = 0; i < 120; ++i)
        Step();
    camera->SetLookBack(true);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_TRUE(camera->IsLookBackActive());
    const vector3df forward = Car().GetForward();
    const vector3df sight = (Node().getTarget() - Node().getPosition()).getNormalized();
    EXPECT_LT(sight.dot(forward), -0.8f);
    // The offset from car to camera has a positive part along the heading, so the camera stands
    // ahead of the car and does not merely turn round behind it.
    EXPECT_GT((Node().getPosition() - Car().GetPosition()).dot(forward), 0.0f);
}

}  // namespace
}  // namespace test

namespace test
{
namespace
{

class StillCar : public CameraTest
{
protected:
    /// The camera's height over the standing car once it has settled, after `frames` updates.
    float HeightAfter(int frames)
    {
        for (int i = 0; i < frames; ++i)
            camera->Update(33);
        return Node().getPosition().Y - Car().GetPosition().Y;
    }
};

TEST_F(StillCar, BlendsLinearlyIntoANewViewOverHalfASecond)
{
    camera->SetMode(ViewMode::ChaseNear, false);
    const float near = HeightAfter(120);
    camera->SetMode(ViewMode::ChaseFar, false);
    const float far = HeightAfter(120);
    // The two views must differ by far more than the tolerance of 0.02, or the blend below could
    // not be told from a jump.
    ASSERT_GT(far - near, 0.3f);

    camera->SetMode(ViewMode::ChaseNear, false);
    HeightAfter(120);
    camera->SetMode(ViewMode::ChaseFar, true);
    for (int frame = 0; frame < 16; ++frame)
    {
        // The first update after the change still shows the old view, so the share runs one update
        // behind: frame 0 gives 0, frame 8 gives 264 / 500 = 0.528, frame 15 gives 0.99. The
        // seventeenth update, after the loop, has reached the new view.
        const float share = std::min(33.0f * static_cast<float>(frame) / 500.0f, 1.0f);
        EXPECT_NEAR(HeightAfter(1), near + share * (far - near), 0.02f) << frame;
    }
    EXPECT_NEAR(HeightAfter(1), far, 0.02f);
}

TEST_F(StillCar, PlaysTheIntroOnlyInRacesThatHaveOne)
{
    const float settled = HeightAfter(120);
    // The race type is set before ResetSequences, which decides from it whether an intro plays.
    race.raceType = RaceType::Qualification;
    camera->ResetSequences();
    EXPECT_FALSE(camera->IsIntroPlaying());

    race.raceType = RaceType::Standard;
    camera->ResetSequences();
    EXPECT_TRUE(camera->IsIntroPlaying());
    EXPECT_GT(std::abs(HeightAfter(10) - settled), 0.05f);
    // 6000 / 33 is 181 in whole numbers, so with the ten updates above 181 have run, or 5973 ms,
    // and the intro still plays. Three more make 6072 ms, past its end at 6 seconds.
    HeightAfter(6000 / 33 - 10);
    EXPECT_TRUE(camera->IsIntroPlaying());
    HeightAfter(3);
    EXPECT_FALSE(camera->IsIntroPlaying());
    EXPECT_NEAR(HeightAfter(120), settled, 0.02f);
}

}  // namespace
}  // namespace test
