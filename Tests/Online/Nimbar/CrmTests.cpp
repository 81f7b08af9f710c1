/*
 * Checks how configured actions are parsed, matched against events, limited and executed, first on
 * single CrmAction objects and then through the CrmManager singleton. JSON text goes through Parse
 * into an action or into Initialize; an event given to OnEvent makes actions pending, and
 * ExecutePendingActions runs them and reaches the registered listeners. Random draws and time come
 * from the fixture, so the expected results are exact. The manager outlives each test, so the
 * fixture's teardown must detach everything that a test attached to it.
 */
#include "NimbarTestHome.h"

#include "nimbar/crm/CrmAction.h"
#include "nimbar/crm/CrmManager.h"
#include "nimbar/crm/WelcomeScreen.h"

#include "cvwebtools/Json.h"

#include "host/Clock.h"
#include "host/RunLoop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace
{

using nimbar::CrmAction;
using nimbar::CrmManager;

// A text that does not parse is reported with its content, but the test goes on with whatever
// value was left. Damaged documents used here must therefore still be valid JSON.
Json::Value Parse(const std::string& text)
{
    Json::Value value;
    EXPECT_TRUE(cvwebtools::json::Parse(text, value)) << text;
    return value;
}

// SetDraw takes a plain function, which cannot carry state, so the value to draw reaches FixedDraw
// through this global.
double g_drawValue = 0.0;
double FixedDraw()
{
    return g_drawValue;
}

/// Draws what the test says, on a calendar that the test moves.
class CrmTest : public testing::Test
{
protected:
    // The draw goes back to 0.0 before each test because the global keeps what an earlier test
    // stored. With 0.0, an action of frequency 1.0 passes its draw, so its pointcuts and limits
    // decide.
    void SetUp() override
    {
        g_drawValue = 0.0;
        CrmAction::SetDraw(&FixedDraw);
    }
    // Takes FixedDraw out again, so that the replacement does not last beyond the test that asked
    // for it.
    void TearDown() override { CrmAction::SetDraw(nullptr); }

    // Stands still until a test advances it, which lets interval limits be tested to the
    // millisecond without waiting.
    host::ManualClock m_clock;
};

TEST_F(CrmTest, ActionsAcceptOnlyWellTypedEntries)
{
    struct Case
    {
        const char* entry;
        // The value that CrmAction::Parse returns: 0 when the entry is accepted, 3 when it is
        // refused.
        int32_t result;
    };
    // Types are strict: frequency 1.0 is accepted but the integer 1 is refused, and a limit needs
    // both "max" and "interval". The fields required depend on the type, so a popup without
    // popup_id fails, while an unknown type has no extra fields to miss and is accepted.
    const Case cases[] = {
        {R"({"id": "a", "type": "launch_store", "frequency": 1.0})", 0},
        {R"({"id": "a", "type": "launch_store", "frequency": 1})", 3},
        {R"({"id": "a", "type": "popup", "frequency": 0.5})", 3},
        {R"({"id": "a", "type": "popup", "frequency": 0.5, "popup_id": "p"})", 0},
        {R"({"id": "a", "type": "give_object", "frequency": 0.5, "item": "coins"})", 3},
        {R"({"id": "a", "type": "give_object", "frequency": 0.5, "item": "coins", "quantity": 5})", 0},
        {R"({"id": "a", "type": "launch_url", "frequency": 0.5, "url": 7})", 3},
        {R"({"id": "a", "type": "something else", "frequency": 0.5})", 0},
        {R"({"id": 3, "type": "log_event", "frequency": 0.5})", 3},
        {R"({"id": "a", "type": "log_event", "frequency": 0.5, "limit": [{"max": 1}]})", 3},
        {R"({"id": "a", "type": "log_event", "frequency": 0.5, "limit": [5]})", 3},
        {R"({"id": "a", "type": "log_event", "frequency": 0.5, "limit": [{"max": 1, "interval": 60}]})", 0},
        {R"({"id": "a", "type": "ad_3rd_party", "frequency": 0.5, "tags": "x"})", 3},
    };
    for (const Case& c : cases)
    {
        CrmAction action;
        EXPECT_EQ(action.Parse(Parse(c.entry)), c.result) << c.entry;
    }

    // A tag array is turned into one string joined with '-'. The ad_non_game_popups type also gets
    // the prefix "tags_", and that result serves as a page id in the popup cache test below.
    CrmAction ad;
    ASSERT_EQ(ad.Parse(Parse(R"({"id": "n", "type": "ad_non_game_popups", "frequency": 0.5, "tags": ["a", "b"]})")), 0);
    EXPECT_EQ(ad.GetData()["tags"].asString(), "tags_a-b");
    // Tags need not be strings: the boolean true is written out as text, which gives "a-true".
    CrmAction third;
    ASSERT_EQ(third.Parse(Parse(R"({"id": "t", "type": "ad_3rd_party", "frequency": 0.5, "tags": ["a", true]})")), 0);
    EXPECT_EQ(third.GetData()["tags"].asString(), "a-true");
}

TEST_F(CrmTest, ConditionsCompareByTheMembersType)
{
    // The members cover the kinds that a condition can meet: integer, text holding a digit, text
    // with a space, boolean and real number.
    const Json::Value data = Parse(R"({"level": 6, "text": "6", "section": "the shop", "first_time": true,
                                       "one": 1, "real": 6.5})");
    struct Case
    {
        const char* condition;
        bool holds;
    };
    // The member's type chooses the comparison. The text "6" equals 6 as text but has no order, so
    // "text > 5" fails; the integer 1 does not equal true, and a real number does not compare at
    // all. The right side runs to the end of the string, so "the shop" matches and "the" does not.
    // An unknown operator, a missing operand or a missing member makes the condition false.
    const Case cases[] = {
        {"level > 5", true},
        {"level > 6", false},
        {"level < 7", true},
        {"level == 6", true},
        {"level != 6", false},
        {"text > 5", false},
        {"text == 6", true},
        {"section == the shop", true},
        {"section == the", false},
        {"first_time == true", true},
        {"first_time != true", false},
        {"one == true", false},
        {"one == 0", false},
        {"level > 1234567890", true},
        {"real > 5", false},
        {"missing == 1", false},
        {"level >= 5", false},
        {"level >", false},
        {"level", false},
        {"  level > 5", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nimbar::CrmConditionHolds(c.condition, data), c.holds) << c.condition;
}

TEST_F(CrmTest, PointcutEntriesDecideInTheirOrder)
{
    // Builds an action of frequency 1.0 around the given pointcuts. With the draw at 0.0 and no
    // limit, whether Trigger returns 0 for "level_up" depends on the pointcuts alone.
    const auto triggers = [](const char* pointcuts, const char* data) {
        CrmAction action;
        const std::string entry =
            std::string(R"({"id": "a", "type": "log_event", "frequency": 1.0, "pointcuts": )") + pointcuts + "}";
        EXPECT_EQ(action.Parse(Parse(entry)), 0);
        return action.Trigger("level_up", Parse(data)) == 0;
    };
    EXPECT_TRUE(triggers(R"([{"name": "level_up", "conditions": []}])", "{}"));
    EXPECT_FALSE(triggers(R"([{"name": "launch"}])", "{}"));
    // Two entries share the event's name and the later one decides. At level 3 the first entry
    // would pass, but "level > 9" in the second fails, so the action does not fire.
    EXPECT_FALSE(
        triggers(R"([{"name": "level_up"}, {"name": "level_up", "conditions": ["level > 9"]}])", R"({"level": 3})"));
    // The same two entries in reverse order: the failing one comes first and the unconditional one
    // last, so the action fires.
    EXPECT_TRUE(
        triggers(R"([{"name": "level_up", "conditions": ["level > 9"]}, {"name": "level_up"}])", R"({"level": 3})"));
    // A condition that is not a string counts as failed. The first one holds, since 3 > 1, but the
    // 5 beside it still stops the action.
    EXPECT_FALSE(triggers(R"([{"name": "level_up", "conditions": ["level > 1", 5]}])", R"({"level": 3})"));
    // An empty list matches no event, so such an action does not fire.
    EXPECT_FALSE(triggers("[]", "{}"));
}

TEST_F(CrmTest, FrequencyZeroNeverFiresAndOneAlwaysDoes)
{
    // A printf format: %s takes the frequency as text, so that "0.0" and "1.0" reach the parser as
    // real numbers. Written as integers they would be refused.
    const char* entry = R"({"id": "a", "type": "log_event", "frequency": %s,
                            "pointcuts": [{"name": "pause"}]})";
    for (const char* frequency : {"0.0", "1.0", "0.5"})
    {
        char text[256];
        std::snprintf(text, sizeof(text), entry, frequency);
        CrmAction action;
        ASSERT_EQ(action.Parse(Parse(text)), 0);
        int fired = 0;
        for (int draw = 0; draw < 100; ++draw)
        {
            // The comparison is strict. For frequency 0.5 the draws 0.00 to 0.49 fire and 0.50
            // does not, which makes 50 of 100; for 1.0 even 0.99 is below, and for 0.0 not even
            // the draw 0.00 fires.
            g_drawValue = draw / 100.0;
            fired += action.Trigger("pause", Json::Value()) == 0 ? 1 : 0;
        }
        // The draws 0.00 to 0.99 each once: a frequency f fires for those below it.
        EXPECT_EQ(fired, static_cast<int>(std::stod(frequency) * 100)) << frequency;
    }
}

