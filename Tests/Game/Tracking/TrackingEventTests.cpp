/*
 * Calls the tracking manager as the game would and checks the events that come out. The fixture
 * loads one definition file twice, into the manager and as plain JSON, because a sent event
 * carries its values only by position and the JSON is needed to find a value by name. A test sets
 * profile fields and fake services, makes its track calls, then flushes the queue and reads the
 * result. The race tests also follow a summary through its stored copy in the profile, from the
 * start of a race to its sending or, after a restart, to its late report.
 */
#include "Game/Ads/LinkOracle.h"
#include "Game/Profile/ProfileTest.h"
#include "Game/Tracking/TrackingFakes.h"
#include "Online/Ads/Platform/InGameBrowser.h"
#include "Support/TestFiles.h"
#include "trevik/TrackingManager.h"

namespace
{

using Type = trevik::EventValue::Type;
using Kind = TrackingRaceFacts::Kind;

class TrackingEventTest : public ProfileTest
{
protected:
    TrackingEventTest()
    {
        // Both readers get the same text, so the order in which the manager sends values is the
        // order Value looks names up in.
        definitionsText = test::ReadFile(test::Fixture("eventParameters.json"));
        tracking.manager.loadEventDefinitionsFromText(definitionsText, false);
        EXPECT_TRUE(cvwebtools::json::Parse(definitionsText, definitions));
    }

    /// The queued events by id, sent.
    std::vector<SentEvent> Sent() { return tracking.Flush(); }

    static std::vector<int32_t> Ids(const std::vector<SentEvent>& events)
    {
        std::vector<int32_t> ids;
        for (const SentEvent& event : events)
            ids.push_back(event.id);
        return ids;
    }

    /// The value of a named parameter of a sent event, by the definition's order.
    Json::Value Value(const SentEvent& event, const std::string& name) const
    {
        // An id without a definition yields a null value of size 0, so the loop is passed over and
        // the failure below is reported.
        const Json::Value& params = definitions["events"][std::to_string(event.id)]["params"];
        // The loop ends at the shorter list, since an event may carry fewer values than its
        // definition has parameters. The shared index holds only while no earlier parameter was
        // skipped in sending.
        for (Json::ArrayIndex i = 0; i < params.size() && i < event.values.size(); ++i)
        {
            if (params[i]["p"].asString() == name)
                return event.values[i];
        }
        // A non-fatal failure is used because the fatal kind cannot stand in a function that
        // returns a value. The null returned afterwards reads as 0 through asInt, so the test runs
        // on but is already marked as failed.
        ADD_FAILURE() << name << " not sent with " << event.id;
        return {};
    }

