/*
 * Runs a service manager against loopback hosts and checks the result codes, reply texts and
 * wake-ups that its callers get. In the fixture tests the client's own loop drives the probe in
 * its slot, so a test can simply block in Get. The link test keeps its manager outside the client
 * and has to call Update itself while another thread waits for the reply. Calls that are to be
 * cancelled run through std::async, as each holds its thread until the manager wakes it.
 */
#include "LoopbackServers.h"
#include "NimbarTestHome.h"

#include "nimbar/core/BaseServiceManager.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/ServiceRequest.h"

#include "cvwebtools/Result.h"

#include "host/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

namespace
{

using nimbar::BaseServiceManager;
using nimbar::Nimbar;
using nimbar::ServiceRequest;
namespace result = nimbar::result;

/// A manager of no service, which sends what a test asks for and keeps the dates that it is handed.
class ProbeManager : public BaseServiceManager
{
public:
    ProbeManager() : BaseServiceManager("probe", 1) {}

    int32_t Get(const std::string& url, int32_t opCode, std::string& reply, std::string* header = nullptr)
    {
        auto* request = new ServiceRequest();
        request->url = url;
        request->opCode = opCode;
        // The key asks for this reply header; its value is read back from the same entry once the
        // call is over.
        request->wantedReplyHeaders["X-Probe"] = "";
        QueueAndWait(request);
        {
            // The results are copied out under the request's lock and before Collect, as the
            // request is not touched again after that call.
            std::lock_guard lock(request->GetLock());
            reply = request->replyText;
            if (header)
                *header = request->wantedReplyHeaders["X-Probe"];
        }
        return Collect(request);
    }

    // Only the number of calls counts, not the date. The mutex is there because the manager can be
    // driven on another thread than the one that reads the count.
    void SetServerDate(const std::string&) override
    {
        std::lock_guard lock(m_datesMutex);
        ++m_dates;
    }

    int Dates()
    {
        std::lock_guard lock(m_datesMutex);
        return m_dates;
    }

private:
    std::mutex m_datesMutex;
    int m_dates = 0;
};

/// An initialised client whose slot of the feeds, which no service uses, holds a probe that its loop drives.
class ManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // This has to follow the constructor of m_home, which clears the variable, and precede
        // Initialize, so that the client starts out with the loopback host.
        setenv("SPEEDHALL_SERVER", m_bootstrap.Address().c_str(), 1);
        Nimbar* facade = Nimbar::GetInstance();
        ASSERT_EQ(facade->Initialize("probe", false, nullptr, nullptr), 0);
        auto probe = std::make_unique<ProbeManager>();
        // The facade takes ownership below, so this plain pointer is good only while the facade
        // keeps the probe.
        m_probe = probe.get();
        std::lock_guard lock(facade->GetServiceMutex(nimbar::kSlotFeeds));
        facade->SetServiceManager(nimbar::kSlotFeeds, std::move(probe));
    }
    // Runs before the fixture's members are destroyed, so the client ends while its home and
    // bootstrap server still exist.
    void TearDown() override { Nimbar::DestroyInstance(); }

    test::NimbarTestHome m_home;
    test::CannedServer m_bootstrap{200, R"({"lumeth": "https://127.0.0.1:1"})"};
    ProbeManager* m_probe = nullptr;
};

TEST_F(ManagerTest, TurnsStatusesIntoResultCodes)
{
    struct Case
    {
        int status;
        const char* body;
        int32_t result;
        const char* reply;
        bool dated;  ///< a reply below 400 hands its date on
    };
    // 200 and 202 both come out as 0, while 201 and 304 keep their number. From 400 on, the reply
    // text is the status instead of the body: "gone" becomes "404".
    const Case cases[] = {
        {200, "{}", 0, "{}", true}, {202, "queued", 0, "queued", true}, {201, "made", 201, "made", true},
        {304, "", 304, "", true},   {404, "gone", 404, "404", false},   {500, "broken", 500, "500", false},
    };
    int dates = 0;
    for (const Case& c : cases)
    {
        test::CannedServer server(c.status, c.body, "X-Probe: seen\r\n");
        std::string reply;
        std::string header;
        EXPECT_EQ(m_probe->Get("http://" + server.Address() + "/probe", 1501, reply, &header), c.result) << c.status;
        EXPECT_EQ(reply, c.reply) << c.status;
        EXPECT_EQ(header, "seen") << c.status;
        // One probe serves all the cases, so the count is cumulative: it reaches 4 with status 304
        // and stays at 4 through 404 and 500.
        dates += c.dated ? 1 : 0;
        EXPECT_EQ(m_probe->Dates(), dates) << c.status;
    }
    std::string reply;
    EXPECT_EQ(m_probe->Get("http://127.0.0.1:1/refused", 1501, reply),
              cvwebtools::ToCode(cvwebtools::Result::ConnectFailed));
}

