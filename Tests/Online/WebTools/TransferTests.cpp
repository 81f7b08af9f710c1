/*
 * Drives cvwebtools transfers end to end against a local test server and checks the status, last
 * error, body and headers that come back. The fixture keeps one server for the whole suite and
 * builds a fresh tools instance for each test. Send builds a request and hands it to Run, which
 * starts it, polls until the connection stops running and copies the outcome into a Reply. Tests
 * that act on a request in flight, or that overlap several, call StartRequest and the polling
 * helper themselves. Many tests reuse one connection on purpose, so that anything left over from
 * an earlier request would show in the next.
 */
#include "Online/Support/WebToolsServer.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlResponse.h"

#include "host/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <thread>

using cvwebtools::Result;
using cvwebtools::UrlConnection;
using cvwebtools::UrlConnectionSettings;
using cvwebtools::UrlRequest;

namespace
{

// DecodesAGzipBody expects this text kGzipRepeats times over, 45 * 40 = 1800 bytes, so both
// constants have to agree with what the server packs for /gzip.
constexpr const char* kGzipText = "The quick brown fox jumps over the lazy dog. ";
constexpr int kGzipRepeats = 40;

/// An instance whose update thread pauses 2 ms instead of 100, so that runs are dispatched at once.
cvwebtools::CvWebTools::CreationSettings QuickSettings()
{
    cvwebtools::CvWebTools::CreationSettings settings;
    settings.threadSleepMs = 2;
    return settings;
}

/// Polls the connection as a caller would, until the request has ended; false after `limitMs`.
bool WaitForEnd(const UrlConnection& connection, int limitMs = 20000)
{
    // A steady clock, so that a change of the system time neither shortens nor stretches the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (connection.IsRunning())
    {
        // Checked only while the request still runs: one that has ended gives true even when the
        // limit has just passed.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The outcome of one request, copied out by Run, so that it stays readable after the connection
// has gone on to its next request. The results start as Failed, so that a reply nobody filled in
// cannot pass for a success.
struct Reply
{
    Result started = Result::Failed;
    Result lastError = Result::Failed;
    int status = 0;
    bool requestFailed = false;
    std::string body;
    Json::Value echo;  ///< what the server saw, for /echo
};

// The server is static and shared, so whatever it remembers carries over from one test to the
// next; m_tools is a plain member and therefore new for each test, as GoogleTest builds a fixture
// object per test.
class WebToolsTransfer : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<test::WebToolsServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an instance
    // that did not initialize.
    void SetUp() override { ASSERT_EQ(m_tools.Initialize(QuickSettings()), Result::Ok); }

    // The request lives only as long as this call. Its final state is therefore handed back as
    // `requestFailed`, since the caller has no request left to ask.
    Reply Send(UrlConnection& connection, int method, const std::string& url, const std::string& data = {})
    {
        UrlRequest request = m_tools.CreateUrlRequest();
        request.SetMethod(method);
        request.SetUrl(url);
        request.SetData(data);
        return Run(connection, request);
    }

    // Blocks until the request has ended and then gathers everything the tests compare. The result
    // of parsing the body is ignored, because many bodies, such as "arrived", are not JSON; `echo`
    // is of use only for replies from /echo. A test that needs the request afterwards, or sends it
    // twice, calls this directly instead of Send.
    static Reply Run(UrlConnection& connection, UrlRequest& request)
    {
        Reply reply;
        reply.started = connection.StartRequest(request);
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns a Reply. After a time-out the fields are still read.
        EXPECT_TRUE(WaitForEnd(connection));
        reply.lastError = connection.GetLastError();
        reply.requestFailed = request.IsIdleOrFailed();
        const cvwebtools::UrlResponse response = connection.GetUrlResponse();
        reply.status = response.GetResponseCode();
        response.GetDataAsString(reply.body);
        cvwebtools::json::Parse(reply.body, reply.echo);
        return reply;
    }

    static std::string Url(const std::string& path) { return s_server->Url(path); }

    cvwebtools::CvWebTools m_tools;
    static std::unique_ptr<test::WebToolsServer> s_server;
};

// A static member that is not inline needs this one definition. It is null until SetUpTestSuite
// has run, so Url may not be called earlier, for instance from a global initializer.
std::unique_ptr<test::WebToolsServer> WebToolsTransfer::s_server;

// The method's number is the index, so Get, Post, Head and Delete have to be 1 to 4 in that order;
// index 0 holds an empty name. Callers must pass one of these values, as the index is not checked.
const char* MethodName(int method)
{
    constexpr const char* kNames[] = {"", "GET", "POST", "HEAD", "DELETE"};
    return kNames[method];
}

}  // namespace

// The four methods in each of their 24 orders, one after the other on one connection that keeps its network
// connections: no request may carry what the one before left on the reused handle.
TEST_F(WebToolsTransfer, RunsTheMethodsInEveryOrderOnOneConnection)
{
    using M = UrlRequest::Method;
    // Ascending by value, which next_permutation needs as its start: it returns false on wrapping
    // round to the sorted order, so another start would leave orders out.
    std::array<int, 4> order = {M::Get, M::Post, M::Head, M::Delete};
    UrlConnection connection = m_tools.CreateUrlConnection();
    // The client ports the server has seen. A TCP connection keeps its port for life, so a port
    // that turns up again means that a network connection was reused.
    std::set<int> ports;
    int index = 0;
    do
    {
        for (const int method : order)
        {
            // The running number makes the data of each request unique, from "n=0&m=GET" on, so
            // data left over from the request before cannot be mistaken for the right one.
            const std::string data = "n=" + std::to_string(index++) + "&m=" + MethodName(method);
            const Reply reply = Send(connection, method, Url("/echo"), data);
            SCOPED_TRACE(data);
            ASSERT_EQ(reply.started, Result::Ok);
            ASSERT_EQ(reply.lastError, Result::Ok);
            EXPECT_EQ(reply.status, 200);
            EXPECT_FALSE(reply.requestFailed);
            if (method == M::Head)
            {
                // An answer to HEAD has no body, hence no echo to compare and no client port to
                // learn; the rest of the checks are skipped.
                EXPECT_TRUE(reply.body.empty());
                continue;
            }
            EXPECT_EQ(cvwebtools::json::AsString(reply.echo["method"]), MethodName(method));
            EXPECT_EQ(cvwebtools::json::AsString(reply.echo["body"]), method == M::Post ? data : "");
            EXPECT_EQ(cvwebtools::json::AsString(reply.echo["query"]), method == M::Post ? "" : data);
            // A POST opens a network connection of its own (see below); the others go on one already open.
            const int port = cvwebtools::json::AsInt(reply.echo["client_port"]);
            // The very first request has nothing to be compared with. Later GETs and DELETEs must
            // come from a known port, while a POST may add a new one to the set.
            if (!ports.empty() && method != M::Post)
            {
                EXPECT_TRUE(ports.contains(port)) << "the network connection was not reused";
            }
            ports.insert(port);
        }
    } while (std::next_permutation(order.begin(), order.end()));
    // 24 orders of 4 methods make 96 requests; a smaller number would mean that some orders were
    // never tried.
    EXPECT_EQ(index, 96);
}

// A server that has done a POST's work and then lost the connection must not see the POST again: a kept connection
// that dies is no licence to send what may have been taken.
TEST_F(WebToolsTransfer, SendsAPostOnceWhenItsKeptConnectionDiesAfterIt)
{
    UrlConnection connection = m_tools.CreateUrlConnection();
    ASSERT_EQ(Send(connection, UrlRequest::Get, Url("/echo")).status, 200);  // the connection is kept
    const Reply reset = Send(connection, UrlRequest::Post, Url("/reset?key=post"), "item=1");
    EXPECT_NE(reset.status, 200);
    // Asks the server for its count under the same key. "0" would mean that the POST never
    // arrived, "2" that it was sent again.
    EXPECT_EQ(Send(connection, UrlRequest::Get, Url("/handled?key=post")).body, "1");
}

TEST_F(WebToolsTransfer, SendsTheRequestsHeadersAndTheInstancesUserAgent)
{
    UrlConnection connection = m_tools.CreateUrlConnection();
    UrlRequest request = m_tools.CreateUrlRequest();
    request.SetUrl(Url("/echo"));
    EXPECT_EQ(request.AddHeader("X-First", "one"), Result::Ok);
    EXPECT_EQ(request.AddHeader(std::string("X-Second"), std::string("two")), Result::Ok);
    // The refused header leaves the request usable: it is sent below with the two good ones.
    EXPECT_EQ(request.AddHeader(nullptr, "x"), Result::InvalidArgument);
    // Sent twice: the second time carries the same lines, not a second "User-Agent".
    for (int sent = 0; sent < 2; ++sent)
    {
        const Reply reply = Run(connection, request);
        ASSERT_EQ(reply.status, 200);
        std::map<std::string, std::vector<std::string>> seen;
        for (const Json::Value& header : cvwebtools::json::Elements(reply.echo["headers"]))
            seen[cvwebtools::json::AsString(header[0])].push_back(cvwebtools::json::AsString(header[1]));
        // The map lists the values received under each name, so comparing with a list of one fails
        // on a repeated line as well as on a wrong value.
        EXPECT_EQ(seen["X-First"], std::vector<std::string>{"one"});
        EXPECT_EQ(seen["X-Second"], std::vector<std::string>{"two"});
        EXPECT_EQ(seen["User-Agent"], std::vector<std::string>{m_tools.GetUserAgent()});
        EXPECT_EQ(seen["Accept-Encoding"], std::vector<std::string>{UrlConnectionSettings().m_acceptEncoding});
    }
}

TEST_F(WebToolsTransfer, DecodesAGzipBody)
{
    std::string expected;
    for (int repeat = 0; repeat < kGzipRepeats; ++repeat)
        expected += kGzipText;
    UrlConnection connection = m_tools.CreateUrlConnection();
    const Reply reply = Send(connection, UrlRequest::Get, Url("/gzip"));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, expected);
    // The header still names the encoding although the body has already been decoded, so a caller
    // must not unpack the body a second time on its account.
    EXPECT_STREQ(connection.GetUrlResponse().GetHeaderField("content-encoding"), "gzip");
}

