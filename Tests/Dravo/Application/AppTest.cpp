/*
 * Drives the application layer through injected window events, input, screens and a hand-moved
 * clock, then checks the recorded events, properties and return values. Most tests start a
 * RunningApp and step it with RunFrames; those that need other settings build a TestApp or launch
 * a delegate themselves. The property map and the device description are shared by the whole
 * process, so tests compare with or restore what was there.
 */
#include "Dravo/Support/TestApp.h"
#include "Support/TestFiles.h"
#include "dravo/core/PropertyMap.h"
#include "dravo/file/Fs.h"
#include "dravo/input/InputManager.h"
#include "dravo/iphone/AppImpl.h"
#include "dravo/task/TaskDirector.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Input.h"
#include "host/Screens.h"

#include <gmock/gmock.h>

namespace
{

using namespace dravo;
using host::WindowEvent;
using test::RunningApp;
using testing::ElementsAre;

TEST(App, TheLifeCycleFollowsTheWindow)
{
    RunningApp running;
    running.RunFrames();
    for (const WindowEvent event : {WindowEvent::FocusLost, WindowEvent::Minimized})
        host::InjectWindowEvent(event);
    // Three more turns of the loop while minimized must leave the count at the 1 reached before.
    running.RunFrames(3);
    EXPECT_EQ(running.App().frame, 1) << "no frames in the background";

    for (const WindowEvent event :
         {WindowEvent::Restored, WindowEvent::FocusGained, WindowEvent::LowMemory, WindowEvent::Closed})
        host::InjectWindowEvent(event);
    EXPECT_FALSE(host::RunLoop::Main().Step());

    std::string codes;
    // Each system event adds its last character and any other event an 'o', so one string checks
    // both the order and the absence of extra events.
    for (const std::string& event : running.App().events)
        codes += event.starts_with("AET_SYSTEM") ? event.back() : 'o';
    EXPECT_EQ(codes, "1o24516243");
}

TEST(App, AReleaseComesAFrameAfterItsPress)
{
    RunningApp running(200, 100);
    running.RunFrames();
    // Drops the events of the start, so that the list below begins with the injected input.
    running.App().events.clear();
    running.App().onFrame = [&] { running.App().events.push_back("frame"); };

    // All input arrives before the first frame. The touch's release waits for the second, and the
    // keys queued behind it wait too, which keeps the order; Escape's release then needs a third.
    // F1 leaves no event.
    host::InjectTouch(host::TouchPhase::Began, {3, 0.25f, 0.5f});
    host::InjectTouch(host::TouchPhase::Ended, {3, 0.25f, 0.5f});
    host::InjectKey("F1", true);
    host::InjectKey("Escape", true);
    host::InjectKey("Escape", false);
    running.RunFrames(3);
    EXPECT_THAT(running.App().events,
                ElementsAre("IET_TOUCHPAD_BEGAN 215 posted 2 0 0 3 0.25 0.5", "frame",
                            "IET_TOUCHPAD_ENDED 217 posted 2 0 0 3 0.25 0.5", "IET_KEY_PRESSED 204 posted 2 0 0 81 0",
                            "frame", "IET_KEY_RELEASED 205 posted 2 0 0 81 0", "frame"));
    EXPECT_TRUE(running.App().GetInputManager().GetKeyboard().GetButton(81).WasReleased());
}

TEST(App, TheRightArrowGivesAPositivePitchInBothGrips)
{
    host::ManualClock clock;
    RunningApp running;
    InputManager& input = running.App().GetInputManager();
    ASSERT_TRUE(input.EnableDeviceMotion(true, 0.04f));
    host::InjectKey("Right", true);
    running.RunFrames();
    // Moving the clock by hand makes the reading independent of how fast the test runs.
    clock.AdvanceMilliseconds(1000);

    for (const auto grip : {host::DeviceOrientation::LandscapeRight, host::DeviceOrientation::LandscapeLeft})
    {
        host::SetDeviceOrientation(grip);
        running.RunFrames();
        EXPECT_FLOAT_EQ(input.GetPhone().GetGyroscope().y, 0.44f);
    }
    input.EnableDeviceMotion(false, 0.0f);
}

TEST(App, TurnsCoordinatesOfAnUprightFrameBuffer)
{
    test::TestApp app;
    CreationSettings settings;
    settings.width = 640;
    settings.height = 1136;
    settings.contentScale = 2.0f;
    settings.supportedOrientations = Orientation::PortraitUpsideDown | Orientation::Landscape;
    app.SetCreationSettings(settings);
    ASSERT_TRUE(app.Start());

    // The point {10, 20} is {20, 40} in pixels at scale 2. Orientation 2 mirrors both axes: 640 -
    // 20 = 620 and 1136 - 40 = 1096. Orientation 4 gives {40, 640 - 20}, and 8 gives {1136 - 40,
    // 20}.
    const std::pair<int, PixelPosition> cases[] = {{2, {620, 1096}}, {4, {40, 620}}, {8, {1096, 20}}};
    for (const auto& [orientation, expected] : cases)
    {
        EXPECT_TRUE(app.SetOrientation(orientation));
        EXPECT_EQ(app.ToPixelCoordinates({10, 20}), expected) << orientation;
    }
    // The loop ends in orientation 8, which swaps the sides, so the middle is half of 1136 and
    // half of 640.
    EXPECT_EQ(app.NormalizedToPixel({0.5f, 0.5f}), (PixelPosition{568, 320}));
    // Portrait is not among the supported orientations. Landscape is, so the second refusal comes
    // from the lock.
    EXPECT_FALSE(app.SetOrientation(Orientation::Portrait));
    app.SetOrientationLocked(true);
    EXPECT_FALSE(app.SetOrientation(Orientation::LandscapeLeft));
}

TEST(App, WorkersBorrowSharedContexts)
{
    CreationSettings settings = RunningApp::GameSettings();
    settings.sharedContextCount = 1;
    RunningApp running(8, 8, settings);
    EXPECT_FALSE(running.App().AcquireContext());
    EXPECT_FALSE(running.App().ReleaseContext());

    // The second round shows that a finished worker gives the context back: with a single one to
    // share, the next worker would otherwise have none.
    for (int round = 0; round < 2; ++round)
    {
        TaskThread<CPU_TASK> worker(TaskThreadData{});
        worker.Start();
        RunTaskAndWait<CPU_TASK>([] { EXPECT_TRUE(App::HasContext()); });
        // The temporary jthread joins at the end of this statement, while the worker still has the
        // only context, so this thread gets none.
        std::jthread([&] { EXPECT_FALSE(running.App().AcquireContext()); });
    }
}

TEST(App, OffersAnExternalScreenWhereSupported)
{
    struct Delegate : AppDelegate
    {
        Delegate() : AppDelegate(test::TestAppFactory({})) { mIsMultipleScreenSupported = true; }
    } delegate;
    host::RunLoop::Main().Launch(delegate);
    auto& app = static_cast<test::TestApp&>(*App::GetInstance());
    const auto widthAfterPlugging = [&](std::vector<host::ScreenMode> modes) {
        host::SetExternalScreen(std::move(modes));
        host::RunLoop::Main().Step();
        // Starts at -1, so that an expected 0 must have been written by GetWindowSize.
        int width = -1;
        int height = -1;
        app.GetWindowSize(1, width, height);
        return width;
    };

    EXPECT_EQ(widthAfterPlugging({{64, 48}}), 0) << "nobody accepted it";
    app.handlesEvents = true;
    // Once the app handles events the screen is accepted, and of the two modes the window has the
    // second's width. Prepare(1) succeeds only until the screen is unplugged.
    EXPECT_EQ(widthAfterPlugging({{64, 48}, {32, 24}}), 32);
    EXPECT_TRUE(app.Prepare(1));
    EXPECT_EQ(widthAfterPlugging({}), 0);
    EXPECT_FALSE(app.Prepare(1));
}

TEST(Properties, CountLaunchesAndTime)
{
    PropertyMap& properties = PropertyMap::GetInstance();
    host::ManualClock clock;
    // The comma keeps the temporary app alive while the id is read and ends it with the statement,
    // so the first launch is over before the second begins.
    const std::string firstUid = (RunningApp(), properties.GetString("session.launchUid"));
    RunningApp running;
    EXPECT_EQ(properties.GetString("session.lastLaunchUid"), firstUid);
    EXPECT_NE(properties.GetString("session.launchUid"), firstUid);

    // The gaps lie on both sides of a limit: idle ends at 20,001 and not at their sum of 40,001.
    // The running duration takes in both gaps and the 5 ms in the background, 40,006 in all.
    for (const int gap : {20'000, 20'001})
    {
        clock.AdvanceMilliseconds(gap);
        running.Delegate().applicationWillResignActive();
    }
    clock.AdvanceMilliseconds(5);
    running.Delegate().applicationDidBecomeActive();
    running.RunFrames();
    EXPECT_EQ(properties.Get<int64_t>("session.idle"), 20'001);
    EXPECT_EQ(properties.Get<int64_t>("session.timeInBackground"), 5);
    EXPECT_EQ(properties.Get<int64_t>("session.runningDuration"), 40'006);
    EXPECT_EQ(properties.Get<int32_t>("session.resumeCount"), 2);
}

TEST(Properties, SaveThePersistentEntries)
{
    PropertyMap properties;
    properties.SetSaveEnabled(true);
    // Set without flags, so it does not reach the file.
    properties.SetProperty("passing", 1);
    properties.SetProperty("b", "two words", 15);
    properties.SetProperty("a", true, 1);
    // The second set replaces value and type, but the file shows flags 0, which fits the first
    // set's 1 and not this 8: the lowest bit is left out there, as 15 becomes 14 for b.
    properties.SetProperty("a", 0.5f, 8);
    EXPECT_EQ(test::ReadFile(Fs::ResolvePathGlobal("properties.bin", Location::Documents)),
              "a float 0 0.5\nb string 14 two words\n");
    // The old type is gone with the old value, and reading the float as a string gives an empty
    // one.
    EXPECT_EQ(properties.GetProperty("a", PropertyMap::Type::Bool).status, PropertyMap::Status::WrongType);
    EXPECT_EQ(properties.GetString("a"), "");
}

TEST(UIDeviceHardware, NamesTheMachine)
{
    const std::string machine = host::Device().machine;
    const std::pair<const char*, int> cases[] = {{"iPhone3,1", 7},  {"iPhone1,2", 5},  {"iPad2,5", 14},
                                                 {"iPhone9,1", 18}, {"AppleTV3,1", 0}, {"i386", 2}};
    for (const auto& [identifier, code] : cases)
    {
        host::Device().machine = identifier;
        EXPECT_EQ(UIDeviceHardware().platformType(), code) << identifier;
    }
    // The device description outlives the test; without this, later tests would run with the last
    // identifier of the list.
    host::Device().machine = machine;
}

}  // namespace