TEST_F(CrmTest, LimitsCountImpressionsOverTheirIntervals)
{
    // Both limits must allow an impression: at most one in 60 seconds and at most three in 86400
    // seconds.
    CrmAction action;
    ASSERT_EQ(action.Parse(Parse(R"({"id": "a", "type": "launch_store", "frequency": 1.0,
                                    "limit": [{"max": 1, "interval": 60}, {"max": 3, "interval": 86400}],
                                    "pointcuts": [{"name": "pause"}]})")),
              0);
    // Trigger decides and Execute carries the action out. A refused trigger returns early without
    // executing, so it adds no impression to the history.
    const auto fire = [&action] {
        if (action.Trigger("pause", Json::Value()) != 0)
            return false;
        action.Execute();
        return true;
    };
    EXPECT_TRUE(fire());
    EXPECT_FALSE(fire());  // once a minute
    // Exactly 60 seconds after the first impression the minute limit allows another, so an
    // impression as old as the interval no longer counts.
    m_clock.AdvanceMilliseconds(60'000);
    EXPECT_TRUE(fire());
    m_clock.AdvanceMilliseconds(60'000);
    EXPECT_TRUE(fire());
    // Impressions now stand at 0, 60 and 120 seconds. At 180 seconds the minute limit would allow
    // a fourth, but the daily one already has its three.
    m_clock.AdvanceMilliseconds(60'000);
    EXPECT_FALSE(fire());  // three a day
    EXPECT_EQ(action.GetImpressions().size(), 3u);
    // The time is now 86580 seconds, and the newest impression, at 120, is older than a day. All
    // three are dropped from the history and the new one is left alone in it.
    m_clock.AdvanceMilliseconds(86'400'000);
    EXPECT_TRUE(fire());
    EXPECT_EQ(action.GetImpressions().size(), 1u);

    // A maximum of 0 forbids even the first impression. Trigger answers 4 here, although the
    // pointcut matches and the draw passes.
    CrmAction none;
    ASSERT_EQ(none.Parse(Parse(R"({"id": "z", "type": "launch_store", "frequency": 1.0,
                                  "limit": [{"max": 0, "interval": 1}], "pointcuts": [{"name": "pause"}]})")),
              0);
    EXPECT_EQ(none.Trigger("pause", Json::Value()), 4);
}

struct Heard
{
    // Pairs of listener id and payload in the order of delivery. The address of the Heard object
    // is also the key under which the fixture unregisters its listeners.
    std::vector<std::pair<int, Json::Value>> events;
};

/// Records the id by listening per id.
template <int Id>
bool HearId(void* user, bool, Json::Value payload)
{
    // The callback's arguments do not include the id, so it comes from the template argument:
    // HearId<9> and HearId<12> are separate functions that write into the same list.
    static_cast<Heard*>(user)->events.emplace_back(Id, std::move(payload));
    return true;
}

// Registers one instantiation per id, since a template argument must be a constant and cannot come
// from a loop variable. An id left out here would go unheard, and the tests could not see its
// events.
void ListenToIds(CrmManager& manager, Heard& heard)
{
    manager.RegisterEventListener(5, &HearId<5>, &heard);
    manager.RegisterEventListener(6, &HearId<6>, &heard);
    manager.RegisterEventListener(7, &HearId<7>, &heard);
    manager.RegisterEventListener(8, &HearId<8>, &heard);
    manager.RegisterEventListener(9, &HearId<9>, &heard);
    manager.RegisterEventListener(10, &HearId<10>, &heard);
    manager.RegisterEventListener(11, &HearId<11>, &heard);
    manager.RegisterEventListener(12, &HearId<12>, &heard);
}

// Drops the events of id 5 and keeps the others in order, so that a test can compare the whole
// sequence without counting traces.
std::vector<int> IdsWithoutTraces(const Heard& heard)
{
    std::vector<int> ids;
    for (const auto& [id, payload] : heard.events)
    {
        if (id != 5)
            ids.push_back(id);
    }
    return ids;
}

// Stands in for the screen that shows popup pages. It answers from ready and showing, which a test
// sets, and writes down each request instead of carrying it out.
class FakeWelcomeScreen : public nimbar::IWelcomeScreen
{
public:
    bool isWSReadyForId(const std::string& pageId) override { return ready.count(pageId) != 0; }
    bool isInWelcomeScreen() override { return showing; }
    void showLocalWSWithID(const std::string& pageId) override { shown.push_back(pageId); }
    void downloadWSWithIdArrayString(const std::string& pageIds) override { downloads.push_back(pageIds); }
    void deleteWSForId(const std::string& pageId) override { deleted.push_back(pageId); }

    // The page ids reported as present. A test that cares about downloads must fill this before
    // Initialize.
    std::set<std::string> ready;
    bool showing = false;
    std::vector<std::string> shown;
    std::vector<std::string> downloads;
    std::vector<std::string> deleted;
};

// Shared by most manager tests, with frequency 1.0 throughout so that draws play no part. The
// number among the tags and the popup id "../../x" are deliberate bad values. The "welcome" and
// "ads" actions share a pointcut, but only "welcome" has a condition on the section.
constexpr const char* kConfiguration = R"({
    "tags": ["spring", 5, "sale"],
    "pointcut_actions": [
        {"id": "reward", "type": "give_object", "frequency": 1.0, "item": "coins", "quantity": 50,
         "limit": [{"max": 1, "interval": 86400}],
         "pointcuts": [{"name": "level_up", "conditions": ["level > 5"]}]},
        {"id": "welcome", "type": "popup", "frequency": 1.0, "popup_id": "welcome_page",
         "pointcuts": [{"name": "enter_section", "conditions": ["section == shop"]}]},
        {"id": "ads", "type": "ad_non_game_popups", "frequency": 1.0, "tags": ["a", "b"],
         "pointcuts": [{"name": "enter_section"}]},
        {"id": "escape", "type": "popup", "frequency": 1.0, "popup_id": "../../x",
         "pointcuts": [{"name": "pause"}]}
    ]
})";

class CrmManagerTest : public CrmTest
{
protected:
    void SetUp() override
    {
        // The base comes first, so the fixed draw is in place before the manager is used.
        CrmTest::SetUp();
        m_manager.SetWelcomeScreen(&m_screen);
        ListenToIds(m_manager, m_heard);
    }
    void TearDown() override
    {
        // The screen and the listener list are members of this fixture, while the manager lives
        // on. It is shut down first, then loses its pointers to both before they are destroyed;
        // leaving one registered would let the next test reach a dead object.
        m_manager.Shutdown();
        m_manager.UnregisterListener(&m_heard);
        m_manager.SetWelcomeScreen(nullptr);
        host::RunLoop::Main().Reset();
        CrmTest::TearDown();
    }

    // Declared before m_manager, since members are initialised in order: the test's home exists by
    // the time the manager is fetched.
    test::NimbarTestHome m_home;
    CrmManager& m_manager = *CrmManager::GetInstance();
    FakeWelcomeScreen m_screen;
    Heard m_heard;
};

TEST_F(CrmManagerTest, FiresActionsByPointcutAndKeepsTheirImpressionsAcrossARestart)
{
    ASSERT_EQ(m_manager.Initialize(Parse(kConfiguration)), 0);
    // The number 5 among the tags is skipped and the two strings are joined with a comma and a
    // space.
    EXPECT_EQ(m_manager.GetCampaignList(), "spring, sale");
    // Level 4 fails "level > 5". The event itself is valid, so OnEvent still returns 0, and no
    // reward follows.
    EXPECT_EQ(m_manager.OnEvent("level_up", Parse(R"({"level": 4})")), 0);
    m_manager.ExecutePendingActions();
    EXPECT_EQ(IdsWithoutTraces(m_heard), std::vector<int>{12});  // only the campaign list

    m_heard.events.clear();
    EXPECT_EQ(m_manager.OnEvent("level_up", Parse(R"({"level": 6})")), 0);
    EXPECT_EQ(IdsWithoutTraces(m_heard), std::vector<int>{});  // nothing before the frame's execution
    m_manager.ExecutePendingActions();
    ASSERT_EQ(IdsWithoutTraces(m_heard), (std::vector<int>{9, 12}));
    // events.back() looks at the unfiltered list, so this has to be the very last event delivered.
    // The reference points into the vector and must not be used after the clear below.
    const Json::Value& reward = m_heard.events.back().second;
    EXPECT_EQ(reward["type"].asInt(), 51855);
    EXPECT_EQ(reward["data"]["reward_name"].asString(), "coins");
    EXPECT_EQ(reward["data"]["reward_amount"].asUInt(), 50u);
    EXPECT_EQ(reward["data"]["pointcut_id"].asString(), "level_up");

    // Once a day, also after the game was killed without a shutdown.
    m_heard.events.clear();
    m_manager.OnEvent("level_up", Parse(R"({"level": 7})"));
    m_manager.ExecutePendingActions();
    EXPECT_TRUE(IdsWithoutTraces(m_heard).empty());
    // Initialises again with no Shutdown in between, so the impression from level 6 has to be
    // stored already by then. If it were saved only at shutdown, the reward would be given twice
    // in a day.
    ASSERT_EQ(m_manager.Initialize(Parse(kConfiguration)), 0);
    m_heard.events.clear();
    m_manager.OnEvent("level_up", Parse(R"({"level": 7})"));
    m_manager.ExecutePendingActions();
    EXPECT_TRUE(IdsWithoutTraces(m_heard).empty());
    // All four configured actions count, also the one with the unusable popup id, and the second
    // Initialize replaces the earlier set instead of adding to it.
    EXPECT_EQ(m_manager.GetActionCount(), 4u);

    m_clock.AdvanceMilliseconds(86'400'000);
    m_manager.OnEvent("level_up", Parse(R"({"level": 7})"));
    m_manager.ExecutePendingActions();
    EXPECT_EQ(IdsWithoutTraces(m_heard), (std::vector<int>{9, 12}));
}

TEST_F(CrmManagerTest, RelaysALoggedEventWithItsOwnPayload)
{
    ASSERT_EQ(m_manager.Initialize(Parse(R"({"pointcut_actions": [{"id": "log", "type": "log_event",
        "frequency": 1.0, "pointcuts": [{"name": "pause"}]}]})")),
              0);
    m_heard.events.clear();
    m_manager.OnEvent("pause", Json::Value());
    m_manager.ExecutePendingActions();
    ASSERT_EQ(IdsWithoutTraces(m_heard), std::vector<int>{12});
    // A logged event arrives flat, with its fields at the top level. The reward in the test above
    // wraps them in "type" and "data" instead.
    const Json::Value& payload = m_heard.events.back().second;
    EXPECT_EQ(payload["crm_action_type"].asInt(), 12);
    EXPECT_EQ(payload["pointcut_id"].asString(), "pause");
    EXPECT_FALSE(payload.isMember("type"));
}

