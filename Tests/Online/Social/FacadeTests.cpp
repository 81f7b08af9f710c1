/*
 * Tests the facade's request queue: that requests end once, in the right order, and get their own
 * answers. Most tests replace the test network by a scripted one through `MakeScripted`, push
 * scripts that say how coming requests end, queue requests and update until they are reported. A
 * reported request stays at the front until it is removed, and then the next one can start. A
 * manual clock drives the time limit where a test needs it. The facade is reached through a single
 * instance, so making a new one replaces the one that earlier references point to.
 */
#include "Online/Social/ScriptedSNSWrapper.h"
#include "Online/Social/SocialFixture.h"

#include "host/Clock.h"
#include "host/Reachability.h"

#include <chrono>
#include <functional>
#include <random>

using sociallib::ClientSNSInterface;
using sociallib::SNSRequestState;
using test::Reported;
using test::Script;
using test::ScriptedSNSWrapper;

namespace
{

constexpr int kTest = sociallib::CLIENT_SNS_TEST;
constexpr int kFacebook = sociallib::CLIENT_SNS_FACEBOOK;

/// Every request method of the facade, with the request type it queues.
struct RequestMethod
{
    const char* name;
    int type;
    std::function<void(ClientSNSInterface&)> call;
};

// Every call goes to the test network, so it reaches the scripted wrapper. The numbers are written
// out, so a changed request type shows up as a failure. A new request method of the facade is
// covered by the tests once it has a row here.
const std::vector<RequestMethod>& RequestMethods()
{
    static const std::vector<RequestMethod> methods = {
        {"getUid", 2, [](ClientSNSInterface& f) { f.getUid(kTest); }},
        {"getFriends", 3, [](ClientSNSInterface& f) { f.getFriends(kTest, 2, {"a"}); }},
        {"requestPermissions", 20, [](ClientSNSInterface& f) { f.requestPermissions(kTest, "email", 1); }},
        {"getUserData", 7,
         [](ClientSNSInterface& f) {
             f.getUserData(kTest, {"a", "b"}, false);
         }},
        {"getName", 9, [](ClientSNSInterface& f) { f.getName(kTest); }},
        {"getAvatar", 10, [](ClientSNSInterface& f) { f.getAvatar(kTest, sociallib::SNS_AVATAR_LARGE); }},
        {"getUserAvatar", 11, [](ClientSNSInterface& f) { f.getUserAvatar(kTest, "a"); }},
        {"postMessageToWallWithoutDialog", 23,
         [](ClientSNSInterface& f) { f.postMessageToWallWithoutDialog(kTest, "m", "l", "n", "p", "d", "a", "c"); }},
        {"postPhotoToWall", 24, [](ClientSNSInterface& f) { f.postPhotoToWall(kTest, "\x89PNG", "m"); }},
        {"postOpenGraphAction", 27, [](ClientSNSInterface& f) { f.postOpenGraphAction(kTest, "ns", "a", "v", "k"); }},
        {"sendGameRequestToFriends", 44,
         [](ClientSNSInterface& f) { f.sendGameRequestToFriends(kTest, {"a"}, "m", "t"); }},
        {"login", 17, [](ClientSNSInterface& f) { f.login(kTest); }},
        {"logout", 18, [](ClientSNSInterface& f) { f.logout(kTest); }},
        {"unlockAchievement", 32, [](ClientSNSInterface& f) { f.unlockAchievement(kTest, "first"); }},
        {"postLeaderboardScore", 36, [](ClientSNSInterface& f) { f.postLeaderboardScore(kTest, "c", 5, true, 1); }},
        {"updateScore", 42, [](ClientSNSInterface& f) { f.updateScore(kTest, 5); }},
        {"showAchievements", 47, [](ClientSNSInterface& f) { f.showAchievements(kTest); }},
        {"resetAchievements", 51, [](ClientSNSInterface& f) { f.resetAchievements(kTest); }},
    };
    return methods;
}

// One way for a network to end a request, with what the game should then see. Status 2 stands for
// done and 4 for failed.
struct ScriptCase
{
    const char* name;
    Script script;
    bool reported;           ///< false: the game never sees it
    int status;              ///< when reported
    std::string textPrefix;  ///< of the string result
};

class SocialFacade : public test::SocialTest
{
protected:
    /// A facade over the test network, initialised, whose network is the scripted one.
    ScriptedSNSWrapper& MakeScripted()
    {
        ClientSNSInterface& facade = MakeFacadeFor(R"("Test": {})");
        auto wrapper = std::make_unique<ScriptedSNSWrapper>();
        // The reference is taken before the pointer is moved away. It stays usable while the
        // facade keeps this wrapper, so a test must not make another facade and go on using it.
        ScriptedSNSWrapper& scripted = *wrapper;
        // Replaced before the initialisation, so that request already runs on the scripted network
        // and is included in `ServedCount`.
        facade.setWrapper(kTest, std::move(wrapper));
        facade.initNetwork(kTest);
        const auto init = NextReported(facade);
        EXPECT_TRUE(init && init->status == 2);
        return scripted;
    }

