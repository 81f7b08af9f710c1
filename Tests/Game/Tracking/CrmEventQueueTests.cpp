/*
 * Drives the CRM event queue in front of the real engine and checks when events, pop-ups and gifts
 * get through. The fixture gives the engine fakes for the game's state and the welcome screen and
 * listens to its trace events. A test then pushes events, changes the fake state, calls flush and
 * looks at what was delivered, shown or paid. The engine and the tracking services are shared by
 * the whole process, so the fixture unhooks itself when it is destroyed. The section test works
 * without the fixture and only counts what a screen change leaves in a queue that was never
 * started.
 */
#include "Game/Profile/ProfileTest.h"
#include "Game/Tracking/TrackingFakes.h"
#include "Online/CCrmEventQueue.h"
#include "nimbar/crm/CrmAction.h"
#include "nimbar/crm/CrmManager.h"
#include "nimbar/crm/WelcomeScreen.h"

namespace
{

// The tests set off these actions by pushing level_up and pause. The gift's limit of one per
// interval is what the restart test relies on.
constexpr const char* kConfiguration = R"({"pointcut_actions": [
    {"id": "gift", "type": "give_object", "frequency": 1.0, "item": "coins", "quantity": 50,
     "limit": [{"max": 1, "interval": 86400}], "pointcuts": [{"name": "level_up"}]},
    {"id": "offer", "type": "popup", "frequency": 1.0, "popup_id": "offer_page", "pointcuts": [{"name": "pause"}]}
]})";

// Only offer_page, the popup_id of the configuration, can be ready. A test clears `ready` to hold
// a due pop-up back.
struct FakeWelcomeScreen : nimbar::IWelcomeScreen
{
    bool isWSReadyForId(const std::string& pageId) override { return ready && pageId == "offer_page"; }
    bool isInWelcomeScreen() override { return false; }
    void showLocalWSWithID(const std::string& pageId) override { shown.push_back(pageId); }
    void downloadWSWithIdArrayString(const std::string&) override {}
    void deleteWSForId(const std::string&) override {}

    bool ready = true;
    std::vector<std::string> shown;
};

/// The queue before the real CRM engine, with the game's facts and the events that reached the engine.
class CrmEventQueueTest : public ProfileTest
{
protected:
    // The tutorial step is set as done because the queue delivers nothing before it; only the test
    // of that wait clears it again.
    CrmEventQueueTest()
    {
        CTrackingManager::SetServices(&services);
        crm.SetWelcomeScreen(&screen);
        crm.RegisterEventListener(nimbar::CrmManager::kTraceEventId, &Heard, this);
        Profile().SetTutorialDone(TutorialStep::FirstUpgradeDone, true);
    }
    ~CrmEventQueueTest() override
    {
        // The engine outlives the fixture, so it has to let go of the listener and the screen
        // before those members are destroyed.
        crm.Shutdown();
        crm.UnregisterListener(this);
        crm.SetWelcomeScreen(nullptr);
        CTrackingManager::SetServices(nullptr);
    }

    static bool Heard(void* user, bool, Json::Value trace)
    {
        // Traces without a location are passed over. A kept one becomes the event's name, a blank
        // and the mission, as in "start_mission 1".
        if (trace.isMember("location"))
            static_cast<CrmEventQueueTest*>(user)->delivered.push_back(trace["location"].asString() + " " +
                                                                       trace["data"]["mission"].asString());
        return true;
    }

    static Json::Value Mission(int id)
    {
        Json::Value parameters(Json::objectValue);
        parameters["mission"] = id;
        return parameters;
    }

    static Json::Value Level(int level)
    {
        Json::Value parameters(Json::objectValue);
        parameters["level"] = level;
        return parameters;
    }

    static Json::Value Configuration()
    {
        Json::Value document;
        EXPECT_TRUE(cvwebtools::json::Parse(kConfiguration, document));
        return document;
    }

    FakeTrackingServices services;
    nimbar::CrmManager& crm = *nimbar::CrmManager::GetInstance();
    FakeWelcomeScreen screen;
    std::vector<std::string> delivered;
};

TEST_F(CrmEventQueueTest, EventsFromBeforeTheStartArriveInOrderOutsideRaces)
{
    CCrmEventQueue queue;
    queue.pushEvent("start_mission", Mission(1));
    queue.pushEvent("abort_mission", Mission(1));
    queue.pushEvent("start_mission", Mission(2));
    // A flush before startCrm must neither deliver the three events nor lose them.
    queue.flush(33);
    EXPECT_TRUE(delivered.empty()) << "the CRM has not been started";

    queue.startCrm(Configuration());
    services.stateId = 40;  // racing
    queue.flush(33);
    EXPECT_TRUE(delivered.empty()) << "the backlog waits for the race to end";
    // Pushed during the race and without a flush, this event overtakes the three that still wait,
    // so "finish_mission 2" is delivered ahead of "start_mission 1".
    queue.pushEvent("finish_mission", [] {
        Json::Value finish = Mission(2);
        finish["success"] = true;
        return finish;
    }());
    EXPECT_EQ(delivered, std::vector<std::string>{"finish_mission 2"}) << "new events go at once";

    services.stateId = 4;
    services.loading = true;
    queue.flush(33);
    EXPECT_EQ(delivered.size(), 1u) << "nor while the loading screen shows";
    services.loading = false;
    // One flush outside races and loading empties the whole backlog in the order of the pushes.
    queue.flush(33);
    EXPECT_EQ(delivered,
              (std::vector<std::string>{"finish_mission 2", "start_mission 1", "abort_mission 1", "start_mission 2"}));
    EXPECT_EQ(queue.getBacklogSize(), 0u);
}

