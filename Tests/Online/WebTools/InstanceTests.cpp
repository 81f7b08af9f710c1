#include "Online/Support/NamedThreads.h"
#include "Online/Support/WebToolsServer.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlResponse.h"
#include "host/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using cvwebtools::CvWebTools;
using cvwebtools::Result;
using cvwebtools::UrlConnection;
using cvwebtools::UrlConnectionSettings;
using cvwebtools::UrlRequest;

namespace
{

/// Settings of an instance that the test drives itself: no update thread, so nothing is dispatched unasked.
CvWebTools::CreationSettings WithoutThread()
{
    CvWebTools::CreationSettings settings;
    settings.useThread = false;
    return settings;
}

void UpdateUntilEnded(CvWebTools& tools, const UrlConnection& connection)
{
    for (int pass = 0; pass < 20000 && connection.IsRunning(); ++pass)
    {
        tools.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(WebToolsInstance, BuildsTheUserAgentFromTheSettings)
{
    CvWebTools::CreationSettings settings;
    EXPECT_EQ(settings.appName, "iOSApp") << "the bundle name has no '.'";
    settings.appName = "Racer";
    settings.appVersion = "1.2";
    settings.osVersion = "7.0";
    settings.deviceModel = "iPhone5,2";
    CvWebTools named;
    ASSERT_EQ(named.Initialize(settings), Result::Ok);
    EXPECT_EQ(named.GetUserAgent(), "Racer/1.2 CvWebTools/2.0 iOS/7.0 (iPhone5,2)");
    EXPECT_EQ(named.Initialize(settings), Result::InvalidState);

    settings.appName.clear();
    CvWebTools unnamed;
    ASSERT_EQ(unnamed.Initialize(settings), Result::Ok);
    EXPECT_EQ(unnamed.GetUserAgent(), " CvWebTools/2.0 iOS/7.0 (iPhone5,2)");
}

// An object that is never initialised starts nothing; an initialised one joins every thread that it started.
TEST(WebToolsInstance, StartsNoThreadUntilInitialisedAndJoinsAllAtTheEnd)
{
    const auto updateThreads = [] { return test::CountNamedThreads("CvWebToolsThrea"); };
    const auto workers = [] { return test::CountNamedThreads("Worker Thread["); };
    CvWebTools::WaitForReleasedInstances();
    const size_t baseline = updateThreads() + workers();
    {
        CvWebTools idle;
        EXPECT_FALSE(idle.IsInitialized());
        EXPECT_FALSE(idle.CreateUrlConnection().IsValid());
        EXPECT_FALSE(idle.CreateUrlRequest().IsValid());
        EXPECT_EQ(idle.Update(), Result::InvalidHandle);
        EXPECT_EQ(updateThreads() + workers(), baseline);
    }
    {
        test::WebToolsServer server;
        CvWebTools::CreationSettings settings;
        settings.groupTrimIntervalMs = 60'000;  // the worker stays until the end
        CvWebTools tools;
        ASSERT_EQ(tools.Initialize(settings), Result::Ok);
        EXPECT_EQ(updateThreads(), 1u);
        EXPECT_EQ(workers(), 0u) << "workers start on demand";
        UrlConnection connection = tools.CreateUrlConnection();
        UrlRequest request = tools.CreateUrlRequest();
        request.SetUrl(server.Url("/echo"));
        ASSERT_EQ(connection.StartRequest(request), Result::Ok);
        while (connection.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(workers(), 1u);
        EXPECT_EQ(tools.Terminate(500), Result::Ok);
        EXPECT_EQ(updateThreads() + workers(), baseline);
    }
}

TEST(WebToolsInstance, RefusesToShutDownWhileShared)
{
    CvWebTools first;
    ASSERT_EQ(first.Initialize(), Result::Ok);
    CvWebTools second = first;
    EXPECT_EQ(first.Shutdown(), Result::InvalidState);
    EXPECT_TRUE(first.CreateUrlConnection().IsValid());
    EXPECT_EQ(second.Terminate(500), Result::Ok);
    EXPECT_FALSE(second.IsInitialized());
    EXPECT_EQ(first.Shutdown(), Result::Ok);
    EXPECT_FALSE(first.IsInitialized());
    EXPECT_EQ(first.Shutdown(), Result::InvalidHandle);
}

// The last holder's `Shutdown` and destructor only cancel: the wait for the transfers and the joins run on the
// reaper, so that a holder on the game thread never waits for them. A held handle keeps the instance busy for the
// whole wait, so the holder is back long before its threads end.
TEST(WebToolsInstance, LeavesTheWaitAndTheJoinsOfTheLastHolderToTheReaper)
{
    const auto updateThreads = [] { return test::CountNamedThreads("CvWebToolsThrea"); };
    CvWebTools::WaitForReleasedInstances();
    const size_t baseline = updateThreads();
    for (const bool byDestructor : {false, true})
    {
        UrlConnection held;
        {
            CvWebTools tools;
            ASSERT_EQ(tools.Initialize(), Result::Ok);
            held = tools.CreateUrlConnection();
            ASSERT_TRUE(held.IsValid());
            if (!byDestructor)
            {
                EXPECT_EQ(tools.Shutdown(), Result::Ok);
                EXPECT_FALSE(tools.IsInitialized());
            }
        }
        EXPECT_EQ(updateThreads(), baseline + 1) << "the holder waited for the join; destructor " << byDestructor;
        CvWebTools::WaitForReleasedInstances();
        EXPECT_EQ(updateThreads(), baseline) << byDestructor;
        EXPECT_FALSE(held.IsValid()) << byDestructor;
    }
}

// A wait counts its pauses rather than reading the clock, so that it ends while a test holds the clock still, on the
// clock's own thread and on the reaper.
TEST(WebToolsInstance, EndsItsWaitWhileTheClockStandsStill)
{
    host::ManualClock clock;
    for (const bool here : {true, false})
    {
        CvWebTools tools;
        ASSERT_EQ(tools.Initialize(), Result::Ok);
        const UrlConnection held = tools.CreateUrlConnection();
        if (here)
            EXPECT_EQ(tools.Terminate(50), Result::Ok);
        else
            EXPECT_EQ(tools.Shutdown(), Result::Ok);
        CvWebTools::WaitForReleasedInstances();
        EXPECT_FALSE(held.IsValid()) << here;
    }
}

TEST(WebToolsInstance, MakesConnectionsOnlyOnItsOwnTaskGroupsAndNotWhileClosing)
{
    CvWebTools tools;
    ASSERT_EQ(tools.Initialize(WithoutThread()), Result::Ok);
    UrlConnectionSettings unknown;
    unknown.m_taskGroupName = "No Such Group";
    EXPECT_FALSE(tools.CreateUrlConnection(unknown).IsValid());
    unknown.m_streaming = true;
    EXPECT_TRUE(tools.CreateUrlConnection(unknown).IsValid()) << "streaming runs on the instance's own group";
    EXPECT_TRUE(tools.CreateUrlConnection(unknown).GetOptionFlag());

    EXPECT_EQ(tools.CreateTaskGroup("Second", {0, 2, 2, 0, 1000}), Result::Ok);
    EXPECT_EQ(tools.CreateTaskGroup("Second", {0, 2, 2, 0, 1000}), Result::InvalidArgument);
    UrlConnectionSettings second;
    second.m_taskGroupName = "Second";
    second.m_userAgent = "mine";
    const UrlConnection connection = tools.CreateUrlConnection(second);
    ASSERT_TRUE(connection.IsValid());
    UrlConnectionSettings copied;
    EXPECT_EQ(connection.GetSettings(copied), Result::Ok);
    EXPECT_EQ(copied.m_taskGroupName, "Second");
    EXPECT_EQ(copied.m_userAgent, tools.GetUserAgent());

    EXPECT_EQ(tools.BeginShutdown(), Result::Ok);
    EXPECT_FALSE(tools.CreateUrlConnection().IsValid());
    EXPECT_FALSE(tools.CreateUrlRequest().IsValid());
}

// Handles hold numbers, not pointers: once the instance has ended they name nothing, also after their slots
// have been taken by new objects.
TEST(WebToolsInstance, LeavesHandlesStaleWhenItEnds)
{
    CvWebTools tools;
    ASSERT_EQ(tools.Initialize(WithoutThread()), Result::Ok);
    UrlConnection connection = tools.CreateUrlConnection();
    UrlRequest request = tools.CreateUrlRequest();
    const cvwebtools::UrlResponse response = connection.GetUrlResponse();
    ASSERT_TRUE(connection.IsValid() && request.IsValid() && response.IsValid());
    const UrlConnection copy = connection;
    tools.Terminate(0);

    EXPECT_FALSE(connection.IsValid());
    EXPECT_FALSE(copy.IsValid());
    EXPECT_FALSE(request.IsValid());
    EXPECT_FALSE(response.IsValid());
    EXPECT_EQ(connection.GetLastError(), Result::InvalidHandle);
    EXPECT_EQ(connection.StartRequest(request), Result::InvalidHandle);
    EXPECT_EQ(request.SetUrl("http://127.0.0.1/"), Result::InvalidHandle);
    EXPECT_EQ(response.GetResponseCode(), 0);

    CvWebTools next;
    ASSERT_EQ(next.Initialize(WithoutThread()), Result::Ok);
    const UrlConnection fresh = next.CreateUrlConnection();
    const UrlRequest freshRequest = next.CreateUrlRequest();
    EXPECT_TRUE(fresh.IsValid());
    EXPECT_FALSE(connection.IsValid());
    EXPECT_FALSE(request.IsValid());
    EXPECT_EQ(connection.Release(), Result::InvalidHandle);
    EXPECT_EQ(UrlConnection().Release(), Result::InvalidHandle);
}

TEST(WebToolsInstance, CancelsAQueuedRequestBeforeItStarts)
{
    CvWebTools tools;
    ASSERT_EQ(tools.Initialize(WithoutThread()), Result::Ok);
    UrlConnection connection = tools.CreateUrlConnection();
    EXPECT_EQ(connection.CancelRequest(), Result::InvalidState) << "nothing runs";
    UrlRequest request = tools.CreateUrlRequest();
    request.SetUrl("http://127.0.0.1:9/");
    ASSERT_EQ(connection.StartRequest(request), Result::Ok);
    EXPECT_EQ(connection.StartRequest(request), Result::InvalidState);
    EXPECT_TRUE(request.IsSent());
    EXPECT_EQ(connection.CancelRequest(), Result::Ok);
    EXPECT_EQ(connection.GetState(), UrlConnection::Failed);
    EXPECT_EQ(connection.GetLastError(), Result::Cancelled);
    EXPECT_TRUE(request.IsIdleOrFailed());
    EXPECT_EQ(connection.CancelRequest(), Result::InvalidState);
}

TEST(WebToolsInstance, FailsARequestWithoutAUrlAndRunsTheNextOne)
{
    test::WebToolsServer server;
    CvWebTools tools;
    ASSERT_EQ(tools.Initialize(WithoutThread()), Result::Ok);
    UrlConnection connection = tools.CreateUrlConnection();
    UrlRequest request = tools.CreateUrlRequest();
    EXPECT_EQ(connection.StartRequest(request), Result::Busy);
    EXPECT_EQ(connection.GetState(), UrlConnection::Failed);
    EXPECT_TRUE(request.IsIdleOrFailed());
    EXPECT_EQ(connection.StartRequest(UrlRequest()), Result::InvalidArgument);

    request.SetUrl(server.Url("/echo"));
    ASSERT_EQ(connection.StartRequest(request), Result::Ok);
    UpdateUntilEnded(tools, connection);
    EXPECT_EQ(connection.GetUrlResponse().GetResponseCode(), 200);
}

// The last handle may go while the request is in flight: the run ends as usual, and the instance frees the
// connection afterwards, not before (which the address sanitizer would see).
TEST(WebToolsInstance, FinishesARunWhoseHandlesAreGone)
{
    test::WebToolsServer server;
    CvWebTools tools;
    ASSERT_EQ(tools.Initialize(WithoutThread()), Result::Ok);
    {
        UrlConnection connection = tools.CreateUrlConnection();
        UrlRequest request = tools.CreateUrlRequest();
        request.SetUrl(server.Url("/slow?ms=200"));
        ASSERT_EQ(connection.StartRequest(request), Result::Ok);
        tools.Update();
    }
    // Nothing refers to them any more; the next updates reap them once the run has ended.
    for (int pass = 0; pass < 400; ++pass)
    {
        tools.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(tools.Terminate(0), Result::Ok);
}

// The handle table has 65,536 slots for the whole process: past them creation gives a null handle, and a freed
// slot serves again.
TEST(WebToolsInstance, GivesNullHandlesOnceTheTableIsFull)
{
    CvWebTools tools;
    ASSERT_EQ(tools.Initialize(WithoutThread()), Result::Ok);
    std::vector<UrlRequest> requests;
    constexpr size_t kSlots = 0x10000;
    for (size_t made = 0; made <= kSlots; ++made)
    {
        UrlRequest request = tools.CreateUrlRequest();
        if (!request.IsValid())
            break;
        requests.push_back(request);
    }
    EXPECT_LE(requests.size(), kSlots);
    EXPECT_GT(requests.size(), kSlots - 100) << "only this test's requests should fill the table";
    EXPECT_FALSE(tools.CreateUrlRequest().IsValid());
    requests.pop_back();
    tools.Update();
    EXPECT_TRUE(tools.CreateUrlRequest().IsValid());
}