    ClientSNSInterface& Facade() { return *ClientSNSInterface::getInstance(); }
};

}  // namespace

// Each request of every kind ends once, done or failed, however its network ends it, and the request behind it
// then runs: a late answer never lands on another request.
TEST_F(SocialFacade, EveryRequestEndsOnceAndTheQueueMovesOn)
{
    const std::string overdue = "ERROR: SNS  gave no answer to request ";
    const ScriptCase cases[] = {
        {"done", Script::Done, true, 2, "done:"},
        {"failed", Script::Failed, true, 4, "failed:"},
        {"held, then released", Script::Held, true, 2, ""},
        {"done after frames", Script::AfterFrames, true, 2, "frames:"},
        {"from a worker thread", Script::FromWorker, true, 2, "worker:"},
        {"cancelled", Script::Cancelled, false, 0, ""},
        {"left open", Script::LeftOpen, true, 4, overdue},
        {"answered after the limit", Script::LateAfterLimit, true, 4, overdue},
    };
    // Eight endings times eighteen methods make 144 combinations. Each one gets its own clock and
    // facade, so nothing is left over from the one before.
    for (const ScriptCase& row : cases)
        for (const RequestMethod& method : RequestMethods())
        {
            SCOPED_TRACE(std::string(row.name) + ", " + method.name);
            host::ManualClock clock;
            ScriptedSNSWrapper& scripted = MakeScripted();
            ClientSNSInterface& facade = Facade();
            // The limit is met exactly: the clock stands still until update 5 and then moves by
            // 1000, which is already enough to end the request.
            facade.setRequestTimeLimitMs(1000);
            // Scripts are used in the order pushed. The first goes to the method under test and
            // the second to the friends request queued behind it.
            scripted.Push(row.script, 3);
            scripted.Push(Script::AfterFrames, 4);  // the request behind: busy while a late answer comes
            method.call(facade);
            facade.getFriends(kTest, 2, {});

            std::vector<Reported> reports;
            // A bounded count, so a queue that gets stuck fails the checks below instead of
            // hanging the test.
            for (int update = 0; update < 40; ++update)
            {
                // Waiting for the worker here means its answer has been posted by this update,
                // however slowly the thread ran.
                if (update == 3 && row.script == Script::FromWorker)
                    scripted.JoinWorkers();
                // No report has come yet, so the request at the front is still the held one and
                // its id is the right one to release.
                if (update == 5 && row.script == Script::Held)
                    scripted.Release(facade.getCurrentActiveRequestState()->id, true);
                if (update == 5 && (row.script == Script::LeftOpen || row.script == Script::LateAfterLimit))
                    clock.AdvanceMilliseconds(1000);
                if (facade.update() != 1)
                    continue;
                const SNSRequestState* state = facade.getCurrentActiveRequestState();
                // The fields are copied while the request is still at the front. After the removal
                // the state pointer must not be used.
                reports.push_back(
                    {state->id, state->network, state->requestType, state->status, facade.retrieveErrorMessage()});
                ASSERT_EQ(facade.removeCurrentRequest(), 1);
                // The late answer is let go once the overdue request has been reported and
                // removed. It then arrives while the friends request is in progress, which is the
                // moment when it could land on the wrong one.
                if (row.script == Script::LateAfterLimit && reports.size() == 1)
                {
                    scripted.LetLateAnswersGo();
                    scripted.JoinWorkers();
                }
            }
            // A cancelled request leaves no report, so the friends request behind it is the only
            // one. The other endings give two.
            ASSERT_EQ(reports.size(), row.reported ? 2u : 1u);
            if (row.reported)
            {
                EXPECT_EQ(reports[0].type, method.type);
                EXPECT_EQ(reports[0].status, row.status);
                // Searching backwards from position 0 tests whether the text starts with the
                // prefix. The held case has an empty prefix, which matches any text.
                EXPECT_EQ(reports[0].text.rfind(row.textPrefix, 0), 0u) << reports[0].text;
            }
            EXPECT_EQ(reports.back().type, sociallib::SNS_REQUEST_TYPE_FRIENDS);
            EXPECT_EQ(reports.back().status, 2);
            // The text contains the request's own id, so an answer meant for the first request
            // would be noticed here.
            EXPECT_EQ(reports.back().text, "frames:" + std::to_string(reports.back().id));
            EXPECT_EQ(facade.getRequestCount(), 0u);
        }
}