    std::string definitionsText;
    Json::Value definitions;
    RecordingTracking tracking;
};

TEST_F(TrackingEventTest, EveryDefinedEventGoesOutWithAllItsParametersTypedAsDefined)
{
    EXPECT_EQ(
        trevik::TrackingManager::GetInstance().LoadEventParameters(definitionsText.data(), definitionsText.size()), 0)
        << "the one file is also the library's event table";
    const Json::Value& events = definitions["events"];
    ASSERT_GE(events.size(), 27u);
    for (const std::string& id : events.getMemberNames())
    {
        const Json::Value& params = events[id]["params"];
        Json::Value event(Json::objectValue);
        // The expected type of each value, in definition order, to be compared with the tags
        // recorded by the sink.
        std::vector<int> tags;
        std::string previous;
        for (const Json::Value& param : params)
        {
            const std::string name = param["p"].asString();
            // previous starts empty, so the first name passes if it has at least one character. A
            // repeated name fails as well, because the comparison is strict.
            EXPECT_LT(previous, name) << id << ": parameters in byte order";
            previous = name;
            const std::string type = param["type"].asString();
            // Only the start of the type name is compared. The JSON kind chosen here decides the
            // type that is sent: a string gives Text, an unsigned number UInt32 and a plain number
            // Int32.
            if (type.starts_with("string"))
                event[name] = "x", tags.push_back(Type::Text);
            else if (type.starts_with("uint"))
                event[name] = Json::UInt(1), tags.push_back(Type::UInt32);
            else
                event[name] = 1, tags.push_back(Type::Int32);
        }
        EXPECT_EQ(params[params.size() - 1]["p"].asString(), "xp_level") << id;
        // Taken out so that addEvent has to supply the level itself. Its tag stays in the expected
        // list, so the type of the supplied value is checked too.
        event.removeMember("xp_level");
        tracking.manager.addEvent(static_cast<TRACKING_EVENTS>(std::stoi(id)), event);
        // Flushing inside the loop keeps the events apart, so exactly one is expected for each id.
        const std::vector<SentEvent> sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << id;
        EXPECT_EQ(sent[0].tags, tags) << id;
    }
}

TEST_F(TrackingEventTest, AchievementsCarryTheirTableIds)
{
    CTrackingManager& manager = tracking.manager;
    manager.trackAchievement(3, 10);
    manager.trackAchievement(31, 10);
    manager.trackAchievement(17, 10);
    manager.trackMultipleAchievement(12006, 0, 5);
    manager.trackMultipleAchievement(12006, 1, 5);
    manager.trackChampionshipAchievement(14655, 5);
    const std::vector<SentEvent> sent = Sent();
    ASSERT_EQ(sent.size(), 6u);
    std::vector<int> ids;
    for (const SentEvent& event : sent)
        ids.push_back(Value(event, "achievements").asInt());
    // In call order: 3 and 31 give 0, 17 gives 121248, and 12006 gives 113760 with the second
    // argument 0 but 0 with 1. An achievement that maps to 0 is still sent, which is why six
    // events are expected.
    EXPECT_EQ(ids, (std::vector<int>{0, 0, 121248, 113760, 0, 123895}));
    EXPECT_EQ(Value(sent[0], "cash_balance").asUInt(), Profile().career.Cash.Get());
}

TEST_F(TrackingEventTest, TheLoginSnapshotSendsAnEmptyCredentialAsZero)
{
    Profile().SetName("");
    tracking.manager.trackOnlineLogin(false);
    const std::vector<SentEvent> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Value(sent[0], "isclan").asInt(), 2);
    // The comparison is between JSON values and includes their type, so an empty string or an
    // unsigned 0 would fail here.
    EXPECT_EQ(Value(sent[0], "userid"), Json::Value(0));
    EXPECT_EQ(Value(sent[0], "username"), Json::Value(0));
    // The fake services always answer 12 unlocked events, so the 0 shows that the count is held
    // back while firstStepDone is false.
    EXPECT_EQ(Value(sent[0], "events_unlocked_amount").asInt(), 0) << "before the first tutorial step";
}

TEST_F(TrackingEventTest, LoadingTimesRoundUpAndReportTheStartUpOnce)
{
    FakeTrackingServices& services = tracking.services;
    // One millisecond over 4 seconds, so that rounding up to 5 can be told from cutting off or
    // rounding to the nearest.
    services.elapsedMs = 4001;
    tracking.manager.trackTimedAction();  // the first race of the first run
    services.realTimeMs = 20'000;
    // 20'000 - 18'999 leaves 1001 ms, which has to be reported as 2 seconds.
    services.loadStartMs = 18'999;
    tracking.manager.trackTimedActionEnd();  // already reported
    Profile().settings.TutPwnd = true;
    tracking.manager.trackTimedAction();
    const std::vector<SentEvent> sent = Sent();
    // Three calls give two events: the trackTimedActionEnd in between adds none.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Value(sent[0], "action_name").asInt(), 108490);
    EXPECT_EQ(Value(sent[0], "time_spent").asUInt(), 5u);
    EXPECT_EQ(Value(sent[1], "action_name").asInt(), 108492);
    EXPECT_EQ(Value(sent[1], "time_spent").asUInt(), 2u) << "1001 ms";
}

TEST_F(TrackingEventTest, TutorialStepsUnderWayAreReportedEachTime)
{
    tracking.manager.trackTutorialStep();
    // With no step flagged in TutInter the call queues nothing.
    EXPECT_TRUE(Sent().empty());
    Profile().online.TutInter[4] = true;
    Profile().online.TutInter[9] = true;
    tracking.manager.trackTutorialStep();
    const std::vector<SentEvent> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // Index 4 gives 120249 and index 9 gives 120256. The indices are 5 apart and the ids 7, so an
    // id cannot be had by adding the index to a base.
    EXPECT_EQ(Value(sent[0], "tutorial_progress").asInt(), 120249);
    EXPECT_EQ(Value(sent[1], "tutorial_progress").asInt(), 120256);
    EXPECT_EQ(Value(sent[1], "tutorial_action").asInt(), 52246);
}