TEST_F(ManagerTest, WakesCancelledCallersWith606)
{
    test::SilentServer silent;
    const std::string url = "http://" + silent.Address() + "/stall";
    // Declared before the futures, whose destructors wait for their calls, so the strings outlive
    // the threads that write to them.
    std::string runningReply;
    std::string queuedReply;
    auto running = std::async(std::launch::async, [&] { return m_probe->Get(url, 1501, runningReply); });
    // Gives the first call time to get under way, so that the second one queues up behind it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto queued = std::async(std::launch::async, [&] { return m_probe->Get(url, 1502, queuedReply); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // Must wake the queued caller alone; the 200 ms timeout checked below shows that the call with
    // code 1501 is still waiting.
    m_probe->CancelRequestsByOpCode(1502);
    ASSERT_EQ(queued.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(queued.get(), result::kCancelled);
    EXPECT_EQ(queuedReply, "606");
    EXPECT_EQ(running.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);

    m_probe->CancelAllRequests(0);
    ASSERT_EQ(running.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(running.get(), result::kCancelled);
    EXPECT_EQ(runningReply, "606");
}

TEST_F(ManagerTest, WakesItsCallersWhenItIsDeleted)
{
    test::SilentServer silent;
    std::string reply;
    auto waiting =
        std::async(std::launch::async, [&] { return m_probe->Get("http://" + silent.Address(), 1501, reply); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The host never answers, so it is the shutdown that has to end the wait.
    Nimbar::GetInstance()->ShutdownServices();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(waiting.get(), result::kCancelled);
}

/// Runs one call on another thread while this one drives the manager, as the client's loop does.
int32_t DriveOne(ProbeManager& manager, const std::string& url)
{
    std::string reply;
    auto call = std::async(std::launch::async, [&] { return manager.Get(url, 1501, reply); });
    // Each wait of 2 ms that runs out is followed by one Update, which also sets the pace of the
    // loop.
    while (call.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
        manager.Update();
    return call.get();
}

TEST(ServiceManagerLink, AsksToBeLocatedAgainAfterFifteenTransfersOrSixteenSeconds)
{
    test::NimbarTestHome home;
    Nimbar::GetInstance();  // whose end ends the web tools that the manager starts
    test::CannedServer server(200, "{}");
    const std::string url = "http://" + server.Address() + "/probe";
    {
        // Made before the manager and destroyed after it. Time moves only when the test advances
        // it, so slow transfers cannot reach the time limit by themselves.
        host::ManualClock clock;
        ProbeManager manager;
        for (int transfer = 0; transfer < 14; ++transfer)
            ASSERT_EQ(DriveOne(manager, url), 0);
        // DriveOne can return without an Update after its last transfer, so one more pass lets the
        // manager take stock.
        manager.Update();
        EXPECT_FALSE(manager.NeedsLinkRefreshing());
        // Fourteen transfers were not enough to raise the flag, so these 16 seconds must be what
        // does it.
        clock.AdvanceMilliseconds(16'000);
        manager.Update();
        EXPECT_TRUE(manager.NeedsLinkRefreshing());
        manager.ResetLinkRefreshing();
        EXPECT_FALSE(manager.NeedsLinkRefreshing());
        // The clock stands still from here on, so this time the flag has to come from the number
        // of transfers.
        for (int transfer = 0; transfer < 15; ++transfer)
            ASSERT_EQ(DriveOne(manager, url), 0);
        manager.Update();
        EXPECT_TRUE(manager.NeedsLinkRefreshing());
        // A new address drops the flag, and the next Update must not raise it again from the
        // fifteen transfers already made.
        manager.SetServiceUrl("elsewhere");
        manager.Update();
        EXPECT_FALSE(manager.NeedsLinkRefreshing());
    }
    Nimbar::DestroyInstance();
}

}  // namespace