TEST_F(CrmManagerTest, TakesDamagedDocumentsAndFilesWithoutTrustingThem)
{
    // Valid JSON of the wrong shape at different depths: the document, the action list, single
    // actions, limits, pointcuts and conditions.
    const char* documents[] = {
        "[]",
        "5",
        R"({"pointcut_actions": 5})",
        R"({"tags": "x", "pointcut_actions": [5, "x", true]})",
        R"({"pointcut_actions": [{"id": "a", "type": "log_event", "frequency": 1.0, "limit": "x",
            "pointcuts": [5, {"name": 3}, {"name": "pause", "conditions": "x"}, {"name": "pause",
            "conditions": [{}, "a == b"]}]}]})",
    };
    for (const char* text : documents)
    {
        const int32_t initialised = m_manager.Initialize(Parse(text));
        // Whether a document is accepted or refused is left open within these three codes. What
        // counts is that an event, an execution and a shutdown afterwards also get through.
        EXPECT_TRUE(initialised == 0 || initialised == 3 || initialised == 16) << text;
        m_manager.OnEvent("pause", Parse(R"({"a": [1]})"));
        m_manager.ExecutePendingActions();
        m_manager.Shutdown();
    }

    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Initialize reads it. The text, the object, the huge number and the negative one must
    // not count as impressions: the reward allows one a day, and the level 9 event below has to
    // earn it.
    std::ofstream(host::GetDirectory(host::Directory::Documents) + "/" + CrmManager::kActionDataFile)
        << R"({"data": [{"id": "reward", "impressions": ["x", {}, 1e300, -5]}, 7, {"id": 3}], "tags": 9})";
    ASSERT_EQ(m_manager.Initialize(Parse(kConfiguration)), 0);
    m_heard.events.clear();
    m_manager.OnEvent("level_up", Parse(R"({"level": 9})"));
    m_manager.ExecutePendingActions();
    EXPECT_EQ(IdsWithoutTraces(m_heard), (std::vector<int>{9, 12}));

    // A saved file that is not JSON at all does not stop initialisation either.
    std::ofstream(host::GetDirectory(host::Directory::Documents) + "/" + CrmManager::kActionDataFile) << "{ not json";
    EXPECT_EQ(m_manager.Initialize(Parse(kConfiguration)), 0);
}

