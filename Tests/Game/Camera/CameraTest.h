#pragma once

#include "Game/Support/TestRace.h"
#include "Ombrel/Support/TestDevice.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraServices.h"
#include "ombrel/scene/CSceneManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace test
{

/// The cameras' view of a race without a game: a scene manager, and a cockpit that the test may give the cars.
class TestCameraServices : public CameraServices
{
public:
    explicit TestCameraServices(ombrel::scene::CSceneManager& scene) : m_scene(scene) { Install(this); }
    ~TestCameraServices() override { Install(nullptr); }

    ombrel::scene::CSceneManager* GetSceneManager() const override { return &m_scene; }
    CameraCarState DescribeCar(const RaceCarBase& car) const override
    {
        CameraCarState state = CameraServices::DescribeCar(car);
        state.hasCockpitModel = hasCockpit;
        return state;
    }
    void SetCockpitView(RaceCarBase& /*car*/, bool on) override { cockpitShown = on; }
    void ShowCockpitHud(bool cockpit) override { ++hudChanges, hudCockpit = cockpit; }
    void AddRewindEvent(const SRewindEvent& event) override { events.push_back(event); }
    Camera* GetCurrentCamera() const override { return current; }
    void OnCameraAnimationEnded(bool preparedScene) override { endings.push_back(preparedScene); }

    bool hasCockpit = false;
    bool cockpitShown = false;
    bool hudCockpit = false;
    int hudChanges = 0;
    std::vector<SRewindEvent> events;
    Camera* current = nullptr;
    std::vector<bool> endings;

private:
    ombrel::scene::CSceneManager& m_scene;
};

/// A race camera following the first car of a race round the test circuit.
class CameraTest : public testing::Test
{
protected:
    CameraTest()
    {
        ResetCameraViews();
        race.AddCar("coupe");
        race.Start();
        camera = std::make_unique<Camera>(nullptr);
        camera->ApplyPreset(&GetCameraPreset(6));
    }

    ~CameraTest() override
    {
        camera.reset();
        Camera::SetCollisionAvoidance(true);
        ResetCameraViews();
    }

    /// Steps the race and then the camera, as the scene does.
    void Step(int dtMs = 33)
    {
        race.Step(dtMs);
        camera->Update(dtMs);
    }

    ombrel::scene::CCameraSceneNode& Node() const { return *camera->GetCameraSceneNode(); }
    RaceCarBase& Car() const { return *race.GetRacers().front(); }

    TestDevice device{64, 48, TestDevice::Output::None};
    ombrel::scene::CSceneManager& scene = *device.Device().getSceneManager();
    TestRace race;
    TestCameraServices services{scene};
    std::unique_ptr<Camera> camera;
};

}  // namespace test
