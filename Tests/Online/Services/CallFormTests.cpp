#include "Online/Nimbar/LoopbackServers.h"
#include "ServicesTest.h"

#include "nimbar/auth/Nimbar_Kestrin.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/leaderboards/Nimbar_Zenthor.h"
#include "nimbar/messaging/Nimbar_Pellin.h"
#include "nimbar/social/Nimbar_Tarrow.h"
#include "nimbar/storage/Nimbar_Dorvane.h"

#include "cvwebtools/Json.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

namespace
{

namespace result = nimbar::result;
using List = std::vector<nimbar::BaseJSONServiceResponse>;
using test::kDevice;

/// Completions as the worker threads deliver them.
struct Arrivals
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<int32_t, int32_t>> calls;  ///< (operation code, result)
    std::vector<nimbar::NimbarRequest> requests;

    bool WaitFor(size_t count)
    {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(20),
                                [&] { return calls.size() + requests.size() >= count; });
    }
};

Arrivals* g_arrivals = nullptr;

void OnCall(int32_t opcode, const std::string&, int32_t code, void*)
{
    const std::lock_guard lock(g_arrivals->mutex);
    g_arrivals->calls.emplace_back(opcode, code);
    g_arrivals->arrived.notify_all();
}

void OnRequest(nimbar::NimbarRequest& request)
{
    const std::lock_guard lock(g_arrivals->mutex);
    g_arrivals->requests.push_back(request);
    g_arrivals->arrived.notify_all();
}

class CallFormTest : public test::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        g_arrivals = &m_arrivals;
    }
    void TearDown() override
    {
        ServicesTest::TearDown();
        g_arrivals = nullptr;
    }

    Arrivals m_arrivals;
};

