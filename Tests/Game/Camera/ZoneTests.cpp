/*
 * Checks how zones on the track choose the view of the replay camera. The first fixture enters and
 * leaves the zones by hand, to test the order of entry and foreign boxes. The second sets up the
 * shared zone manager with a car and a camera and drives through a real zone. A zone takes effect
 * at the camera's next update, so both read the mode only after one.
 */
#include "Game/Camera/CameraTest.h"

#include "Race/Triggers/TriggerBoxShape.h"
#include "Render/Camera/PreviewCameraZones.h"

#include <boost/make_shared.hpp>

namespace test
{
namespace
{

/// Zones whose boxes the test enters and leaves itself.
class Zones : public PreviewCameraZones
{
public:
    /// A television zone that shows view `viewIndex` of the list, with its box.
    TriggerBoxShape& Add(int32_t viewIndex)
    {
        PreviewCameraData zone;
        zone.type = 1;
        zone.viewIndex = viewIndex;
        m_zones.push_back(zone);
        // Tests keep the returned reference while adding more zones. A deque leaves existing
        // elements in place when it grows at the end, where a vector could move them.
        auto& box =
            m_boxes.emplace_back(ombrel::core::vector3df(), ombrel::core::vector3df(1.0f), ombrel::core::vector3df());
        // A box names its zone by index, so the zone must already be in the list when the id is
        // taken from its size.
        box.SetObjectId(static_cast<int>(m_zones.size()) - 1);
        return box;
    }

    void Watch(boost::shared_ptr<Camera> camera) { m_camera = std::move(camera); }

private:
    std::deque<TriggerBoxShape> m_boxes;
};

class CameraZones : public CameraTest
{
protected:
    CameraZones()
    {
        // This preset gives the replay view, which falls back to its own mode when no zone is
        // active.
        shared->ApplyPreset(&GetCameraPreset(7));
        zones.Watch(shared);
    }

    /// The view that the replay camera shows now; 8 outside every zone.
    int32_t Shown()
    {
        shared->Update(33);
        return shared->GetMode();
    }

    // The zones share ownership of their camera, so this fixture makes one in a shared pointer.
    boost::shared_ptr<Camera> shared = boost::make_shared<Camera>(nullptr);
    Zones zones;
};

TEST_F(CameraZones, ShowsTheLastZoneEnteredUntilItIsLeft)
{
    TriggerBoxShape& a = zones.Add(0);
    TriggerBoxShape& b = zones.Add(1);
    zones.OnEnter(a);
    EXPECT_EQ(Shown(), 6);
    zones.OnEnter(b);
    EXPECT_EQ(Shown(), 10);
    zones.OnExit(b);
    EXPECT_EQ(Shown(), 6);

    // Zone a is still entered at this point. Leaving it while b is the later one must not change
    // the picture.
    zones.OnEnter(b);
    zones.OnExit(a);
    EXPECT_EQ(Shown(), 10);
    zones.OnExit(b);
    EXPECT_FALSE(shared->IsZoneActive());
    EXPECT_EQ(Shown(), ViewMode::HighFar);
}

TEST_F(CameraZones, IgnoresBoxesThatAreNoZoneOfTheirs)
{
    TriggerBoxShape& a = zones.Add(0);
    TriggerBoxShape stranger({}, ombrel::core::vector3df(1.0f), {});
    // With a single zone only index 0 is valid, so id 7 must be ignored on entry. On exit it must
    // not remove zone a either.
    stranger.SetObjectId(7);
    zones.OnEnter(stranger);
    zones.OnExit(stranger);
    EXPECT_TRUE(zones.GetEnteredZones().empty());
    zones.OnEnter(a);
    zones.OnExit(stranger);
    EXPECT_EQ(Shown(), 6);
}

TEST_F(CameraZones, DoNothingBeforeTheirSetUp)
{
    PreviewCameraManager& manager = PreviewCameraManager::GetInstance();
    // Active but without a car or a camera, the manager must get through an update and refuse new
    // zones.
    manager.SetActive(true);
    manager.Update();
    EXPECT_EQ(manager.AddZone(1, {}), nullptr);
    EXPECT_TRUE(manager.GetZones().empty());
    // The manager is shared by the whole program, so it is shut down here to keep its active state
    // out of later tests.
    ShutdownCameraSingletons();
}

}  // namespace
}  // namespace test

namespace test
{
namespace
{

/// A car driven round the circuit through the one camera zone of "zones.lvc", 40 to 80 m after the start line.
class ZoneOnTheTrack : public testing::Test
{
protected:
    ZoneOnTheTrack()
    {
        ResetCameraViews();
        race.AddCar("coupe");
        race.Start();
        camera->ApplyPreset(&GetCameraPreset(7));
    }

    // The manager was given the car and the camera. This body runs before the members are
    // destroyed, so it lets go of them while both still exist.
    ~ZoneOnTheTrack() override { ShutdownCameraSingletons(); }

    TestDevice device{64, 48, TestDevice::Output::None};
    ombrel::scene::CSceneManager& scene = *device.Device().getSceneManager();
    TestRace race{false, 1, "zones.lvc"};
    TestCameraServices services{scene};
    boost::shared_ptr<Camera> camera = boost::make_shared<Camera>(nullptr);
};

TEST_F(ZoneOnTheTrack, SwitchesTheReplayViewWhileTheCarIsInTheZone)
{
    PreviewCameraManager& zones = PreviewCameraManager::GetInstance();
    // Setup comes before AddZone, since zones are refused until it has run.
    zones.Setup(race.GetRacers().front(), camera);
    PreviewCameraData television;
    television.type = 1;
    television.viewIndex = 1;
    EXPECT_EQ(zones.AddZone(99, television), nullptr) << "no object of that id";
    ASSERT_NE(zones.AddZone(1, television), nullptr);
    zones.SetActive(true);

    std::vector<int32_t> shown;
    // 900 frames of 33 ms are about 30 seconds. In each, the car moves first, then the zones look
    // at where it is, then the camera takes the result. Only changes of mode are recorded, so the
    // expected list also proves that the view switches just once each way.
    for (int frame = 0; frame < 900; ++frame)
    {
        race.Step(33);
        zones.Update();
        camera->Update(33);
        if (shown.empty() || shown.back() != camera->GetMode())
            shown.push_back(camera->GetMode());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{ViewMode::HighFar, 10, ViewMode::HighFar}));
}

}  // namespace
}  // namespace test