TEST_F(CrmManagerTest, ChecksEventsAgainstThePointcutDefinitions)
{
    ASSERT_EQ(m_manager.Initialize(Parse(kConfiguration)), 0);
    // Code 7 means that the event's data does not fit its pointcut: the level is missing here, and
    // the section in the next line is a number. An unknown pointcut name gives 6, and "pause"
    // needs no data.
    EXPECT_EQ(m_manager.OnEvent("level_up", Parse("{}")), 7);
    EXPECT_EQ(m_manager.OnEvent("enter_section", Parse(R"({"section": 3})")), 7);
    EXPECT_EQ(m_manager.OnEvent("levle_up", Parse(R"({"level": 3})")), 6);
    EXPECT_EQ(m_manager.OnEvent("pause", Json::Value()), 0);
    // A document without "pointcut_actions" gives 16, while a list with a malformed action gives
    // 3. After the failure the manager is uninitialised and holds no actions, although it was
    // initialised before.
    EXPECT_EQ(m_manager.Initialize(Parse(R"({"tags": []})")), 16);
    EXPECT_EQ(m_manager.Initialize(Parse(R"({"pointcut_actions": [{"id": "x", "type": "popup",
                                              "frequency": 1}]})")),
              3);
    EXPECT_FALSE(m_manager.IsInitialized());
    EXPECT_EQ(m_manager.GetActionCount(), 0u);
}