TEST_F(CrmEventQueueTest, WaitsForTheTutorialAndKeepsABoundedBacklog)
{
    Profile().SetTutorialDone(TutorialStep::FirstUpgradeDone, false);
    CCrmEventQueue queue;
    queue.startCrm(Configuration());
    // Three more than fit: missions 0, 1 and 2 are dropped, so the first one delivered later is
    // mission 3.
    for (size_t i = 0; i < CCrmEventQueue::kMaxBacklog + 3; ++i)
        queue.pushEvent("start_mission", Mission(static_cast<int>(i)));
    queue.flush(33);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(queue.getBacklogSize(), CCrmEventQueue::kMaxBacklog);
    EXPECT_EQ(queue.getDroppedEventCount(), 3u);

    Profile().SetTutorialDone(TutorialStep::FirstUpgradeDone, true);
    queue.flush(33);
    // Fatal on a mismatch, because front() on an empty vector is undefined.
    ASSERT_EQ(delivered.size(), CCrmEventQueue::kMaxBacklog);
    EXPECT_EQ(delivered.front(), "start_mission 3") << "the oldest went first";
}

TEST_F(CrmEventQueueTest, APopUpDueInARaceShowsAfterIt)
{
    CCrmEventQueue queue;
    queue.startCrm(Configuration());
    services.stateId = 40;
    services.stateName = "GS_Race";
    queue.pushEvent("pause", Json::Value());
    queue.flush(33);
    EXPECT_TRUE(queue.isPopupPending());
    EXPECT_TRUE(screen.shown.empty());

    services.stateId = 4;
    services.stateName = "GS_MenuMain";
    // Outside the race a page that is not ready must leave the pop-up pending, not use it up.
    screen.ready = false;
    queue.flush(33);
    EXPECT_TRUE(screen.shown.empty()) << "a page that is not ready is tried again";
    screen.ready = true;
    queue.flush(33);
    EXPECT_EQ(screen.shown, std::vector<std::string>{"offer_page"});
    EXPECT_FALSE(queue.isPopupPending());
}

TEST_F(CrmEventQueueTest, AGiftPaysOnceAcrossARestart)
{
    const uint32_t coins = Profile().career.Coins.Get();
    {
        // The scope ends the first queue before the engine is shut down and the profile restarted.
        CCrmEventQueue queue;
        queue.startCrm(Configuration());
        queue.pushEvent("level_up", Level(6));
        queue.flush(33);
        // The second level_up meets the limit of one, so the balance rises by 50 and not by 100.
        queue.pushEvent("level_up", Level(7));
        queue.flush(33);
        EXPECT_EQ(Profile().career.Coins.Get(), coins + 50);
        ASSERT_TRUE(Saves().SaveCurrentProfile(false));
    }
    crm.Shutdown();
    Restart();
    // Without this the queue would hold level_up back, and the last check would pass without the
    // limit being tried.
    Profile().SetTutorialDone(TutorialStep::FirstUpgradeDone, true);
    CCrmEventQueue queue;
    queue.startCrm(Configuration());
    queue.pushEvent("level_up", Level(8));
    queue.flush(33);
    EXPECT_EQ(Profile().career.Coins.Get(), coins + 50) << "the engine kept the gift's impression";
}

TEST_F(CrmEventQueueTest, RefusesGiftsOfNoneOrAbsurdAmounts)
{
    CCrmEventQueue queue;
    const uint32_t coins = Profile().career.Coins.Get();
    for (const char* quantity : {"0", "-5", "1e12", "\"50\"", "5000000"})
    {
        Json::Value gift;
        ASSERT_TRUE(cvwebtools::json::Parse(std::string(R"({"item": "coins", "quantity": )") + quantity + "}", gift));
        // Dispatched straight to the engine, so that no configured trigger or limit comes between
        // the quantity and the check.
        crm.Dispatch(nimbar::kCrmGiveObject, true, gift);
        EXPECT_EQ(Profile().career.Coins.Get(), coins) << quantity;
    }
}

TEST(CrmSections, ScreenChangesNameTheirSection)
{
    struct Case
    {
        int from;
        int to;
        const char* section;
    };
    // Both screens count, not just the target: 58 to 64 queues an event and 57 to 64 does not.
    const Case cases[] = {{19, 19, "inventory"},  {58, 64, "social"},        {57, 64, nullptr},
                          {23, 24, nullptr},      {22, 24, "offline_store"}, {24, 23, nullptr},
                          {4, 58, "multiplayer"}, {4, 56, "social"},         {4, 5, nullptr}};
    for (const Case& c : cases)
    {
        CCrmEventQueue queue;
        queue.onGameStateEvent(c.from, c.to);
        EXPECT_EQ(queue.getBacklogSize(), c.section ? 1u : 0u) << c.from << " to " << c.to;
    }
}

}  // namespace