// A network that puts a finished request ahead of the one in progress does not let that one's answer land on it.
TEST_F(SocialFacade, AnAnswerReachesTheRequestThatStartedIt)
{
    ScriptedSNSWrapper& scripted = MakeScripted();
    ClientSNSInterface& facade = Facade();
    scripted.Push(Script::Held);
    facade.getUid(kTest);
    facade.update();
    // Kept now because the logout pushed below takes the front, and the current request would then
    // be the wrong one to release.
    const int heldId = facade.getCurrentActiveRequestState()->id;

    auto logout = std::make_unique<SNSRequestState>(kTest, &sociallib::SNSWrapperBase::noOperation,
                                                    sociallib::SNS_REQUEST_TYPE_LOGOUT, sociallib::SNS_RESULT_NONE);
    // Already done when queued, so it has nothing to run and is reported as it stands.
    logout->status = sociallib::SNS_REQUEST_STATUS_DONE;
    const int logoutId = logout->id;
    facade.pushRequestFront(std::move(logout));
    // The answer comes while the logout is at the front. It has to find its request by id, since
    // going to the front would change the logout instead.
    scripted.Release(heldId, true);

    const auto first = NextReported(facade);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, logoutId);
    EXPECT_EQ(first->type, sociallib::SNS_REQUEST_TYPE_LOGOUT);
    const auto second = NextReported(facade);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, heldId);
    EXPECT_EQ(second->status, 2);

    // The logout has been reported and removed, so its id matches nothing. The completion is
    // dropped and no new report appears.
    facade.postCompletion(logoutId, [](SNSRequestState& state) { state.fail("too late"); });
    EXPECT_FALSE(NextReported(facade, 5));
}