TEST_F(TrackingEventTest, ASocialLogInReachesTheBrowserAndTheTracking)
{
    // The calls are static, yet their events are expected from the manager of this fixture.
    CTrackingManager::trackSocialConnection(1, "G:123", "Ann", 0);
    CTrackingManager::trackSocialConnection(2, "fb456", "Ann", 52020);
    const std::string browser = DecryptedQuery(InGameBrowser::sharedInGameBrowser().getIGBLink());
    // The value is compared as it stands in the query, still escaped, so the colon shows as %3A.
    EXPECT_EQ(QueryValue(browser, "gcid"), "G%3A123") << browser;
    EXPECT_EQ(QueryValue(browser, "fbid"), "fb456") << browser;

    const std::vector<SentEvent> sent = Sent();
    ASSERT_EQ(Ids(sent), (std::vector<int32_t>{51820, 51820}));
    // A location of 0 is replaced by 52018, while the 52020 of the second call goes through
    // unchanged.
    EXPECT_EQ(Value(sent[0], "connection_location").asInt(), 52018) << "location 0";
    EXPECT_EQ(Value(sent[0], "social_network").asInt(), 52010);
    EXPECT_EQ(Value(sent[1], "connection_location").asInt(), 52020);
    EXPECT_EQ(Value(sent[1], "social_network").asInt(), 52009);
    EXPECT_EQ(Value(sent[1], "userid").asString(), "fb456");
}