// A status of 400 or more is no failure of the transfer: the connection is ready, and only the request's state and
// the response tell it.
TEST_F(WebToolsTransfer, HandsBackErrorStatusesWithTheirBodies)
{
    UrlConnection connection = m_tools.CreateUrlConnection();
    for (const int status : {404, 500})
    {
        const Reply reply = Send(connection, UrlRequest::Get, Url("/status/" + std::to_string(status)));
        EXPECT_EQ(reply.started, Result::Ok);
        EXPECT_EQ(connection.GetState(), UrlConnection::Ready);
        EXPECT_EQ(reply.lastError, Result::Ok);
        EXPECT_TRUE(reply.requestFailed);
        EXPECT_EQ(reply.status, status);
        EXPECT_TRUE(connection.GetUrlResponse().IsHTTPError());
        EXPECT_EQ(reply.body, "status " + std::to_string(status) + " body");
    }
    // The same connection again: the marks of the 500 before it must not stick to a request that
    // succeeds.
    const Reply fine = Send(connection, UrlRequest::Get, Url("/status/200"));
    EXPECT_FALSE(fine.requestFailed);
    EXPECT_FALSE(connection.GetUrlResponse().IsHTTPError());
}

TEST_F(WebToolsTransfer, FollowsTenRedirectsAndRefusesAnEleventhAndOtherSchemes)
{
    struct Case
    {
        std::string url;
        Result lastError;
    };
    const Case cases[] = {
        {Url("/redirect/10"), Result::Ok},
        {Url("/redirect/11"), Result::TooManyRedirects},
        {Url("/to-file"), Result::UnsupportedProtocol},
        {"file:///etc/passwd", Result::UnsupportedProtocol},
        {"ftp://127.0.0.1/", Result::UnsupportedProtocol},
        {"http://[::1", Result::MalformedUrl},
        {"http://127.0.0.1:1/", Result::ConnectFailed},
    };
    UrlConnection connection = m_tools.CreateUrlConnection();
    for (const Case& c : cases)
    {
        const Reply reply = Send(connection, UrlRequest::Get, c.url);
        EXPECT_EQ(reply.lastError, c.lastError) << c.url;
        if (c.lastError == Result::Ok)
        {
            EXPECT_EQ(reply.body, "arrived");
            EXPECT_EQ(connection.GetUrlResponse().GetHeaderField("Location"), nullptr)
                << "only the last response's headers are kept";
            continue;
        }
        EXPECT_EQ(connection.GetState(), UrlConnection::Failed) << c.url;
        EXPECT_TRUE(reply.requestFailed) << c.url;
        // This holds for /redirect/11 as well, where the server did answer: a failed transfer
        // shows no status from the responses on the way.
        EXPECT_EQ(reply.status, 0) << c.url;
        const uint8_t* data = nullptr;
        // Starts at -1 so that the 0 checked below must have been written by GetData, which sets
        // the size even when it refuses.
        int size = -1;
        EXPECT_EQ(connection.GetUrlResponse().GetData(data, size), Result::InvalidState) << c.url;
        EXPECT_EQ(size, 0);
    }
}