// Hundreds of requests, each ended by a random script, some from worker threads: each is reported once, in the
// order in which they were queued.
TEST_F(SocialFacade, ARandomScriptEndsEveryRequestInQueueOrder)
{
    host::ManualClock clock;
    ScriptedSNSWrapper& scripted = MakeScripted();
    ClientSNSInterface& facade = Facade();
    facade.setRequestTimeLimitMs(1000);
    // A fixed seed gives the same sequence of scripts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // The held and late scripts are left out because they wait for the test to release them, which
    // this loop does not do.
    const Script scripts[] = {Script::Done,       Script::Failed,    Script::AfterFrames,
                              Script::FromWorker, Script::Cancelled, Script::LeftOpen};
    std::vector<int> expectedOrder;
    for (int index = 0; index < 300; ++index)
    {
        const Script script = scripts[random() % std::size(scripts)];
        scripted.Push(script, 1 + static_cast<int>(random() % 4));
        // The index travels as the filter argument and is read back from `m_intData`, which
        // identifies the request in the report. Friends requests may be queued more than once, so
        // 300 of them can wait together.
        facade.getFriends(kTest, index, {});
        if (script != Script::Cancelled)
            expectedOrder.push_back(index);
    }
    std::vector<int> reportedOrder;
    // Workers answer in their own time: the loop waits for them up to a generous real-time limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (facade.getRequestCount() > 0 && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::yield();
        // At 100 ms a turn, a request left open reaches the 1000 ms limit after ten turns. A slow
        // worker can overrun it too; the request is still reported once, and its status is not
        // compared for that reason.
        clock.AdvanceMilliseconds(100);
        if (facade.update() != 1)
            continue;
        reportedOrder.push_back(facade.getCurrentActiveRequestState()->m_intData);
        ASSERT_EQ(facade.removeCurrentRequest(), 1);
    }
    // Threads that are still running use the scripted network, so they are waited for before the
    // test ends.
    scripted.JoinWorkers();
    EXPECT_EQ(reportedOrder, expectedOrder);
    // Cancelled and left-open requests count as well, since they too were handed to the network.
    EXPECT_EQ(scripted.ServedCount(), 301);  // the 300 and the initialisation
}

TEST_F(SocialFacade, RefusalsArriveAsFailedRequestsInQueueOrder)
{
    constexpr int kXbox = sociallib::CLIENT_SNS_XBOXLIVE;
    ClientSNSInterface& facade = MakeFacadeFor(R"("Test": {}, "Facebook": {}, "XboxLIVE": {})");
    // None of these calls returns an error. A refusal is queued like a request and reported in its
    // turn, so the game has one place to handle failures.
    facade.getUid(sociallib::CLIENT_SNS_TWITTER);
    facade.getUid(kFacebook);
    facade.initNetwork(kXbox);
    facade.initNetwork(kXbox);
    facade.initNetwork(sociallib::CLIENT_SNS_TWITTER);

    // One text per call, in call order. The second XboxLIVE initialisation is a duplicate because
    // the first is still waiting. The two texts about unmarked networks differ, also in how they
    // spell the file's name: one comes from the configuration check, the other from running the
    // initialisation.
    const std::vector<std::string> expected = {
        "ERROR: You didn't mark SNS CLIENT_SNS_TWITTER in snsconfig.json as being supported!\n",
        "ERROR: SNS CLIENT_SNS_FACEBOOK was never initialized using initSNS() or initialization failed function!\n",
        // The first initialisation reaches the device, which has no such network.
        "ERROR: You didn't mark SNS CLIENT_SNS_XBOXLIVE in snsConfig.json as being supported or Device/OS Firmware "
        "doesn't currently support it!\n",
        "ERROR: Duplicate request SNS_REQUEST_TYPE_INIT for SNS CLIENT_SNS_XBOXLIVE",
        "ERROR: You didn't mark SNS CLIENT_SNS_TWITTER in snsconfig.json as being supported!\n",
    };
    std::vector<std::string> reported;
    while (const auto next = NextReported(facade))
    {
        EXPECT_EQ(next->status, 4);
        reported.push_back(next->text);
    }
    EXPECT_EQ(reported, expected);
}