TEST_F(CrmManagerTest, APopupKeepsTheAdvertisingActionsFromTheSameEvent)
{
    ASSERT_EQ(m_manager.Initialize(Parse(kConfiguration)), 0);
    m_heard.events.clear();
    // The section "shop" matches both "welcome" and "ads", yet just the popup's event 6 is heard.
    // For "garage" the condition fails and the advertising action comes through as 7.
    m_manager.OnEvent("enter_section", Parse(R"({"section": "shop"})"));
    m_manager.ExecutePendingActions();
    EXPECT_EQ(IdsWithoutTraces(m_heard), std::vector<int>{6});
    m_heard.events.clear();
    m_manager.OnEvent("enter_section", Parse(R"({"section": "garage"})"));
    m_manager.ExecutePendingActions();
    EXPECT_EQ(IdsWithoutTraces(m_heard), std::vector<int>{7});
}

TEST_F(CrmManagerTest, KeepsThePopupCacheToPlainPageIds)
{
    {
        // The inner block closes the stream, so the list is on disk before Initialize reads it.
        std::ofstream previous(host::GetDirectory(host::Directory::Documents) + "/" + CrmManager::kPopupFile);
        previous << "old_page\nwelcome_page\n../../../etc/passwd\n";
    }
    m_screen.ready = {"welcome_page"};
    ASSERT_EQ(m_manager.Initialize(Parse(kConfiguration)), 0);
    // The advertising tags count as a page of their own, while "../../x" is left out because it is
    // not a plain page id.
    EXPECT_EQ(m_manager.GetRequiredPopupIds(), (std::vector<std::string>{"welcome_page", "tags_a-b"}));
    // Of the earlier list, welcome_page is still required and old_page is not. The path in the
    // third line is dropped without being passed to the screen for deletion.
    EXPECT_EQ(m_screen.deleted, std::vector<std::string>{"old_page"});
    // The main run loop is pumped before the downloads are read. Just the missing page is asked
    // for, since welcome_page is ready.
    host::RunLoop::Main().PumpEvents();
    EXPECT_EQ(m_screen.downloads, std::vector<std::string>{"tags_a-b"});

    std::ifstream kept(host::GetDirectory(host::Directory::Documents) + "/" + CrmManager::kPopupFile);
    std::stringstream text;
    text << kept.rdbuf();
    // The file now holds the required ids, one per line, for the next start to compare with.
    EXPECT_EQ(text.str(), "welcome_page\ntags_a-b\n");

    // The page id is checked again when a popup is shown, so a payload cannot bring in a path that
    // the configuration check would have dropped. The screen is not asked to show anything.
    EXPECT_EQ(m_manager.ShowPopup(Parse(R"({"popup_id": "../../x", "pointcut_id": "pause"})")), 3);
    EXPECT_FALSE(m_manager.IsPopupReady(Parse(R"({"popup_id": "../../x"})")));
    EXPECT_TRUE(m_screen.shown.empty());
}

