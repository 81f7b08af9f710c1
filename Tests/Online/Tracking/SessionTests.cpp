// Sessions and launch events: how a start reports the end of the previous run, and a return from the background.

#include "TrackingFixture.h"

#include <trevik/PlatformBridge.h>
#include <trevik/TrackingEvent.h>

#include <host/Clock.h>
#include <host/Device.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace
{

using namespace tracking_test;

/// A manager on the folder, as a start of the game makes it.
trevik::TrackingManager& Start(const test::TempDir& home)
{
    // Any manager from an earlier start in this process goes first, so GetInstance makes a new
    // one. What this start knows of earlier runs must then come from the folder, not from memory.
    trevik::TrackingManager::DestroyInstance();
    trevik::TrackingManager& manager = trevik::TrackingManager::GetInstance();
    // The folder is set before Init, so this start reads and writes its session data in the test's
    // own folder.
    manager.SetBaseDirectory(home.Path().string());
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns a reference.
    EXPECT_EQ(manager.Init(kClientId, kSetup, std::char_traits<char>::length(kSetup)), 0);
    return manager;
}

/// Runs a start in a child process that ends without any teardown, as a killed game does.
void RunAndKill(const test::TempDir& home, const std::function<void(trevik::TrackingManager&)>& before)
{
    // The child works on a copy of this process's memory, so nothing it does to its manager
    // reaches the parent. Only the files in the folder pass from one run to the next.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        trevik::TrackingManager& manager = Start(home);
        before(manager);
        // _exit runs no destructors and no atexit handlers, so the manager is never destroyed and
        // cannot record an orderly end. It also keeps the child from returning into the test and
        // running the rest of it a second time.
        _exit(0);
    }
    int status = 0;
    // Waiting here makes the runs follow one another: the next start sees the folder as the
    // finished child left it. WIFEXITED is false if a signal ended the child, so a real crash
    // inside the start fails the test.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
}

/// The launch events that the store holds, oldest first: crash detection and launch type.
std::vector<std::pair<int, int>> LaunchEvents(trevik::TrackingManager& manager)
{
    manager.m_syncNeeded = false;
    // Events are written to one file and read from another. The rotation hands the written ones
    // over to the reading side, so it has to come before the first ReadFrom.
    manager.RotateEventFiles();
    std::vector<std::pair<int, int>> launches;
    for (;;)
    {
        trevik::TrackingEvent event;
        if (!event.ReadFrom(manager.GetGameVersion(), manager.ReadEventsFile()))
            return launches;
        const Json::Value& json = *event.GetData();
        // Comparing as Json::Value checks kind as well as value, so a type stored as text is
        // merely unequal, where asInt would throw.
        if (json["type"] == Json::Value(trevik::kEventLaunchResume))
            launches.emplace_back(json["data"]["crash_detection"].asInt(), json["data"]["launch_type"].asInt());
    }
}

TEST(SessionTest, EachStartReportsHowThePreviousRunEnded)
{
    host::ManualClock clock;
    test::TempDir home;
    RunAndKill(home, [](trevik::TrackingManager&) {});                              // first start, killed
    RunAndKill(home, [](trevik::TrackingManager& manager) { manager.OnPause(); });  // paused, then killed
    RunAndKill(home, [](trevik::TrackingManager&) {});                              // killed in the foreground
    trevik::TrackingManager& manager = Start(home);
    // Three children and this start make four. The children's memory is gone, so the count can
    // only have come from the folder.
    EXPECT_EQ(manager.Time().sessionNumber, 4u);

    // Each entry describes the run before the start that reports it. The first start has no
    // predecessor and reports clean; the second finds run 1 killed without a pause; the third
    // finds run 2 paused before its kill, which counts as clean; the fourth finds run 3 killed in
    // the foreground. All four events are in the store although three of their writers were
    // killed.
    const std::vector<std::pair<int, int>> expected = {
        {trevik::kPreviousSessionClean, trevik::kLaunchFirst},
        {trevik::kPreviousSessionCrashed, trevik::kLaunchNormal},
        {trevik::kPreviousSessionClean, trevik::kLaunchNormal},
        {trevik::kPreviousSessionCrashed, trevik::kLaunchNormal},
    };
    EXPECT_EQ(LaunchEvents(manager), expected);
    trevik::TrackingManager::DestroyInstance();
}