TEST_F(SocialFacade, DuplicatesAreRefusedUnlessTheTypeAllowsThem)
{
    MakeScripted();
    ClientSNSInterface& facade = Facade();
    facade.getUid(kTest);
    facade.getUid(kTest);
    facade.getFriends(kTest, 0, {});
    facade.getFriends(kTest, 1, {});
    // The refused duplicate takes a place in the queue as well, which makes four entries and not
    // three.
    EXPECT_EQ(facade.getRequestCount(), 4u);
    std::vector<std::pair<int, int>> reported;
    while (const auto next = NextReported(facade))
        reported.push_back({next->type, next->status});
    // Pairs of type and status. The second uid request fails as a duplicate, while both friends
    // requests are done.
    const std::vector<std::pair<int, int>> expected = {{2, 2}, {2, 4}, {3, 2}, {3, 2}};
    EXPECT_EQ(reported, expected);
}

TEST_F(SocialFacade, UserDataIsCappedAtAHundredIds)
{
    MakeScripted();
    ClientSNSInterface& facade = Facade();
    // 101 ids are one too many and 100 are just allowed. The refused request is queued first and
    // must not hold up the one behind it.
    facade.getUserData(kTest, std::vector<std::string>(101, "id"), true);
    facade.getUserData(kTest, std::vector<std::string>(100, "id"), true);
    const auto capped = NextReported(facade);
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->status, 4);
    EXPECT_EQ(capped->text.rfind("ClientSNSInterface ERROR: Because getUserData returns raw image data it is "
                                 "currently capped to 100 requests at a time",
                                 0),
              0u);
    const auto hundred = NextReported(facade);
    ASSERT_TRUE(hundred);
    EXPECT_EQ(hundred->status, 2);
}

// A log-in goes ahead of requests that have not started, never ahead of the one in progress, and behind earlier
// log-ins.
TEST_F(SocialFacade, LoginsGoAheadOfWaitingRequests)
{
    ScriptedSNSWrapper& scripted = MakeScripted();
    ClientSNSInterface& facade = Facade();
    // Holding the first request keeps it in progress, so the log-in meets one started request and
    // three waiting ones.
    scripted.Push(Script::Held);
    facade.getFriends(kTest, 10, {});
    facade.update();
    facade.getFriends(kTest, 11, {});
    facade.getFriends(kTest, 12, {});
    facade.getFriends(kTest, 13, {});
    facade.login(kTest);
    facade.sendGameRequestToFriends(kTest, {"a"}, "m", "t");
    facade.logout(kTest);
    scripted.Release(facade.getCurrentActiveRequestState()->id, true);
    std::vector<int> types;
    while (const auto next = NextReported(facade))
        types.push_back(next->type);
    // The started friends request (3) stays first. The log-in (17) and logout (18) follow; the
    // logout was queued last, yet it passes the game request (44). That one in turn passes the
    // three waiting friends requests.
    const std::vector<int> expected = {3, 17, 18, 44, 3, 3, 3};
    EXPECT_EQ(types, expected);
}

TEST_F(SocialFacade, RemovingARequestInProgressDoesNothing)
{
    ScriptedSNSWrapper& scripted = MakeScripted();
    ClientSNSInterface& facade = Facade();
    scripted.Push(Script::Held);
    facade.getUid(kTest);
    EXPECT_EQ(facade.update(), 0);
    // The result is 0 because the network still works on the request; 1 means that a finished one
    // was removed. Dropping it here would leave its answer without a request.
    EXPECT_EQ(facade.removeCurrentRequest(), 0);
    EXPECT_EQ(facade.getRequestCount(), 1u);
    EXPECT_TRUE(facade.isCurrentActiveRequest(kTest, sociallib::SNS_REQUEST_TYPE_UID));
    EXPECT_TRUE(facade.isRequestPending(kTest, sociallib::SNS_REQUEST_TYPE_UID));
}