TEST_F(CrmManagerTest, ReportsAShownPopupAndItsClicks)
{
    m_screen.ready = {"welcome_page"};
    ASSERT_EQ(m_manager.Initialize(Parse(kConfiguration)), 0);
    m_heard.events.clear();
    const Json::Value payload = Parse(R"({"popup_id": "welcome_page", "pointcut_id": "enter_section"})");
    // Code 5 covers both refusals: a popup is already showing, or the page is not ready. Neither
    // produces an event.
    m_screen.showing = true;
    EXPECT_EQ(m_manager.ShowPopup(payload), 5);
    m_screen.showing = false;
    EXPECT_EQ(m_manager.ShowPopup(Parse(R"({"popup_id": "other"})")), 5);
    EXPECT_TRUE(m_heard.events.empty());

    EXPECT_EQ(m_manager.ShowPopup(payload), 0);
    EXPECT_EQ(m_screen.shown, std::vector<std::string>{"welcome_page"});
    // Clicks carry no page id, so the manager has to remember the popup it showed last. The second
    // "quit" adds nothing: three events remain, for the showing, the link and the first quit.
    m_manager.OnPopupEvent("goto:store");
    m_manager.OnPopupEvent("quit");
    m_manager.OnPopupEvent("quit");
    ASSERT_EQ(m_heard.events.size(), 3u);
    EXPECT_EQ(m_heard.events[0].second["type"].asInt(), 51853);
    EXPECT_EQ(m_heard.events[1].second["data"]["click_type"].asInt(), 52453);
    EXPECT_EQ(m_heard.events[2].second["data"]["click_type"].asInt(), 52455);
    EXPECT_EQ(m_heard.events[2].second["data"]["popup_id"].asString(), "welcome_page");
}

}  // namespace