TEST_F(CallFormTest, RefusesParametersOfAnotherJsonTypeBeforeQueueingOrSending)
{
    struct Case
    {
        const char* what;
        int32_t opcode;
        const char* name;
        Json::Value value;
    };
    const Case cases[] = {
        {"an unsigned account type", nimbar::kOpGetProfiles, "accountType", Json::Value(Json::UInt{16})},
        {"a signed limit of matches", nimbar::kOpGetMatches, "limit", Json::Value(20)},
        {"a number for a sort flag", nimbar::kOpRetriveTopOfLeaderboard, "sort", Json::Value(1)},
        {"a text for a transport", nimbar::kOpRetrieveMessages, "transport", Json::Value("2")},
        {"an unsigned count where a signed one is asked", nimbar::kOpListConnections, "connection_type",
         Json::Value(Json::UInt{0})},
    };
    const size_t start = Logged();
    for (const Case& c : cases)
    {
        nimbar::NimbarRequest request;
        request["accountType"] = kDevice;
        request["credentials"] = "cvlive:bob";
        request["include_fields"] = "";
        request["name"] = "m";
        request["limit"] = Json::UInt{5};
        request["sort"] = true;
        request["transport"] = 2;
        request["connection_type"] = 0;
        request["game"] = "2002";
        request[c.name] = c.value;
        request.SetCallback(&OnRequest, nullptr);
        request.SetOpCode(c.opcode);
        auto& frontEnd = Front<nimbar::ServiceFrontEnd>(nimbar::OpCodeToServiceIndex(c.opcode));
        EXPECT_EQ(frontEnd.RunRequest(request), result::kBadParameter) << c.what;
        EXPECT_EQ(request.GetResponseCode(), result::kBadParameter) << c.what;
        EXPECT_FALSE(request.IsValid()) << c.what;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(m_arrivals.requests.empty()) << "nothing was queued";
    EXPECT_TRUE(ServiceRequestsSince(start).empty());
}

TEST_F(CallFormTest, RefusesKindsOutsideTheirTablesAndEmptyIdentifiersWithoutARequest)
{
    auto& messages = Front<nimbar::Nimbar_Pellin>(nimbar::kSlotMessage);
    auto& storage = Front<nimbar::Nimbar_Dorvane>(nimbar::kSlotStorage);
    auto& social = Front<nimbar::Nimbar_Tarrow>(nimbar::kSlotSocial);
    const size_t start = Logged();
    List list;
    EXPECT_EQ(messages.RetrieveMessages(kDevice, 8, &list, false, false, nullptr, nullptr), result::kBadParameter);
    EXPECT_EQ(messages.RetrieveMessages(kDevice, -1, &list, false, true, &OnCall, nullptr), result::kBadParameter);
    EXPECT_EQ(storage.SetData("k", "v", kDevice, kDevice, "me", 4, false, nullptr, nullptr), result::kBadParameter);
    EXPECT_EQ(social.PostOnWall(kDevice, 4, "g", "hi", "en", false, nullptr, nullptr), result::kBadParameter);
    EXPECT_EQ(social.RemoveGroupMember(kDevice, "g1", 6, "", false, nullptr, nullptr), result::kBadParameter)
        << "an empty member must not address the group itself";
    EXPECT_EQ(social.DeleteGroup(kDevice, "", true, &OnCall, nullptr), result::kBadParameter);
    nimbar::NimbarRequest request;
    request["accountType"] = kDevice;
    request["group_id"] = "g1";
    request["credential"] = "";
    EXPECT_EQ(social.RemoveGroupMember(request), result::kBadParameter);
    EXPECT_TRUE(ServiceRequestsSince(start).empty());
    EXPECT_TRUE(m_arrivals.calls.empty());
}

TEST_F(CallFormTest, RunsQueuedCallsOfBothFormsOnTheWorkersOnce)
{
    auto& boards = Front<nimbar::Nimbar_Zenthor>(nimbar::kSlotLeaderboard);
    List entries;
    EXPECT_EQ(boards.PostEntry(kDevice, "queued", "A", 10, false, "", "", "", nullptr, true, &OnCall, nullptr), 0);
    EXPECT_EQ(boards.RetriveTopOfLeaderboard(kDevice, "queued", &entries, false, 0, 5, true, &OnCall, nullptr), 0);

    nimbar::NimbarRequest top;
    top["accountType"] = kDevice;
    top["sort"] = false;
    top["name"] = "queued";
    top["limit"] = 5;
    top.SetCallback(&OnRequest, nullptr);
    EXPECT_EQ(boards.RetriveTopOfLeaderboard(top), 0);

    nimbar::NimbarRequest unknown;  // a storage code that has no request form
    unknown.SetOpCode(nimbar::kOpGetDataForCredential);
    unknown.SetCallback(&OnRequest, nullptr);
    EXPECT_EQ(nimbar::Nimbar::GetInstance()->QueueRequest(unknown), 0);

    ASSERT_TRUE(m_arrivals.WaitFor(4));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::lock_guard lock(m_arrivals.mutex);
    EXPECT_EQ(m_arrivals.calls, (std::vector<std::pair<int32_t, int32_t>>{{nimbar::kOpPostEntry, 0},
                                                                          {nimbar::kOpRetriveTopOfLeaderboard, 0}}));
    EXPECT_EQ(entries.size(), 1u) << "the board, written on the worker before the callback";
    ASSERT_EQ(m_arrivals.requests.size(), 2u);
    for (const nimbar::NimbarRequest& request : m_arrivals.requests)
    {
        if (request.GetOpCode() == nimbar::kOpGetDataForCredential)
            EXPECT_EQ(request.GetResponseCode(), result::kUnknownOperation);
        else
        {
            EXPECT_EQ(request.GetOpCode(), nimbar::kOpRetriveTopOfLeaderboard) << "authorizing it keeps its code";
            EXPECT_EQ(request.GetResponseCode(), 0);
            List list;
            EXPECT_EQ(request.GetResponses(list), 0);
            EXPECT_EQ(list.size(), 1u);
        }
    }
}

TEST_F(CallFormTest, ListsTheMatchersInPlaceOfWhatTheCallersListHeld)
{
    auto& storage = Front<nimbar::Nimbar_Dorvane>(nimbar::kSlotStorage);
    ASSERT_EQ(storage.CreateMatcher(kDevice, "rivals", "level > 3", false, nullptr, nullptr), 0);
    const Json::Value stale("stale");
    List list;
    list.emplace_back(stale, 0);
    ASSERT_EQ(storage.ListMatchers(kDevice, &list, false, nullptr, nullptr), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(cvwebtools::json::AsString(cvwebtools::json::Member(list[0].GetJSONMessage(), "name")), "rivals");
    for (const nimbar::BaseJSONServiceResponse& element : list)
        EXPECT_NE(element.GetJSONMessage(), stale);

    List queued;
    queued.emplace_back(stale, 0);
    ASSERT_EQ(storage.ListMatchers(kDevice, &queued, true, &OnCall, nullptr), 0);
    ASSERT_TRUE(m_arrivals.WaitFor(1));
    const std::lock_guard lock(m_arrivals.mutex);
    EXPECT_EQ(m_arrivals.calls, (std::vector<std::pair<int32_t, int32_t>>{{nimbar::kOpListMatchers, 0}}));
    EXPECT_EQ(queued.size(), list.size());
    for (const nimbar::BaseJSONServiceResponse& element : queued)
        EXPECT_NE(element.GetJSONMessage(), stale);
}

TEST_F(CallFormTest, ReadsDataWithTheTokenItIsGivenEvenAnEmptyOne)
{
    auto& storage = Front<nimbar::Nimbar_Dorvane>(nimbar::kSlotStorage);
    ASSERT_EQ(storage.StartService(), 0);
    const size_t start = Logged();
    char* data = nullptr;
    int32_t size = 0;
    const int32_t code = storage.GetData("k1", "", &data, &size, false, nullptr, nullptr);
    std::free(data);
    const std::vector<test::LoggedRequest> sent = ServiceRequestsSince(start);
    ASSERT_EQ(sent.size(), 1u) << "no authorization, only the read";
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, "/data/me/k1");
    EXPECT_TRUE(sent[0].query.empty()) << "no access token";
    EXPECT_EQ(code, sent[0].status);
    EXPECT_EQ(code, 401);
}

TEST_F(CallFormTest, LooksTokensUpWhileAnAuthorizationWaitsForItsReply)
{
    auto& auth = Front<nimbar::Nimbar_Kestrin>(nimbar::kSlotAuth);
    ASSERT_EQ(auth.Authorize("auth", kDevice, false, nullptr, nullptr), 0);
    const std::string token = auth.GetCurrentToken(kDevice);
    test::SilentServer stalled;
    {
        nimbar::Nimbar* facade = nimbar::Nimbar::GetInstance();
        const std::lock_guard lock(facade->GetServiceMutex(nimbar::kSlotAuth));
        facade->GetServiceManager(nimbar::kSlotAuth)->SetServiceUrl(stalled.Address());
    }
    std::future<int32_t> waiting =
        std::async(std::launch::async, [&auth] { return auth.Authorize("storage", kDevice, false, nullptr, nullptr); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the grant is under way";

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(auth.GetCurrentToken(kDevice), token);
    std::string stored;
    EXPECT_EQ(auth.GetStoredToken(kDevice, stored), 0);
    auth.LogoutCredential(7);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));

    EXPECT_EQ(auth.CancelAllRequests(0), 0);
    EXPECT_EQ(waiting.get(), result::kCancelled);
    EXPECT_EQ(auth.GetCurrentToken(kDevice), token);
}

}  // namespace