TEST_F(SocialFacade, AnEmptyQueueReportsNothing)
{
    ClientSNSInterface& facade = MakeFacade("");
    // With nothing queued, the getters give null or empty values and the removal reports 0, so a
    // game may call them in any frame.
    EXPECT_EQ(facade.update(), 0);
    EXPECT_EQ(facade.getCurrentActiveRequestState(), nullptr);
    EXPECT_EQ(facade.retrieveErrorMessage(), "");
    EXPECT_TRUE(facade.retrieveFriends().empty());
    EXPECT_EQ(facade.retrieveAvatar().getLength(), 0);
    EXPECT_EQ(facade.removeCurrentRequest(), 0);
}

TEST_F(SocialFacade, NothingIsSignedInWhileTheDeviceIsOffline)
{
    ClientSNSInterface& facade = MakeFacadeFor(R"("Ldap": {})");
    facade.initNetwork(sociallib::CLIENT_SNS_LDAP);
    ASSERT_TRUE(NextReported(facade));
    facade.login(sociallib::CLIENT_SNS_LDAP);
    ASSERT_TRUE(NextReported(facade));
    // The log-in is already complete, so the changed answers below come from reachability alone.
    // Both calls look at it each time, without a new request.
    host::SetReachability(host::Reachability::WiFi);
    EXPECT_TRUE(facade.isLoggedIn(sociallib::CLIENT_SNS_LDAP));
    EXPECT_FALSE(facade.getSessionToken(sociallib::CLIENT_SNS_LDAP).empty());
    host::SetReachability(host::Reachability::NotReachable);
    EXPECT_FALSE(facade.isLoggedIn(sociallib::CLIENT_SNS_LDAP));
    EXPECT_EQ(facade.getSessionToken(sociallib::CLIENT_SNS_LDAP), "");
    // Reachability is a global setting, so the override is cleared before other tests run.
    host::SetReachability(std::nullopt);
}

// A network that the configuration can name but that has no network on this device fails its requests rather than
// holding the queue.
TEST_F(SocialFacade, ASupportedNetworkWithoutWrapperFailsItsRequests)
{
    ClientSNSInterface& facade = MakeFacadeFor(R"("XboxLIVE": {})");
    facade.initNetwork(sociallib::CLIENT_SNS_XBOXLIVE);
    const auto init = NextReported(facade);
    ASSERT_TRUE(init);
    EXPECT_EQ(init->status, 4);
    EXPECT_EQ(init->text, "ERROR: You didn't mark SNS CLIENT_SNS_XBOXLIVE in snsConfig.json as being supported or "
                          "Device/OS Firmware doesn't currently support it!\n");
    // These calls do not go through the queue, so they have to cope by themselves with a network
    // that has no wrapper.
    EXPECT_FALSE(facade.isLoggedIn(sociallib::CLIENT_SNS_XBOXLIVE));
    EXPECT_FALSE(facade.handleOpenUrl(sociallib::CLIENT_SNS_XBOXLIVE, "x://y"));
}

// A request whose network shows a screen for it waits for the player, however long that takes.
TEST_F(SocialFacade, ARequestWithAScreenUpHasNoTimeLimit)
{
    host::ManualClock clock;
    ScriptedSNSWrapper& scripted = MakeScripted();
    ClientSNSInterface& facade = Facade();
    facade.setRequestTimeLimitMs(1000);
    scripted.Push(Script::Held);
    facade.login(kTest);
    facade.update();
    SNSRequestState* login = facade.getCurrentActiveRequestState();
    // Set by hand in place of a network that opens a screen. The pointer stays valid because the
    // request is not removed before the flag is cleared again.
    login->showsUserInterface = true;
    // Sixty times the limit of 1000 ms, yet no report may come while the flag is set.
    clock.AdvanceMilliseconds(60'000);
    EXPECT_FALSE(NextReported(facade, 5));
    // The clock does not move again, so the time already passed is enough: with the flag cleared,
    // the request is overdue at once and fails.
    login->showsUserInterface = false;
    const auto ended = NextReported(facade, 5);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 4);
}
