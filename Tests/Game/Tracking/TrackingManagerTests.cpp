/*
 * Checks the tracking manager's own rules with small definitions written in the test. One group
 * follows an event from addEvent through the queue to the sink: which values are sent, in what
 * order and type, and when an event is dropped. The other follows a spending, whose members are
 * gathered from the shop, the payment and the screen changes and which is queued only when the set
 * is complete. Events enter the queue at once but reach the sink only on Flush.
 */
#include "Game/Profile/ProfileTest.h"
#include "Game/Tracking/TrackingFakes.h"

namespace
{

using Type = trevik::EventValue::Type;

// No types are given here, so the type sent has to come from the JSON value of each event. The
// spending has an empty parameter list, as its tests look at the pending members and the length of
// the queue, not at sent values.
constexpr const char* kDefinitions = R"({"events": {
    "1000": {"name": "three", "params": [{"p": "a"}, {"p": "b"}, {"p": "c"}]},
    "1001": {"name": "kinds", "params": [{"p": "flag"}, {"p": "list"}, {"p": "real"}, {"p": "text"}]},
    "51908": {"name": "spend", "params": []}
}})";

/// A definition of `count` parameters "p00", "p01"…, and an event that gives each a value.
std::pair<std::string, Json::Value> WideEvent(int count)
{
    std::string params;
    Json::Value event(Json::objectValue);
    for (int i = 0; i < count; ++i)
    {
        // Two digits keep the names in byte order up to 99: with count 36 they run from p00 to
        // p35.
        char name[16];
        std::snprintf(name, sizeof name, "p%02d", i);
        params += std::string(i ? "," : "") + R"({"p":")" + name + R"("})";
        event[name] = i;
    }
    // Only the braces and brackets around the list are added here; the loop has already put a
    // comma before each parameter but the first.
    return {R"({"events":{"2000":{"name":"wide","params":[)" + params + "]}}}", event};
}

class TrackingManagerTest : public ProfileTest
{
protected:
    TrackingManagerTest() { tracking.manager.loadEventDefinitionsFromText(kDefinitions, false); }

    // Takes the event by value because addEvent writes xp_level into the object it is given.
    void Add(int32_t id, Json::Value event) { tracking.manager.addEvent(static_cast<TRACKING_EVENTS>(id), event); }

    RecordingTracking tracking;
};

TEST_F(TrackingManagerTest, SendsTheDefinedParametersInOrderTypedByTheirJson)
{
    Json::Value event(Json::objectValue);
    // The members are set out of order and with one the definition lacks. The values must still
    // come out as a, b, c, and extra must not be sent.
    event["c"] = "abc";
    event["b"] = Json::UInt(7);
    event["a"] = 7;
    event["extra"] = 1;
    tracking.manager.addEvent(static_cast<TRACKING_EVENTS>(1000), event);
    EXPECT_EQ(event["xp_level"], Json::Value(Json::UInt(Profile().career.Lvl.Get()))) << "the caller's object too";
    EXPECT_EQ(tracking.manager.getQueuedEventCount(), 1u);

    std::vector<SentEvent> sent = tracking.Flush();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 1000);
    // xp_level was added to the object but is not in this definition, so there are three values
    // and not four.
    EXPECT_EQ(sent[0].tags, (std::vector<int>{Type::Int32, Type::UInt32, Type::Text}));
    EXPECT_EQ(sent[0].values[2].asString(), "abc");

    Add(1000, [] {
        // b is missing, so sending stops there and c is lost although it has a value. Closing the
        // gap instead would put c in the place of b.
        Json::Value gap(Json::objectValue);
        gap["a"] = 1;
        gap["c"] = "later ones are left out too";
        return gap;
    }());
    Json::Value kinds(Json::objectValue);
    kinds["flag"] = true;
    kinds["list"] = Json::Value(Json::arrayValue);
    kinds["real"] = 7.5;
    kinds["text"] = "t";
    Add(1001, kinds);
    Add(4242, kinds);
    sent = tracking.Flush();
    ASSERT_EQ(sent.size(), 2u) << "an undefined id is consumed without reaching the library";
    EXPECT_EQ(sent[0].tags, std::vector<int>{Type::Int32}) << "a missing parameter ends the values";
    EXPECT_EQ(sent[1].tags, (std::vector<int>{Type::Bool, Type::Double, Type::Text})) << "an array is skipped";
    // list was skipped without leaving a hole, so real, the third parameter, is found at index 1.
    EXPECT_EQ(sent[1].values[1].asDouble(), 7.5);
    EXPECT_EQ(tracking.manager.getQueuedEventCount(), 0u);
}

TEST_F(TrackingManagerTest, SendsNothingWithoutDefinitionsOrWithMoreThan35Values)
{
    // Loading an empty text takes away the definitions that the constructor loaded.
    tracking.manager.loadEventDefinitionsFromText("", false);
    Add(1000, Json::Value(Json::objectValue));
    EXPECT_TRUE(tracking.Flush().empty());
    EXPECT_EQ(tracking.manager.getQueuedEventCount(), 0u) << "the queue empties all the same";

    // The two sides of the limit: 35 values are sent, while with 36 the whole event is dropped and
    // not shortened. The xp_level that addEvent adds is not defined here and does not count.
    for (const int count : {35, 36})
    {
        const auto [definitions, event] = WideEvent(count);
        tracking.manager.loadEventDefinitionsFromText(definitions, false);
        Add(2000, event);
        EXPECT_EQ(tracking.Flush().size(), count == 35 ? 1u : 0u) << count;
    }
}

