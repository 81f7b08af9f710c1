/*
 * Checks how the engine's device behaves on top of a running application: which driver it gets,
 * how it runs deferred tasks, and what it does with screen size, time, mouse and file system. The
 * settings must be written to the application before a device is made, because the device takes
 * its driver from them. Tests that need no particular driver construct the device directly. Events
 * are posted first and reach their receivers only when the event manager dispatches them.
 */
#include "Dravo/Support/TestApp.h"
#include "dravo/event/EventManager.h"
#include "dravo/input/InputManager.h"
#include "host/Clock.h"
#include "host/Log.h"
#include "ombrel/CCursorControl.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/CTimer.h"
#include "ombrel/DeviceEvents.h"
#include "ombrel/IEngineFactory.h"
#include "ombrel/io/CDravoFileSystem.h"
#include "ombrel/video/IVideoDriver.h"

#include <gtest/gtest.h>

namespace ombrel
{
namespace
{

class Device : public testing::Test
{
protected:
    dravo::App& configure(int rendererApi, int orientation = 0)
    {
        dravo::CreationSettings settings = m_running.App().GetCreationSettings();
        settings.rendererApi = rendererApi;
        settings.initialOrientation = orientation;
        // Coordinates stay unrotated only for orientation 0; any other orientation switches this
        // off.
        settings.keepCoordinatesUnrotated = orientation == 0;
        m_running.App().SetCreationSettings(settings);
        return m_running.App();
    }

    boost::intrusive_ptr<CDravoDevice> makeDriverless()
    {
        // Constructs the device itself instead of going through createDevice, which may return
        // null.
        return makeCounted<CDravoDevice>(configure(dravo::RendererApi::OpenGLES1), SCreationParameters());
    }

    test::RunningApp m_running{64, 48};
};

TEST_F(Device, IsNotCreatedForRenderersThatTheEngineLacks)
{
    const host::LogCapture log;
    for (const int api : {1, 1 | 4, 32, 64})
        EXPECT_EQ(createDevice(configure(api)), nullptr) << api;
    EXPECT_TRUE(log.Contains("DIRECT3D9 Driver"));
    EXPECT_TRUE(log.Contains("video driver of unknown type"));
}

TEST_F(Device, GetsTheDriverThatTheSettingsAskFor)
{
    // Only the number is kept; this device is gone at the end of the statement, before the next
    // ones are made.
    const uint32_t nullDriverType = createDevice(configure(0))->getVideoDriver()->getDriverType();
    for (const int api : {2, 3, 4})
        EXPECT_NE(createDevice(configure(api))->getVideoDriver()->getDriverType(), nullDriverType) << api;

    const auto turned = createDevice(configure(2, dravo::Orientation::LandscapeLeft));
    EXPECT_EQ(turned->getVideoDriver()->getFramebuffer()->getRotation(), 3u);
}

TEST_F(Device, RunsDeferredWorkForItsTimeSliceButAtLeastOneTask)
{
    // Time passes only when a task advances this clock, so the result does not depend on the speed
    // of the machine.
    host::ManualClock clock;
    const auto device = makeDriverless();
    std::string order;
    for (int i = 0; i < 3; ++i)
    {
        dravo::PushTask<SCENE_NODE_TASK>([&] {
            order += 's';
            clock.AdvanceMicroseconds(300);
        });
        dravo::PushTask<CPU_GRAPHICS_TASK>([&] {
            order += 'g';
            clock.AdvanceMicroseconds(300);
        });
    }
    for (int frame = 0; frame < 3; ++frame)
    {
        device->run();
        order += '|';
    }
    // Every task costs 300 microseconds. One g uses up its slice in each frame, while two s fit
    // into the first; the second frame has one s left and the third none.
    EXPECT_EQ(order, "gss|gs|g|");
    EXPECT_EQ(device->getFrameCounter(), 3u);
}

TEST_F(Device, PostsOneEventForEachNewScreenSize)
{
    struct CRecorder : dravo::EventReceiver
    {
        bool OnEvent(const dravo::CoreEvent& event) override
        {
            // The cast relies on the receiver being registered for this event type alone.
            const auto& resize = event.As<CDeviceResizeEvent>();
            sizes.insert(sizes.end(), {resize.oldWidth, resize.oldHeight, resize.newWidth, resize.newHeight});
            return true;
        }
        std::vector<int> sizes;
    } recorder;

    const auto device = makeDriverless();
    dravo::EventManager& events = m_running.App().GetEventManager();
    // Delivers what is already waiting before the recorder is added, so that it sees only what the
    // two runs post.
    events.DispatchEvents();
    events.AddEventReceiver(&recorder, 0, {CDeviceResizeEvent::s_type});
    device->run();
    device->run();
    events.DispatchEvents();
    // The recorder is a local object, so the event manager must let go of it before the test ends.
    events.RemoveEventReceiver(&recorder);
    EXPECT_EQ(recorder.sizes, std::vector({0, 0, 64, 48}));
}

TEST_F(Device, SleepsWithOrWithoutTheTimer)
{
    const auto device = makeDriverless();
    CTimer& timer = *device->getTimer();
    const uint64_t start = timer.getRealTime();
    timer.setTime(0);
    // The first sleep must not count on the timer, the second must. Real sleeps may take longer
    // than asked, so the checks are one-sided: at least 7 ms counted, and at least 30 ms of real
    // time left out.
    device->sleep(30, true);
    device->sleep(7, false);
    timer.tick();
    EXPECT_GE(timer.getTime(), 7u);
    EXPECT_LE(timer.getTime() + 30, timer.getRealTime() - start);
}

TEST_F(Device, ReportsTheMousePosition)
{
    const auto device = makeDriverless();
    m_running.App().GetInputManager().GetMouse().PostMove({32, 12});
    m_running.App().GetEventManager().DispatchEvents();
    // The window is 64 by 48, so 32 / 64 is 0.5 and 12 / 48 is 0.25.
    EXPECT_EQ(device->getCursorControl()->getRelativePosition(), core::vector2df(0.5f, 0.25f));
}

TEST_F(Device, TakesItsFileSystemFromTheGamesFactory)
{
    struct CFactory : IEngineFactory
    {
        boost::intrusive_ptr<io::IFileSystem> createFileSystem() override { return fileSystem; }
        boost::intrusive_ptr<io::IFileSystem> fileSystem = makeCounted<io::CDravoFileSystem>();
    };

    {
        // Nothing hands the factory to the device: it is in effect simply while it exists. Once it
        // is gone, a device still gets a file system.
        const CFactory factory;
        EXPECT_EQ(makeDriverless()->getFileSystem(), factory.fileSystem);
    }
    EXPECT_NE(makeDriverless()->getFileSystem(), nullptr);
}

}  // namespace
}  // namespace ombrel
