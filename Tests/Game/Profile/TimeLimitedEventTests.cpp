/*
 * Loads event schedules placed relative to the host's calendar, moves that calendar forward and
 * checks what the manager, the profile and the saved notifications then report. Current-event
 * queries are read straight after the clock moves, while group flags are read after UpdateGroups.
 * The date conversions are tested apart from the fixture, under a fixed time zone.
 */
#include "ProfileTest.h"

#include "Profile/Events/DateTime.h"

namespace
{

using testing::ElementsAre;

constexpr int kHour = 3600;

class TimeLimitedEventTest : public ProfileTest
{
protected:
    /// Ids with their starts in hours from now. Each event lasts 30 hours and has three groups.
    void Schedule(std::initializer_list<std::pair<int32_t, int32_t>> starts)
    {
        // With no starts this stays a null value without an "events" member, which LoadEvents must
        // accept.
        Json::Value config;
        for (const auto& [id, hours] : starts)
        {
            const auto start = static_cast<uint32_t>(host::CalendarSeconds() + hours * kHour);
            Json::Value& element = config["events"].append(Json::Value());
            element["id"] = id;
            element["start_date"] = FormatDateTime(start);
            element["end_date"] = FormatDateTime(start + 30 * kHour);
        }
        events.LoadEvents(config);
    }

    std::vector<std::string> TimerKeys() const
    {
        Json::Value section;
        run->notifications.Save(section);
        return cvwebtools::json::MemberNames(section["tle_events"]);
    }

    // Bound right after the base constructor, so run must already exist by then, before SetUp.
    TimeLimitedEventManager& events = run->timeLimitedEvents;
};

TEST_F(TimeLimitedEventTest, TheEarliestRunningEventIsCurrent)
{
    // Event 1 ended 10 hours ago. Event 99 started first of the running ones but gets no profile
    // data and is passed over, so 2 is current with 30 - 2 = 28 hours left.
    Schedule({{3, -1}, {99, -3}, {2, -2}, {1, -40}});
    EXPECT_EQ(events.GetCurrentEventId(), 2);
    EXPECT_EQ(events.GetPreviousEventId(), 1);
    EXPECT_EQ(events.GetCurrentEventSecondsLeft(), 28 * kHour);
    EXPECT_EQ(Profile().FindTimeLimitedEventData(99), nullptr);

    // Event 3 ends at exactly -1 + 30 = 29 hours, so the end itself no longer counts as running.
    host::AdvanceCalendar(29 * kHour);
    EXPECT_FALSE(events.HasCurrentEvent());
    EXPECT_EQ(events.GetPreviousEventId(), 3);
}

TEST_F(TimeLimitedEventTest, GroupsOpenOnTimeAndRememberWhatWasMissed)
{
    Schedule({{1, 0}});
    // A reference, so the later checks see the flags that UpdateGroups changes.
    const auto& groups = Profile().FindTimeLimitedEventData(1)->TLgroups;
    host::AdvanceCalendar(10 * kHour);
    events.UpdateGroups();
    EXPECT_EQ(std::tuple(groups[1].TLtime, groups[1].TLmiss, groups[2].TLtime), std::tuple(true, true, false));
    EXPECT_FALSE(events.IsCurrentStageComplete());

    Profile().RecordEventResult(100, RaceType::Standard, 2);
    EXPECT_TRUE(events.IsCurrentStageComplete());
    host::AdvanceCalendar(10 * kHour);
    events.UpdateGroups();
    EXPECT_EQ(std::tuple(groups[2].TLtime, groups[2].TLmiss), std::tuple(true, false));
    EXPECT_EQ(std::tuple(events.GetEventTotal(1), events.GetEventMaxTotal(1)), std::tuple(2, 6));
}

TEST_F(TimeLimitedEventTest, AnnouncesTheNearFutureInDetail)
{
    // The next event to start gets three keys, later ones just one; ended event 1 and the distant
    // 8 get none.
    Schedule({{1, -50}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}});
    EXPECT_THAT(TimerKeys(), ElementsAre("200", "201", "202", "300", "400", "500", "600", "700"));
    // The running event's first group is already open, so 100 is absent. Keys 400 to 700 from the
    // earlier schedule must go.
    Schedule({{1, -1}, {2, 1}, {3, 2}});
    EXPECT_THAT(TimerKeys(), ElementsAre("101", "102", "200", "201", "202", "300"));
    Schedule({});
    EXPECT_TRUE(TimerKeys().empty());
}

TEST(DateTime, KeepsUtcAndLocalTimeApart)
{
    // POSIX offsets count westwards, so -2 means two hours ahead of UTC.
    setenv("TZ", "EAST-2", 1);
    tzset();
    EXPECT_EQ(ParseDateTime("2013/06/20T18.00.00"), 1371751200u);
    // Month 18 of 2012 carries over to June 2013, and the missing seconds count as zero.
    EXPECT_EQ(ParseDateTime("2012-18-20 18:00:"), 1371751200u);
    EXPECT_EQ(ParseDateTime("2013-06"), 0u);
    EXPECT_EQ(FormatDateTime(1371751200), "2013-06-20 18:00:00Z");
    EXPECT_EQ(FormatLocalDateTime("2013-06-20 23:00:00"), "2013-06-21 01:00:00");
    EXPECT_EQ(SplitLocalDateTime(1371751200).time, "20:00");
    unsetenv("TZ");
    tzset();
}

}  // namespace