TEST(SessionTest, AnOrderlyEndCountsAsClean)
{
    host::ManualClock clock;
    test::TempDir home;
    Start(home);
    // No OnPause comes before this, so the teardown alone has to mark the run as ended.
    trevik::TrackingManager::DestroyInstance();
    const auto launches = LaunchEvents(Start(home));
    // Entry 0 is the first start's own report; entry 1 is the second start's report on it. The
    // size is asserted because entry 1 is indexed next.
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[1].first, trevik::kPreviousSessionClean);
    trevik::TrackingManager::DestroyInstance();
}

TEST(SessionTest, AReturnFromTheBackgroundStartsASession)
{
    host::ManualClock clock;
    test::TempDir home;
    trevik::TrackingManager& manager = Start(home);
    const uint32_t first = manager.Time().sessionNumber;
    manager.OnResume();
    EXPECT_EQ(manager.Time().sessionNumber, first) << "a resume without a pause changes nothing";

    clock.AdvanceMilliseconds(30'000);
    // Update runs after the clock has moved and before the pause, so the 30 seconds count as time
    // spent. The 600,000 ms that follow in the background count only as the gap: 600 s / 60 = 10
    // minutes.
    manager.Update();
    trevik::PlatformBridge::OnBackground();
    clock.AdvanceMilliseconds(600'000);
    trevik::PlatformBridge::OnForeground();
    EXPECT_EQ(manager.Time().sessionNumber, first + 1);
    EXPECT_EQ(manager.Time().timeSpent, 30);
    EXPECT_EQ(manager.GetMinutesBetweenSessions(), 10u);
    ASSERT_EQ(manager.AddEvent(1000, "car", int32_t{1}, uint32_t{2}, 3.0), 0);

    manager.m_syncNeeded = false;
    manager.RotateEventFiles();
    std::vector<Json::Value> events;
    // One event object is refilled in each round, so its data is copied into the list before the
    // next read.
    for (trevik::TrackingEvent event; event.ReadFrom(manager.GetGameVersion(), manager.ReadEventsFile());)
        events.push_back(*event.GetData());
    ASSERT_EQ(events.size(), 4u) << "launch, device, resume, race";
    // The device event belongs to the start. The return from the background adds a launch event
    // but no second device event, which is why the resume is at index 2 and the race at index 3.
    EXPECT_EQ(events[1]["type"].asInt(), trevik::kEventUserDevice);
    EXPECT_EQ(events[2]["data"]["launch_type"].asInt(), trevik::kLaunchResume);
    EXPECT_EQ(events[2]["data"]["time_between_sessions"].asUInt(), 10u);
    EXPECT_EQ(events[2]["data"]["time_spent"].asUInt(), 30u);
    EXPECT_EQ(events[3]["data"]["ses_id"].asUInt(), first + 1);
    trevik::TrackingManager::DestroyInstance();
}

TEST(SessionTest, TheDeviceIsReportedWhenItChanges)
{
    host::ManualClock clock;
    test::TempDir home;
    auto deviceEvents = [&] {
        int count = 0;
        trevik::TrackingManager& manager = Start(home);
        manager.m_syncNeeded = false;
        manager.RotateEventFiles();
        for (trevik::TrackingEvent event; event.ReadFrom(manager.GetGameVersion(), manager.ReadEventsFile());)
            count += (*event.GetData())["type"] == Json::Value(trevik::kEventUserDevice) ? 1 : 0;
        // The clamp comes before the cast because a negative int would turn into a huge unsigned
        // number: -1 would become 4294967295.
        manager.l_So = static_cast<uint32_t>(std::max(manager.fs, 0));  // as if sent
        return count;
    };
    EXPECT_EQ(deviceEvents(), 1);
    const std::string stored = test::ReadFile(home / "user_data.dat");
    EXPECT_EQ(stored, "0\n" + host::Device().machine + "\n" + host::Device().systemVersion + "\n794\n" +
                          host::Device().locale.languageCode + "\n" + host::Device().locale.countryCode + "\n");
    EXPECT_EQ(deviceEvents(), 0) << "the same device again";
    // The search starts at size - 2 to step over the final newline, and so finds the one that ends
    // line five; the + 1 keeps it. With "a\nb\n" it starts at index 2, finds index 1 and leaves
    // "a\n". Here the country code line is dropped.
    test::WriteFile(home / "user_data.dat", stored.substr(0, stored.rfind('\n', stored.size() - 2) + 1));
    EXPECT_EQ(deviceEvents(), 1) << "a file of five lines counts as changed";
    trevik::TrackingManager::DestroyInstance();
}

}  // namespace
