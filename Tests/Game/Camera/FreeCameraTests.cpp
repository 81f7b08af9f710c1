/*
 * Checks the limits that a track scene puts on its free camera: its height over the ground, its
 * lift near cars, and the ranges of zoom and pitch. The track scene is called directly, without a
 * running game, and its protected state is opened by a derived struct so that targets can be set
 * and read between calls.
 */
#include "Game/Camera/CameraTest.h"

#include "Race/Collision/TrackCollision.h"
#include "Scenes/TrackScene.h"

namespace test
{
namespace
{

using ombrel::core::vector3df;

/// A track scene whose free-camera state the tests may read.
struct OpenTrack : TrackScene
{
    using TrackScene::freeCameraPitchTarget;
    using TrackScene::freeCameraStillTime;
    using TrackScene::freeCameraYawTarget;
    using TrackScene::freeCameraZoom;
    using TrackScene::TrackScene;
};

/// The placement rules of the free camera, on the test circuit without a game.
class FreeCameraRules : public CameraTest
{
protected:
    // PushCameraOutOfCars can only find cars that the track knows, so the fixture's car is entered
    // here. The track is a member of this class and is destroyed before the base fixture.
    FreeCameraRules() { track.AddRacerToRace(Car()); }

    // The point is taken by value because GetFloorHeight overwrites its Y; the caller's point
    // stays as it was.
    float FloorUnder(vector3df point) const
    {
        TrackCollision::FindInstance()->GetFloorHeight(point, 5.0f, 100.0f);
        return point.Y;
    }

    OpenTrack track{0, false};
};

TEST_F(FreeCameraRules, KeepsTheCameraAQuarterAboveTheGround)
{
    const vector3df spot = Car().GetPosition() + vector3df(0.0f, 0.0f, 8.0f);
    const float floor = FloorUnder(spot + vector3df(0.0f, 2.0f, 0.0f));
    struct Case
    {
        // Both are heights above the floor. The result is true whenever ground was found, even at
        // 2 m where nothing is moved; at 11 m no ground is found and the point is left alone.
        float height, expected;
        bool found;
    };
    for (const Case& c :
         {Case{0.1f, 0.25f, true}, Case{-0.5f, 0.25f, true}, Case{2.0f, 2.0f, true}, Case{11.0f, 11.0f, false}})
    {
        vector3df point(spot.X, floor + c.height, spot.Z);
        EXPECT_EQ(track.ClampCameraAboveGround(point), c.found) << c.height;
        EXPECT_NEAR(point.Y, floor + c.expected, 1e-3f) << c.height;
    }
}

TEST_F(FreeCameraRules, LiftsTheCameraOutOfNearbyCars)
{
    // The box has to be moved and updated before its bounds are read, or they would not match the
    // car's place.
    Car().GetBox().SetPosition(Car().GetPosition());
    Car().GetBox().Update();
    const ombrel::core::aabbox3df box = Car().GetBox().GetBounds();
    const vector3df size = box.Max - box.Min;

    // 1.2 widths from the centre is already 0.7 widths outside the box, so the lift reaches beyond
    // the car's body. It depends on the distance to the car's position: at 2.2 m it would be 0.6 x
    // (5.2 - 2.2) = 1.8 m.
    vector3df inside = box.getCenter() + vector3df(size.X * 1.2f, 0.0f, 0.0f);
    const float distance = inside.getDistance(Car().GetPosition());
    const float before = inside.Y;
    track.PushCameraOutOfCars(inside);
    EXPECT_NEAR(inside.Y - before, 0.6f * (5.2f - distance), 1e-3f);

    vector3df outside = box.getCenter() + vector3df(size.X * 2.5f, 0.0f, 0.0f);
    const vector3df unmoved = outside;
    track.PushCameraOutOfCars(outside);
    EXPECT_EQ(outside, unmoved);
}

TEST_F(FreeCameraRules, ZoomsAndTurnsInStepsWithinItsLimits)
{
    OpenTrack& open = track;

    for (int i = 0; i < 20; ++i)
        track.ZoomFreeCamera(-1);
    EXPECT_FLOAT_EQ(open.freeCameraZoom, 1.5f);
    open.freeCameraStillTime = 0;
    track.ZoomFreeCamera(-1);
    EXPECT_EQ(open.freeCameraStillTime, 0) << "a zoom that changes nothing leaves the picture";
    // Zero does nothing and 3 counts as a single step of 0.05, so only the sign of the argument
    // matters: 1.5 becomes 1.45. A real change also sets the still time to 200.
    track.ZoomFreeCamera(0);
    track.ZoomFreeCamera(3);
    EXPECT_FLOAT_EQ(open.freeCameraZoom, 1.45f);
    EXPECT_EQ(open.freeCameraStillTime, 200);
    for (int i = 0; i < 40; ++i)
        track.ZoomFreeCamera(1);
    EXPECT_FLOAT_EQ(open.freeCameraZoom, 0.6f);

    open.freeCameraPitchTarget = 1.0f;
    // A tiny yaw alone is dropped and not saved up; the same yaw passes once it comes with the
    // slightest pitch.
    track.RotateFreeCamera(0.00005f, 0.0f);
    EXPECT_EQ(open.freeCameraYawTarget, 0.0f);
    track.RotateFreeCamera(0.00005f, 1e-7f);
    EXPECT_EQ(open.freeCameraYawTarget, 0.00005f);
    track.RotateFreeCamera(0.0f, 2.0f);
    EXPECT_EQ(open.freeCameraPitchTarget, 1.5f);
    track.RotateFreeCamera(0.0f, -5.0f);
    EXPECT_EQ(open.freeCameraPitchTarget, 0.4f);
}

}  // namespace
}  // namespace test