TEST_F(TrackingManagerTest, EventsAddedDuringASendGoOutAtTheNextFrame)
{
    // Both are shared between the threads, so they are atomic. The other thread touches the
    // manager only through addEvent; the list of sent events is used by this thread alone.
    std::atomic<bool> stop = false;
    std::atomic<int> added = 0;
    std::thread other([&] {
        while (!stop)
        {
            Json::Value event(Json::objectValue);
            event["a"] = 1;
            event["b"] = 2;
            event["c"] = 3;
            tracking.manager.addEvent(static_cast<TRACKING_EVENTS>(1000), event);
            ++added;
        }
    });
    size_t sent = 0;
    for (int frame = 0; frame < 200; ++frame)
        sent += tracking.Flush().size();
    stop = true;
    other.join();
    // Picks up events queued after the last frame. Without it the total could fall short although
    // nothing was lost.
    sent += tracking.Flush().size();
    // Equal totals mean that no event was dropped or sent twice while the queue was being emptied
    // and filled at once.
    EXPECT_EQ(sent, static_cast<size_t>(added.load()));
}

TEST(TrackingLocations, MapScreensToTheirLocations)
{
    // 0 stands for a screen without a location, and the invalid id -1 gives it too. Several
    // screens share one location: 5, 15 and 16 all give 119226.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0},       {3, 0},       {4, 119225},  {5, 119226}, {6, 0},       {15, 119226},
        {16, 119226}, {24, 119229}, {31, 111825}, {43, 0},     {50, 119238}, {53, 111825},
        {56, 124549}, {67, 119239}, {69, 0},      {70, 0},     {-1, 0},
    };
    for (const auto& [menu, location] : cases)
        EXPECT_EQ(CTrackingManager::getLocationIdForMenu(menu), location) << menu;
}

/// The members of a spending that the shop screen writes.
Json::Value ShopItem(int32_t item)
{
    // Ten of the fifteen members. The redirection has to come from a screen change and the others
    // from the coins or cash call.
    Json::Value members(Json::objectValue);
    members["car_name"] = 0;
    members["car_power"] = 0;
    members["item_categ"] = 108667;
    members["item_name"] = item;
    members["item_number"] = 1;
    members["price_discount"] = 0;
    members["purchase_location"] = 119233;
    members["spend_action"] = 111547;
    members["oor_cash"] = 0;
    members["oor_currency"] = 0;
    return members;
}

TEST_F(TrackingManagerTest, ScreenChangesGiveTheSpendingItsRedirection)
{
    CTrackingManager& manager = tracking.manager;
    manager.onMenuChanged(4, 5);
    // The redirection is the location of the screen being left: 4 maps to 119225, while 5 would
    // give 119226.
    EXPECT_EQ(manager.getPendingSpend()["redirection"].asInt(), 119225);
    manager.onMenuChanged(6, 15);
    EXPECT_EQ(manager.getPendingSpend()["redirection"].asInt(), 0) << "a screen without a location writes 0";
    // Puts 119225 back in place of the 0, so that the next change, between two screens of location
    // 119226, can be seen to leave it alone.
    manager.onMenuChanged(4, 5);
    manager.onMenuChanged(15, 16);
    EXPECT_EQ(manager.getPendingSpend()["redirection"].asInt(), 119225) << "same location: nothing written";

    // Replaces the location of the left screen for one change: leaving 4 gives 111828 and not
    // 119225. The change after that goes by the screen again.
    manager.setNextRedirection(111828);
    manager.onMenuChanged(4, 19);
    EXPECT_EQ(manager.getPendingSpend()["redirection"].asInt(), 111828);
    manager.onMenuChanged(19, 4);
    EXPECT_EQ(manager.getPendingSpend()["redirection"].asInt(), 119233) << "the override is used once";

    manager.setLocation(119236, 111828);
    EXPECT_EQ(manager.getPendingSpend()["redirection"].asInt(), 119236);
    manager.setLocation(-1, 111828);
    manager.setLocation(111828, 111828);
    EXPECT_EQ(manager.getPendingSpend()["redirection"].asInt(), 119236) << "-1 and the other location are no place";

    // An empty list of names to keep clears every pending member.
    manager.keepPendingParams({});
    EXPECT_TRUE(manager.getPendingSpend().empty());
    Json::Value nulls(Json::objectValue);
    nulls["oor_cash"] = Json::Value();
    manager.setPendingParams(nulls);
    EXPECT_FALSE(manager.hasPendingParam("oor_cash")) << "a null member holds no value";
}

TEST_F(TrackingManagerTest, ASpendingIsSentOnceAllFifteenMembersAreThere)
{
    CTrackingManager& manager = tracking.manager;
    manager.setPendingParams(ShopItem(5));
    Profile().stats.TrCoinsS = 40;
    manager.setCoinsSpendParams(40);
    EXPECT_EQ(manager.getQueuedEventCount(), 0u) << "held back until a screen change gives the redirection";
    // Leaving 19 supplies 119233 as the redirection, the last member wanting, and the event is
    // queued within this call.
    manager.onMenuChanged(19, 23);
    ASSERT_EQ(manager.getQueuedEventCount(), 1u);
    const Json::Value& kept = manager.getPendingSpend();
    // Sending removes the members of the item and the payment and leaves the three that a next
    // purchase can use again.
    EXPECT_EQ(kept.getMemberNames(), (std::vector<std::string>{"oor_cash", "oor_currency", "redirection"}));
    EXPECT_EQ(kept["redirection"].asInt(), 119233);

    // A second spending on the same screen reuses the kept members.
    manager.keepPendingParams({"redirection", "oor_cash", "oor_currency"});
    manager.setPendingParams(ShopItem(6));
    // No screen change is needed this time: the redirection was kept, so the payment completes the
    // set and the second event is queued.
    manager.setCashSpendParams(3);
    EXPECT_EQ(manager.getQueuedEventCount(), 2u);
}

}  // namespace