// A server that answers nothing ends the transfer, through the total time-out or through the stall check.
TEST_F(WebToolsTransfer, GivesUpOnAServerThatStalls)
{
    // Each of the two settings changes one limit and leaves the other at its default, and the
    // expected error tells which limit ended the transfer.
    UrlConnectionSettings byTime;
    byTime.m_transferTimeout = 1;
    UrlConnectionSettings byStall;
    byStall.m_stallLimit = 2;
    // The first pair is spelled out so that the element type of the list can be deduced; the
    // second is converted to it.
    for (const auto& [settings, expected] : {std::pair{byTime, Result::TimedOut}, {byStall, Result::Cancelled}})
    {
        UrlConnection connection = m_tools.CreateUrlConnection(settings);
        const auto start = std::chrono::steady_clock::now();
        const Reply reply = Send(connection, UrlRequest::Get, Url("/stall"));
        EXPECT_EQ(reply.lastError, expected);
        EXPECT_EQ(connection.GetState(), UrlConnection::Failed);
        // Well below the 20 seconds that Run itself waits, so the end has to come from the
        // connection's own limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

TEST_F(WebToolsTransfer, RefusesABodyAboveTheCap)
{
    UrlConnectionSettings settings;
    // The cap is inclusive: 1000 bytes pass whole, while 1001 fail the transfer and leave an empty
    // body, not the first 1000 bytes.
    settings.m_maxBodyBytes = 1000;
    UrlConnection connection = m_tools.CreateUrlConnection(settings);
    const Reply fits = Send(connection, UrlRequest::Get, Url("/bytes?count=1000"));
    EXPECT_EQ(fits.lastError, Result::Ok);
    EXPECT_EQ(fits.body, std::string(1000, 'x'));
    const Reply above = Send(connection, UrlRequest::Get, Url("/bytes?count=1001"));
    EXPECT_EQ(above.lastError, Result::Failed);
    EXPECT_TRUE(above.body.empty());
}

TEST_F(WebToolsTransfer, CancelsARunningRequestOnce)
{
    UrlConnection connection = m_tools.CreateUrlConnection();
    UrlRequest request = m_tools.CreateUrlRequest();
    // The answer is held back far longer than this test waits, so an early end can only come from
    // the cancel.
    request.SetUrl(Url("/slow?ms=8000"));
    ASSERT_EQ(connection.StartRequest(request), Result::Ok);
    // Gives the update thread, which pauses 2 ms, ample time to dispatch the request, so that the
    // cancel meets a running transfer and not a queued one.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(request.SetUrl(Url("/echo")), Result::AlreadySent);
    // While a request runs there is no response.
    const cvwebtools::UrlResponse response = connection.GetUrlResponse();
    const uint8_t* data = nullptr;
    int size = 0;
    EXPECT_EQ(response.GetData(data, size), Result::InvalidState);
    EXPECT_EQ(response.GetResponseCode(), 0);
    EXPECT_FALSE(response.IsHTTPError());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(connection.CancelRequest(), Result::Ok);
    ASSERT_TRUE(WaitForEnd(connection, 5000));
    // Without the cancel almost 8 seconds would remain, so ending within 3 shows that it broke
    // into the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(connection.GetLastError(), Result::Cancelled);
    EXPECT_TRUE(request.IsIdleOrFailed());
    // The request has ended, so there is nothing left to cancel, and the second call reports that
    // instead of Ok.
    EXPECT_EQ(connection.CancelRequest(), Result::InvalidState);

    // The connection runs the next request as usual.
    const Reply next = Send(connection, UrlRequest::Get, Url("/echo"));
    EXPECT_EQ(next.status, 200);
}

TEST_F(WebToolsTransfer, KeepsTheLastOfRepeatedHeadersWhateverTheirCase)
{
    UrlConnection connection = m_tools.CreateUrlConnection();
    Send(connection, UrlRequest::Get, Url("/headers"));
    const cvwebtools::UrlResponse response = connection.GetUrlResponse();
    EXPECT_STREQ(response.GetHeaderField("X-TWICE"), "second");
    EXPECT_STREQ(response.GetHeaderField("x-mixed"), "case");
    EXPECT_EQ(response.GetHeaderField("X-Absent"), nullptr);
    // A header without a value gives the same nullptr as one that was never sent; a caller cannot
    // tell the two apart.
    EXPECT_EQ(response.GetHeaderField("X-Empty"), nullptr) << "a line without a value is not kept";
    EXPECT_STREQ(response.GetHeaderField("X-Trail"), "end");
    EXPECT_EQ(response.GetHeaderField(nullptr), nullptr);
}

// Nothing is escaped: the data goes out as given, after "?" for GET, HEAD and DELETE and as the body of a POST.
TEST_F(WebToolsTransfer, BuildsTheDataFromParameters)
{
    UrlConnection connection = m_tools.CreateUrlConnection();
    UrlRequest request = m_tools.CreateUrlRequest();
    request.SetUrl(Url("/echo"));
    // Parameters come out in order of their names, not as given: b stands before a here, yet the
    // query reads "a=1&b=2". AddParameter then appends c, and the refused d leaves no trace in the
    // data.
    request.SetParameters({{"b", "2"}, {"a", "1"}});
    request.AddParameter("c", std::string("x%20y"));
    EXPECT_EQ(request.AddParameter("d", static_cast<const char*>(nullptr)), Result::InvalidArgument);
    Reply reply = Run(connection, request);
    EXPECT_EQ(cvwebtools::json::AsString(reply.echo["query"]), "a=1&b=2&c=x%20y");

    // Once its run has ended, a request takes changes again, unlike while it runs, where they give
    // AlreadySent.
    request.SetMethod(UrlRequest::Post);
    // The length of 11 keeps the NUL and the text after it in the string; without it the
    // constructor would stop at the NUL by itself. The body that arrives is just "k=v", so data
    // ends at its first NUL, and it replaces the parameters set before.
    request.SetData(std::string("k=v\0ignored", 11));
    reply = Run(connection, request);
    EXPECT_EQ(cvwebtools::json::AsString(reply.echo["body"]), "k=v");
    EXPECT_EQ(cvwebtools::json::AsString(reply.echo["query"]), "");
}

// The report is built only when asked for; it holds the request's data, so no line of the log may show it.
TEST_F(WebToolsTransfer, ReportsATransferWithoutLoggingIt)
{
    UrlConnectionSettings settings;
    settings.m_report = true;
    UrlConnection connection = m_tools.CreateUrlConnection(settings);
    // Opened before the first transfer and read after the last, so the checks at the end cover all
    // three of them.
    host::LogCapture log;
    Send(connection, UrlRequest::Post, Url("/status/404"), "password=secret");
    Json::Value report;
    ASSERT_TRUE(cvwebtools::json::Parse(connection.GetReport(), report)) << connection.GetReport();
    const Json::Value& request = report["request"];
    EXPECT_EQ(cvwebtools::json::AsString(request["method"]), "POST");
    EXPECT_EQ(cvwebtools::json::AsString(request["protocol"]), "HTTP");
    EXPECT_EQ(cvwebtools::json::AsString(request["authority"]), "127.0.0.1");
    EXPECT_EQ(cvwebtools::json::AsInt(request["port"]), s_server->Port());
    EXPECT_EQ(cvwebtools::json::AsString(request["authority_port"]), "127.0.0.1:" + std::to_string(s_server->Port()));
    EXPECT_EQ(cvwebtools::json::AsString(request["path"]), "/status/404");
    EXPECT_EQ(cvwebtools::json::AsString(request["data"]), "password=secret");
    EXPECT_EQ(cvwebtools::json::AsString(report["timing"]["unit"]), "s");
    EXPECT_EQ(cvwebtools::json::AsInt(report["response"]["code"]), 404);
    EXPECT_EQ(cvwebtools::json::AsString(report["response"]["error_msg"]), "status 404 body");
    // For this error the body is given as `error_msg`, and there is no `data` beside it.
    EXPECT_FALSE(report["response"].isMember("data"));

    Send(connection, UrlRequest::Get, Url("/bytes?count=3"));
    ASSERT_TRUE(cvwebtools::json::Parse(connection.GetReport(), report));
    // The body is left out here and a note stands in its place, but its size is still reported.
    EXPECT_EQ(cvwebtools::json::AsString(report["response"]["data"]), "Data omitted due to content-type");
    EXPECT_EQ(cvwebtools::json::AsInt(report["response"]["data_size"]), 3);

    UrlConnection quiet = m_tools.CreateUrlConnection();
    // A transfer that fails to connect, so that the error path too is checked for leaking the
    // URL's query into the log.
    Send(quiet, UrlRequest::Get, "http://127.0.0.1:1/?token=hidden");
    // Without m_report the report is the JSON value null, still valid JSON and not an empty
    // string.
    EXPECT_EQ(quiet.GetReport(), "null\n");
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_FALSE(log.Contains("hidden"));
}

// Kept apart, the blocks of a body never reach the body; a streaming connection has no body to put them in at all.
TEST_F(WebToolsTransfer, KeepsBlocksApartWhenAskedTo)
{
    UrlConnectionSettings settings;
    settings.m_separateChunks = true;
    UrlConnection connection = m_tools.CreateUrlConnection(settings);
    const Reply reply = Send(connection, UrlRequest::Get, Url("/bytes?count=5000"));
    EXPECT_EQ(reply.lastError, Result::Ok);
    EXPECT_TRUE(reply.body.empty());
    std::string joined;
    for (const std::string& chunk : connection.TakeChunks())
        joined += chunk;
    // Only the joined blocks are compared, since how a body is cut depends on how it arrives.
    EXPECT_EQ(joined, std::string(5000, 'x'));
    // Taking the blocks empties the store, so a second call without a new transfer gives none.
    EXPECT_TRUE(connection.TakeChunks().empty());

    // m_separateChunks is still set, so the next connection asks for both, and even a body of five
    // bytes ends in Failed.
    settings.m_streaming = true;
    UrlConnection streaming = m_tools.CreateUrlConnection(settings);
    EXPECT_EQ(Send(streaming, UrlRequest::Get, Url("/bytes?count=5")).lastError, Result::Failed);
}

// Sixteen connections run side by side on the default group, each on a worker of its own, and every reply comes
// back to the connection that asked for it.
TEST_F(WebToolsTransfer, RunsManyConnectionsSideBySide)
{
    constexpr int kConnections = 16;
    constexpr int kRounds = 4;
    std::vector<UrlConnection> connections;
    for (int index = 0; index < kConnections; ++index)
        connections.push_back(m_tools.CreateUrlConnection());
    for (int round = 0; round < kRounds; ++round)
    {
        // Declared inside the round, so that the requests live until each of them has been waited
        // for.
        std::vector<UrlRequest> requests;
        for (int index = 0; index < kConnections; ++index)
        {
            requests.push_back(m_tools.CreateUrlRequest());
            // The index goes out in the query and comes back in the body, so a reply handed to the
            // wrong connection shows up as a wrong number.
            requests.back().SetUrl(Url("/slow?ms=20&c=" + std::to_string(index)));
            ASSERT_EQ(connections[index].StartRequest(requests.back()), Result::Ok);
        }
        for (int index = 0; index < kConnections; ++index)
        {
            // All sixteen were started before the first wait, so they overlap, and waiting for
            // them in order does not run them one by one.
            ASSERT_TRUE(WaitForEnd(connections[index]));
            EXPECT_EQ(connections[index].GetLastError(), Result::Ok);
            std::string body;
            connections[index].GetUrlResponse().GetDataAsString(body);
            EXPECT_EQ(body, "slow ms=20&c=" + std::to_string(index));
        }
    }
}
