/*
 * Drives the game's pause and resume and compares what is then scheduled with the timers that were
 * added before. The tests put timers into the run's manager, move the calendar by hand, call
 * OnPause and read the host's list back as sorted delays. That list belongs to the host and not to
 * the fixture, so it is emptied around every test. Delays come out exact because the calendar
 * moves only when a test advances it.
 */
#include "Game/Profile/ProfileTest.h"
#include "host/Notifications.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using testing::ElementsAre;

class NotificationTest : public ProfileTest
{
protected:
    NotificationTest() { host::CancelAllLocalNotifications(); }
    ~NotificationTest() override { host::CancelAllLocalNotifications(); }

    LocalNotificationManager& Notifications() { return run->notifications; }

    /// The scheduled notifications of one kind, as seconds from now, soonest first.
    static std::vector<int64_t> DelaysOf(const std::string& type)
    {
        std::vector<int64_t> delays;
        for (const host::LocalNotification& notification : host::ScheduledLocalNotifications())
            if (notification.userInfo.at("type") == type)
                delays.push_back(notification.fireTime - host::CalendarSeconds());
        std::sort(delays.begin(), delays.end());
        return delays;
    }
};

TEST_F(NotificationTest, APauseAlwaysSchedulesTheFourRemindersAndAResumeCancelsAll)
{
    Notifications().AddUpgradeTimer(12, 7, 600);
    Notifications().AddNamedTimer("Mia", 600);
    Notifications().AddEventTimer(1, 600);
    // The timers are already running here, so the count of four below shows that the flags, not a
    // lack of timers, keep their kinds out.
    Notifications().Reset(false, false, false);
    Notifications().OnPause();
    // The reminders lie 2, 6, 13 and 27 whole days of 86400 seconds after the pause.
    EXPECT_THAT(DelaysOf("user_activity"), ElementsAre(2 * 86400, 6 * 86400, 13 * 86400, 27 * 86400));
    EXPECT_EQ(host::ScheduledLocalNotifications().size(), 4u) << "the kinds the player turned off are not scheduled";

    Notifications().OnResume();
    EXPECT_TRUE(host::ScheduledLocalNotifications().empty());
}

TEST_F(NotificationTest, OnlyTheFiveSoonestCrewFriendsAreAnnounced)
{
    // The order is mixed so that the choice must go by due time: 70 and 60 are left out although
    // 60 was added after 10 and 20.
    const int seconds[] = {50, 10, 40, 20, 70, 30, 60};
    for (size_t friendIndex = 0; friendIndex < std::size(seconds); ++friendIndex)
        Notifications().AddNamedTimer("friend " + std::to_string(friendIndex), seconds[friendIndex]);
    Notifications().OnPause();
    EXPECT_THAT(DelaysOf("crew_friend"), ElementsAre(10, 20, 30, 40, 50));
}

TEST_F(NotificationTest, ARunningTimerIsDueAfterWhatIsLeftOfItAndAnExpiredOneIsDropped)
{
    constexpr int kBrakesStage1 = 50;
    constexpr int kAcmeDart = 1;
    Notifications().AddUpgradeTimer(kBrakesStage1, kAcmeDart, 300);
    Notifications().AddEventTimer(4, 300);
    // 100 of the 300 seconds pass before the pause, which leaves 200 for both timers.
    host::AdvanceCalendar(100);
    Notifications().OnPause();
    EXPECT_THAT(DelaysOf("upgrade_complete"), ElementsAre(200));
    EXPECT_THAT(DelaysOf("tle_event"), ElementsAre(200));
    for (const host::LocalNotification& notification : host::ScheduledLocalNotifications())
    {
        if (notification.userInfo.at("type") != "upgrade_complete")
            continue;
        EXPECT_EQ(notification.body, "Your Brakes Stage 1 for the Acme Dart is fitted");
    }

    Notifications().OnResume();
    // Together with the first 100 seconds this reaches 300 exactly, so a timer with nothing left
    // counts as expired.
    host::AdvanceCalendar(200);
    Notifications().OnPause();
    EXPECT_TRUE(DelaysOf("upgrade_complete").empty());
    Json::Value saved;
    Notifications().Save(saved);
    EXPECT_FALSE(saved.isMember("upgrade_complete_times")) << "the pause dropped the expired timer";
}

TEST_F(NotificationTest, ATimerThatStartsInTheFutureCountsAsOver)
{
    // The timer starts at +1000 and the calendar then goes back, so its start lies 1000 seconds
    // ahead; plain subtraction would give 1600 seconds left of a 600 second timer.
    host::AdvanceCalendar(1000);
    Notifications().AddNamedTimer("Mia", 600);
    host::AdvanceCalendar(-1000);
    Notifications().OnPause();
    EXPECT_TRUE(DelaysOf("crew_friend").empty());
}

}  // namespace