TEST_F(TrackingEventTest, TheFirstSessionStartReportsTheBalancesAndTheSchemes)
{
    Profile().settings.FirstLaunch = true;
    Profile().online.TrSch = false;
    // The times are in milliseconds, and 12'999 shows how they are turned into seconds: it is cut
    // to 12, unlike SessTime, whose 1001 is rounded up to 2.
    Profile().online.SpentSch = {12'999, 0, 0, 0};
    // The report holds the distance from 100, whichever side the value lies on: 130 and 70 both
    // give 30.
    Profile().online.MaxSch = {130, 70, 100, 100};
    Profile().online.SessTime = 1001;
    tracking.manager.trackSessionStart();
    std::vector<SentEvent> sent = Sent();
    ASSERT_EQ(Ids(sent), (std::vector<int32_t>{51858, 119374, 51827}));
    EXPECT_EQ(Value(sent[0], "launch_type").asInt(), 100002);
    EXPECT_EQ(Value(sent[0], "time_spent").asInt(), 2);
    EXPECT_EQ(Value(sent[1], "control_a").asInt(), 12);
    EXPECT_EQ(Value(sent[1], "control_a_sens_max").asInt(), 30);
    EXPECT_EQ(Value(sent[1], "control_b_sens_max").asInt(), 30);
    EXPECT_EQ(Value(sent[2], "coins_balance").asUInt(), Profile().career.Coins.Get());
    // Sending puts the extreme back to 100, so a later report starts again from a distance of 0.
    EXPECT_EQ(Profile().online.MaxSch[0], 100);
    EXPECT_EQ(tracking.services.launchReports, 1);

    // With a notification kind set, the launch type changes from 100002 to 100007 and the kind
    // itself is sent as pn_type.
    tracking.services.notification = 109316;
    tracking.manager.trackSessionStart();
    sent = Sent();
    ASSERT_EQ(Ids(sent), std::vector<int32_t>{51858}) << "a second start of the run is no first launch";
    EXPECT_EQ(Value(sent[0], "launch_type").asInt(), 100007);
    EXPECT_EQ(Value(sent[0], "pn_type").asInt(), 109316);
}

TrackingRaceFacts CareerRace(int32_t place)
{
    // A career race with the given place and otherwise fixed facts. The race time is one
    // millisecond short of a minute, so a summary that rounded up would show 60 in place of 59.
    TrackingRaceFacts race;
    race.kind = Kind::Career;
    race.campaign = true;
    race.eventSelected = true;
    race.place = place;
    race.carTrackingId = 77;
    race.carPower = 310;
    race.raceTimeMs = 59'999;
    race.eventType = 2;
    race.championshipIndex = 7;
    race.bracketIdCount = 1;
    return race;
}

TEST_F(TrackingEventTest, ACareerSummaryGoesOutWhenItsLastMemberArrives)
{
    CTrackingManager& manager = tracking.manager;
    tracking.services.race = CareerRace(1);
    Profile().settings.CamMode = 7;
    Profile().settings.Units = 2;
    // These four members are set by the test before the race begins. The summary is held back
    // until every name has arrived, so leaving one out would keep it from being sent.
    manager.setRaceSummaryParam("boost_no", 2);
    manager.setRaceSummaryParam("stars_earned", 3);
    manager.setRaceSummaryParam("inst_upd", 119394);
    manager.setRaceSummaryParam("inst_upd_it_name", 0);
    manager.beginRaceSummary(1, 1, 111518);
    // The live summary was given 3 stars above, but the copy kept in the profile must read 0.
    EXPECT_EQ(Profile().missionPlayed["stars_earned"].asInt(), 0) << "the stored copy";
    manager.updateRaceSummary(1, 0, 0);
    EXPECT_TRUE(manager.getRaceSummary().isNull()) << "sent at xp_earned, the last name";
    EXPECT_TRUE(Profile().missionPlayed.isNull()) << "a finished race clears the stored copy";

    const std::vector<SentEvent> sent = Sent();
    ASSERT_EQ(Ids(sent), std::vector<int32_t>{51906});
    const SentEvent& summary = sent[0];
    EXPECT_EQ(summary.values.size(), 28u) << "27 and the level";
    // 59'999 ms is cut to 59 whole seconds.
    EXPECT_EQ(Value(summary, "time_spent").asUInt(), 59u);
    EXPECT_EQ(Value(summary, "set_camera").asInt(), 119379);
    EXPECT_EQ(Value(summary, "set_units").asInt(), 119378);
    EXPECT_EQ(Value(summary, "result").asInt(), 111513);
    EXPECT_EQ(Value(summary, "race_type").asInt(), 113363);
    EXPECT_EQ(Value(summary, "championship").asInt(), 123025);
    EXPECT_EQ(Value(summary, "bracket_type").asInt(), 120260);
    // The fake pays 1000 / place, so first place brings 1000.
    EXPECT_EQ(Value(summary, "coins_earned").asInt(), 1000);
    EXPECT_EQ(Value(summary, "cash_balance").asUInt(), Profile().career.Cash.Get());
}

TEST_F(TrackingEventTest, AChallengeSummaryTakesTheRatingChangeOfItsPlace)
{
    TrackingRaceFacts race;
    race.kind = Kind::Challenge;
    race.place = 3;
    race.rating = 1000;
    // With place 3 the second of the two changes applies: 1000 + (-12) = 988. The check below also
    // demands an unsigned JSON number.
    race.challengeRatingChanges = {30.0f, -12.0f};
    Json::Value summary(Json::objectValue);
    CTrackingManager::fillChallengeRaceSummary(summary, race, 0, 0, 0);
    EXPECT_EQ(summary["rating_points"], Json::Value(Json::UInt(988)));
    EXPECT_EQ(summary["result"].asInt(), 111514);

    // Without a race kind an update must not start a summary of either sort.
    race.kind = Kind::None;
    tracking.services.race = race;
    tracking.manager.updateRaceSummary(0, 0, 0);
    EXPECT_TRUE(tracking.manager.getEventSummary().isNull());
    EXPECT_TRUE(tracking.manager.getRaceSummary().isNull());
}

TEST_F(TrackingEventTest, ARaceCutShortIsReportedOnceAtTheNextRace)
{
    CTrackingManager& manager = tracking.manager;
    tracking.services.race = CareerRace(2);
    manager.setRaceSummaryParam("boost_no", 1);
    manager.beginRaceSummary(0, 1, 111518);
    // The stored copy is part of the profile, so it outlives the restart only if the profile is
    // saved first.
    ASSERT_TRUE(Saves().SaveCurrentProfile(false));
    // tracking belongs to the test object, so the same manager goes on after the restart and the
    // reference to it stays valid.
    Restart();  // the game was killed in the race

    manager.sendStoredRaceSummary();
    // The second call finds the stored copy already cleared, so the single event expected below
    // proves that sending consumes it.
    manager.sendStoredRaceSummary();
    std::vector<SentEvent> sent = Sent();
    std::erase_if(sent, [](const SentEvent& event) { return event.id != 51906; });  // the start's log-in events
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Value(sent[0], "result").asInt(), 111515);
    EXPECT_EQ(Value(sent[0], "place").asInt(), 2);

    // Nothing of the race cut short is sent again with the next one.
    manager.setRaceSummaryParam("stars_earned", 1);
    manager.clearUnfinishedSummaries();
    // The stars_earned set just before is dropped, while boost_no stays for the next race.
    EXPECT_EQ(manager.getRaceSummary().getMemberNames(), std::vector<std::string>{"boost_no"});

    Profile().missionPlayed = Json::Value(Json::objectValue);
    Profile().missionPlayed["place"] = 1;
    manager.sendStoredRaceSummary();
    EXPECT_TRUE(Sent().empty()) << "a copy without a race mode is cleared unsent";
    EXPECT_TRUE(Profile().missionPlayed.isNull());
}

}  // namespace
