/*
 * Drives the Nimbar facade through its whole life against servers on the local machine: bootstrap,
 * locating services, signing in, fetching the configuration and shutting down with calls still
 * open. Synchronous calls return their result, while asynchronous ones return once queued and
 * report through Completions::Record on a worker thread. The facade is a process-wide instance,
 * which the fixture destroys after each test. Several tests also compare thread and socket counts
 * to show that nothing is left running.
 */
#include "LoopbackServers.h"
#include "NimbarTestHome.h"
#include "Online/Support/ReferenceService.h"

#include "nimbar/config/Nimbar_Quorra.h"
#include "nimbar/config/Quorra.h"
#include "nimbar/core/BaseServiceManager.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/locator/Lumeth.h"
#include "nimbar/locator/Nimbar_Lumeth.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlConnection.h"
#include "cvwebtools/UrlEncoding.h"
#include "cvwebtools/UrlRequest.h"
#include "cvwebtools/UrlResponse.h"

#include "host/Log.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace
{

using nimbar::Nimbar;
namespace result = nimbar::result;

constexpr const char* kClientId = "2002:20020:1.0.0v:ios:appstore";

// For /proc/self/task this is the number of threads in the process, as each has one entry there.
size_t CountEntries(const char* folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

size_t CountSockets()
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        // A descriptor can close between being listed and being read, so an error skips the entry
        // instead of throwing. The iterator's own descriptor is listed too, but it leads to a
        // directory and is not counted.
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        // Socket links read "socket:" followed by a number, and rfind with position 0 tests for
        // that prefix.
        if (!error && target.string().rfind("socket:", 0) == 0)
            ++count;
    }
    return count;
}

/// The names of the process's threads, for a failure's message.
std::string ThreadNames()
{
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names += name + "; ";
    }
    return names;
}

/// Waits until the threads that a test started have ended.
::testing::AssertionResult ThreadsReturnTo(size_t count)
{
    // A thread's entry can stay in /proc for a moment after the thread was joined, so the count is
    // polled for up to ten seconds. Fewer threads than expected also pass.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CountEntries("/proc/self/task") > count)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << "threads left: " << ThreadNames();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ::testing::AssertionSuccess();
}

/// Completions by user tag, as the worker threads deliver them.
struct Completions
{
    // Guards byTag, which worker threads fill while the test waits.
    std::mutex mutex;
    std::condition_variable arrived;
    std::map<intptr_t, std::vector<std::pair<int32_t, int32_t>>> byTag;  ///< (operation code, result)

    static void Record(int32_t opCode, const std::string&, int32_t code, void* user);

    // Counts over all tags, so a call completed twice counts twice.
    size_t Total()
    {
        std::lock_guard lock(mutex);
        size_t total = 0;
        for (const auto& [tag, calls] : byTag)
            total += calls.size();
        return total;
    }

    // Waits until the test has seen this many completions in total, not this many new ones: after
    // WaitFor(1), the next call is waited for with WaitFor(2). Returns false after 20 seconds.
    bool WaitFor(size_t total)
    {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(20), [&] {
            // Adds up the calls itself, because the lock is held here and Total would lock the
            // same mutex again.
            size_t seen = 0;
            for (const auto& [tag, calls] : byTag)
                seen += calls.size();
            return seen >= total;
        });
    }
};

// The callback's user pointer carries the tag, so Record finds the object to write to through this
// global. It must be set for as long as a worker can complete a call.
Completions* g_completions = nullptr;

void Completions::Record(int32_t opCode, const std::string&, int32_t code, void* user)
{
    std::lock_guard lock(g_completions->mutex);
    // Appends instead of overwriting, so a call that completes twice shows up as a second pair
    // under its tag.
    g_completions->byTag[reinterpret_cast<intptr_t>(user)].emplace_back(opCode, code);
    g_completions->arrived.notify_all();
}

// Packs a number into the user pointer. It is turned back into a number in Record and must not be
// dereferenced.
void* Tag(intptr_t tag)
{
    return reinterpret_cast<void*>(tag);
}

class FacadeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_completions = &m_completions;
        // A sanitizer starts a thread of its own with the process's first thread; the counts begin after it.
        std::thread([] {}).join();
    }
    void TearDown() override
    {
        // Comes before the global is cleared, because shutting down completes the open calls with
        // a cancelled result and Record would then use a null pointer. A test may already have
        // destroyed the instance itself.
        Nimbar::DestroyInstance();
        g_completions = nullptr;
    }

    test::NimbarTestHome m_home;
    Completions m_completions;
};

TEST_F(FacadeTest, StartsNothingWithoutAServer)
{
    // Counted before GetInstance, so that threads and sockets opened by creating the facade would
    // show as well.
    const size_t threads = CountEntries("/proc/self/task");
    const size_t sockets = CountSockets();
    Nimbar* facade = Nimbar::GetInstance();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr), result::kNotLocated);
    // An asynchronous call that is refused at once returns its error directly and does not run its
    // callback. That is why the total below stays 0, with Tag(2) treated the same way.
    EXPECT_EQ(facade->Initialize(kClientId, true, &Completions::Record, Tag(1)), result::kNotLocated);
    int64_t time = 0;
    EXPECT_EQ(facade->GetServerTime(&time, true, &Completions::Record, Tag(2)), result::kNotInitialized);
    EXPECT_EQ(facade->GetServerTime(&time, false, nullptr, nullptr), result::kNotInitialized);
    std::string url;
    EXPECT_EQ(facade->GetServiceUrl("auth", &url, false, nullptr, nullptr), result::kNotInitialized);
    // The bound rules out a connection attempt that waits for a timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(Nimbar::IsInitialized());
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
    EXPECT_EQ(CountSockets(), sockets);
    EXPECT_EQ(m_completions.Total(), 0u);
    EXPECT_EQ(Nimbar::DestroyInstance(), 1);
}

/// Sets the zone of the calendar functions for its life.
class TimeZone
{
public:
    explicit TimeZone(const char* zone)
    {
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone()
    {
        // m_previous stays empty when the variable was not set, and then it is removed again
        // instead of being set to an empty zone.
        if (m_previous.empty())
            unsetenv("TZ");
        else
            setenv("TZ", m_previous.c_str(), 1);
        tzset();
    }

private:
    std::string m_previous;
};

TEST_F(FacadeTest, BootstrapsAgainstTheServiceAndTakesItsDateInEveryZone)
{
    test::ReferenceService service;
    // Must come before Initialize, which needs to know where the service is.
    service.ExportSettings();
    const size_t threads = CountEntries("/proc/self/task");
    Nimbar* facade = Nimbar::GetInstance();
    ASSERT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr), 0);
    EXPECT_TRUE(Nimbar::IsInitialized());
    // Initialising a second time with the same client is not an error.
    EXPECT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr), 0);

    for (const char* zone : {"America/New_York", "Europe/Paris"})
    {
        // The server's date is in GMT. Taken for local time it would be off by hours in at least
        // one of these zones, far beyond the one second allowed.
        TimeZone inZone(zone);
        int64_t serverTime = 0;
        ASSERT_EQ(facade->GetServerTime(&serverTime, false, nullptr, nullptr), 0) << zone;
        EXPECT_LE(std::llabs(serverTime - static_cast<int64_t>(std::time(nullptr))), 1) << zone;
    }

    // Written by a worker thread, so it is read only after the completion has arrived.
    int64_t asyncTime = 0;
    ASSERT_EQ(facade->GetServerTime(&asyncTime, true, &Completions::Record, Tag(7)), 0);
    ASSERT_TRUE(m_completions.WaitFor(1));
    EXPECT_EQ(m_completions.byTag[7], (std::vector<std::pair<int32_t, int32_t>>{{3001, 0}}));
    EXPECT_LE(std::llabs(asyncTime - static_cast<int64_t>(std::time(nullptr))), 1);

    std::string auth;
    EXPECT_EQ(facade->GetServiceUrl("auth", &auth, false, nullptr, nullptr), 0);
    EXPECT_FALSE(auth.empty());
    std::string named;
    // The service's own 404 is passed on for a name it does not know, while an empty name is
    // refused with a code of the client.
    EXPECT_EQ(facade->GetServiceUrl("nobody", &named, false, nullptr, nullptr), 404);
    EXPECT_EQ(facade->GetServiceUrl("", &named, false, nullptr, nullptr), result::kEmptyServiceName);

    const std::vector<test::LoggedRequest> log = service.Requests();
    ASSERT_GE(log.size(), 3u);
    // The first request is the bootstrap, with the colons of the client id percent-encoded in the
    // path. It goes to the plain listener; everything after it must use TLS.
    EXPECT_EQ(log[0].path, "/config/2002%3A20020%3A1.0.0v%3Aios%3Aappstore");
    EXPECT_EQ(log[0].listener, "plain");
    for (size_t index = 1; index < log.size(); ++index)
        EXPECT_EQ(log[index].listener, "tls") << log[index].path;

    std::string credential;
    // The last number chooses the part of the credential: 2 is the user name and 1 the password,
    // as AnonymousToken uses them below.
    EXPECT_EQ(facade->GetCredentialDetails(16, 2, credential), 0);
    EXPECT_EQ(credential.rfind("anonymous:", 0), 0u);
    EXPECT_EQ(Nimbar::DestroyInstance(), 1);
    // The count from before GetInstance must be reached again, so the facade's workers have ended.
    EXPECT_TRUE(ThreadsReturnTo(threads));

    // A restart of the game finds the same device account.
    nimbar::CorvantiID::ForgetCachedCVUID();
    ASSERT_EQ(Nimbar::GetInstance()->Initialize(kClientId, false, nullptr, nullptr), 0);
    std::string again;
    EXPECT_EQ(Nimbar::GetInstance()->GetCredentialDetails(16, 2, again), 0);
    EXPECT_EQ(again, credential);
}

/// The accounts that the service keeps, read from its state by another program.
int ServiceAccounts(const test::ReferenceService& service)
{
    const test::ProcessResult counted =
        test::RunPython("import sqlite3, sys\n"
                        "print(sqlite3.connect(sys.argv[1]).execute('SELECT COUNT(*) FROM accounts').fetchone()[0])\n",
                        {service.StateFile().string()});
    // A failed script gives -1, which cannot be taken for a count of accounts.
    return counted.exitCode == 0 ? std::atoi(counted.output.c_str()) : -1;
}

TEST_F(FacadeTest, SignsTheDeviceInOnceAndAgainAfterARestart)
{
    test::ReferenceService service;
    service.ExportSettings();
    // The service lives across both runs and keeps its accounts. The first run creates one; the
    // second starts with a new facade and no cached account, and has to sign in to the same one,
    // so the count stays 1.
    for (int run = 0; run < 2; ++run)
    {
        nimbar::CorvantiID::ForgetCachedCVUID();
        Nimbar* facade = Nimbar::GetInstance();
        ASSERT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr), 0) << run;
        ASSERT_EQ(facade->Authorize("auth", 16, false, nullptr, nullptr), 0) << run;
        EXPECT_FALSE(facade->GetAccessToken(16).empty()) << run;
        EXPECT_EQ(Nimbar::DestroyInstance(), 1);
        EXPECT_EQ(ServiceAccounts(service), 1) << run;
    }
    struct stat status
    {
    };
    ASSERT_EQ(stat((m_home.Path() / "Library" / "keychain.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

/// A token for the configuration scope, asked for in the test's own request.
std::string AnonymousToken(const std::string& authHost)
{
    // Uses its own web client, so the token does not depend on the facade's sign-in. The facade
    // must be initialised already, as it supplies the user name and password.
    cvwebtools::CvWebTools tools;
    EXPECT_EQ(tools.Initialize(), cvwebtools::Result::Ok);
    cvwebtools::UrlConnection connection = tools.CreateUrlConnection();
    cvwebtools::UrlRequest request = tools.CreateUrlRequest();
    std::string user;
    Nimbar* facade = Nimbar::GetInstance();
    facade->GetCredentialDetails(16, 2, user);
    std::string password;
    facade->GetCredentialDetails(16, 1, password);
    std::string data = "client_id=";
    // UrlEncode appends to data, so the form body is built up piece by piece. The client id
    // contains colons and has to be encoded.
    cvwebtools::UrlEncode(kClientId, data);
    data += "&username=";
    cvwebtools::UrlEncode(user, data);
    data += "&password=";
    cvwebtools::UrlEncode(password, data);
    data += "&grant_type=password&scope=config";
    request.SetMethod(cvwebtools::UrlRequest::Post);
    request.SetUrl("https://" + authHost + "/authorize");
    request.SetData(data);
    EXPECT_EQ(connection.StartRequest(request), cvwebtools::Result::Ok);
    // The request runs in the background and is polled, for at most 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (connection.IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string body;
    connection.GetUrlResponse().GetDataAsString(body);
    Json::Value document;
    cvwebtools::json::Parse(body, document);
    // The body is not checked for errors here; the caller tests whether the token is empty.
    return cvwebtools::json::AsString(cvwebtools::json::Member(document, "access_token"));
}

TEST_F(FacadeTest, FetchesTheConfigurationOnceAndThenOnlyItsEtag)
{
    test::ReferenceService service;
    service.ExportSettings();
    Nimbar* facade = Nimbar::GetInstance();
    ASSERT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr), 0);
    // The service is started before its manager is fetched from the slot, and the pointer is
    // checked before use.
    ASSERT_EQ(facade->GetQuorra().StartService(), 0);
    auto* quorra = static_cast<nimbar::Quorra*>(facade->GetServiceManager(nimbar::kSlotConfig));
    ASSERT_NE(quorra, nullptr);
    std::string authHost;
    ASSERT_EQ(facade->GetServiceUrl("auth", &authHost, false, nullptr, nullptr), 0);
    const std::string token = AnonymousToken(authHost);
    ASSERT_FALSE(token.empty());

    char* body = nullptr;
    int32_t length = 0;
    // An empty etag makes the request unconditional, so the full document is expected.
    ASSERT_EQ(quorra->GetConfig(&body, &length, "", token, "myprofile", "default", "", ""), 0);
    ASSERT_NE(body, nullptr);
    std::vector<nimbar::BaseJSONServiceResponse> reply;
    EXPECT_EQ(nimbar::BaseServiceManager::ParseJsonResponses(body, static_cast<size_t>(length), reply, 26), 0);
    // The body belongs to the caller and is released with free. The parsed reply is still read
    // afterwards, so it must not point into the body.
    std::free(body);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_TRUE(reply[0].GetJSONMessage().isMember("pointcut_actions"));
    const std::string etag = quorra->GetLastEtag();
    EXPECT_FALSE(etag.empty());
    std::string frontEndEtag;
    facade->GetQuorra().GetConfigEtag(frontEndEtag);
    // The front end and the service manager must report the same etag, since the game sees just
    // the front end.
    EXPECT_EQ(frontEndEtag, etag);

    // Reset because the first buffer was freed. If the call leaves the pointer alone on a 304, the
    // free below gets null, which does nothing.
    body = nullptr;
    EXPECT_EQ(quorra->GetConfig(&body, &length, etag, token, "myprofile", "default", "", ""), 304);
    std::free(body);
    EXPECT_EQ(quorra->GetLastEtag(), etag);

    const std::vector<test::LoggedRequest> log = service.Requests();
    ASSERT_GE(log.size(), 2u);
    // The two configuration requests are the last in the log, after the bootstrap, the locating
    // and the token request.
    const test::LoggedRequest& first = log[log.size() - 2];
    const test::LoggedRequest& second = log.back();
    EXPECT_EQ(first.path, "/configs/users/me");
    EXPECT_EQ(first.status, 200);
    // Without an etag the header is left out altogether rather than sent empty.
    EXPECT_EQ(first.headers.count("If-None-Match"), 0u);
    EXPECT_EQ(second.status, 304);
    EXPECT_EQ(second.headers.at("If-None-Match"), etag);
}

TEST_F(FacadeTest, AsksForTheConfigurationAsTheGameDoes)
{
    test::ReferenceService service;
    service.ExportSettings();
    Nimbar* facade = Nimbar::GetInstance();
    ASSERT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr), 0);
    nimbar::Nimbar_Quorra& config = facade->GetQuorra();

    // Filled by a worker thread, so it must stay alive until the completion has arrived.
    std::vector<nimbar::BaseJSONServiceResponse> reply;
    // Unlike the test above, this one neither starts the service nor passes a token: the front end
    // sees to both by itself.
    ASSERT_EQ(config.GetConfig(16, "", &reply, "myprofile", "default", "", "", true, &Completions::Record, Tag(1)), 0);
    ASSERT_TRUE(m_completions.WaitFor(1));
    EXPECT_EQ(m_completions.byTag[1], (std::vector<std::pair<int32_t, int32_t>>{{6501, 0}}));
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0].GetResponseType(), 26);
    std::string etag;
    EXPECT_EQ(config.GetConfigEtag(etag), 0);
    EXPECT_FALSE(etag.empty());

    ASSERT_EQ(config.GetConfig(16, etag, &reply, "myprofile", "default", "", "", true, &Completions::Record, Tag(2)),
              0);
    ASSERT_TRUE(m_completions.WaitFor(2));
    // A 304 reaches the callback as the result code. The reply keeps its one entry from the first
    // call, so "not modified" neither clears it nor adds to it, and the etag stays as it was.
    EXPECT_EQ(m_completions.byTag[2], (std::vector<std::pair<int32_t, int32_t>>{{6501, 304}}));
    EXPECT_EQ(reply.size(), 1u);
    std::string again;
    config.GetConfigEtag(again);
    EXPECT_EQ(again, etag);
}

TEST_F(FacadeTest, InitialisesOnceAtATime)
{
    // No answer comes from this server, which keeps the initialisation open for as long as the
    // test needs.
    test::SilentServer silent;
    setenv("SPEEDHALL_SERVER", silent.Address().c_str(), 1);
    Nimbar* facade = Nimbar::GetInstance();
    ASSERT_EQ(facade->Initialize(kClientId, true, &Completions::Record, Tag(1)), 0);
    // The asynchronous call returns as soon as it is queued. The test waits until a worker has
    // taken it up, since the refusal below depends on an initialisation being in progress.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Nimbar::IsInitializing() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr), result::kInitializing);
    EXPECT_EQ(Nimbar::DestroyInstance(), 1);
    // Read without waiting: the cancelled completion must have been delivered by the time
    // DestroyInstance returns.
    EXPECT_EQ(m_completions.byTag[1], (std::vector<std::pair<int32_t, int32_t>>{{501, result::kCancelled}}));
}

TEST_F(FacadeTest, InitialisesInTheBackgroundAndLocatesForACredential)
{
    test::ReferenceService service;
    service.ExportSettings();
    Nimbar* facade = Nimbar::GetInstance();
    ASSERT_EQ(facade->Initialize(kClientId, true, &Completions::Record, Tag(1)), 0);
    ASSERT_TRUE(m_completions.WaitFor(1));
    EXPECT_EQ(m_completions.byTag[1], (std::vector<std::pair<int32_t, int32_t>>{{501, 0}}));
    EXPECT_TRUE(Nimbar::IsInitialized());

    std::string url;
    // No locating is possible for this credential, so the synchronous call fails at once.
    EXPECT_EQ(facade->GetLumeth().GetServiceUrlForCredential(3, "nobody", &url, false, nullptr, nullptr),
              result::kNotLocated);
    // Remembers the length of the log, so that the requests of the initialisation are left out of
    // the check below.
    const size_t before = service.Requests().size();
    // Returning 0 just means that the call was queued; the service's 404 arrives with the
    // completion.
    EXPECT_EQ(facade->GetLumeth().GetServiceUrlForCredential(16, "nobody", &url, true, &Completions::Record, Tag(2)),
              0);
    ASSERT_TRUE(m_completions.WaitFor(2));
    // A name without a locate code of its own completes with code 0.
    EXPECT_EQ(m_completions.byTag[2], (std::vector<std::pair<int32_t, int32_t>>{{0, 404}}));
    const std::vector<test::LoggedRequest> sent = service.RequestsSince(before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/locate");
    std::map<std::string, std::string> keys;
    // Collected into a map, so the checks do not depend on the order of the query's keys.
    for (const test::LoggedKey& key : sent[0].query)
        keys[key.name] = key.value;
    EXPECT_EQ(keys["service"], "nobody");
    EXPECT_EQ(keys["client_id"], kClientId);
    EXPECT_EQ(keys["credential"].rfind("anonymous:", 0), 0u);
}

TEST_F(FacadeTest, RefusesABootstrapThatNamesNoSecureLocator)
{
    struct Case
    {
        int status;
        const char* body;
        int32_t result;
    };
    // An answer with status 200 still fails when the locator is a plain HTTP address, is missing,
    // is not a string or the body is not JSON. Other HTTP statuses are returned as they are.
    const Case cases[] = {
        {200, R"({"lumeth": "http://127.0.0.1:1", "status": "none"})", result::kNotLocated},
        {200, R"({"status": "none"})", result::kNotLocated},
        {200, R"({"lumeth": 5})", result::kNotLocated},
        {200, "not json", result::kNotLocated},
        {404, "", 404},
        {500, "", 500},
    };
    const size_t threads = CountEntries("/proc/self/task");
    Nimbar* facade = Nimbar::GetInstance();
    for (const Case& c : cases)
    {
        // Each case has its own server, so the address must be exported again. The facade stays
        // the same one, which shows that a failed attempt leaves neither an initialised state nor
        // a locator behind.
        test::CannedServer server(c.status, c.body);
        setenv("SPEEDHALL_SERVER", server.Address().c_str(), 1);
        EXPECT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr), c.result) << c.body;
        EXPECT_FALSE(Nimbar::IsInitialized()) << c.body;
        EXPECT_EQ(facade->GetServiceManager(nimbar::kSlotLocator), nullptr) << c.body;
    }
    // No server was started for this address, so the failure comes from the connection and not
    // from an HTTP status.
    setenv("SPEEDHALL_SERVER", "127.0.0.1:1", 1);
    EXPECT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr),
              cvwebtools::ToCode(cvwebtools::Result::ConnectFailed));
    {
        // The same client starts over once the bootstrap answers.
        test::CannedServer good(200, R"({"lumeth": "https://127.0.0.1:1"})");
        setenv("SPEEDHALL_SERVER", good.Address().c_str(), 1);
        EXPECT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr), 0);
        EXPECT_EQ(Nimbar::DestroyInstance(), 1);
    }
    EXPECT_TRUE(ThreadsReturnTo(threads));
}

TEST_F(FacadeTest, AnswersNamedServicesFromTheBootstrapAndRefusesPlainOnes)
{
    // Three ways to name a service: without a scheme, with HTTPS and with plain HTTP. The first
    // two are answered as they were written, path included, without asking the locator, where no
    // server was started. The third is refused.
    test::CannedServer server(200, R"({"lumeth": "https://127.0.0.1:1", "storage": "127.0.0.1:5",
                                 "portal": "https://127.0.0.1:6/game/", "auth": "http://127.0.0.1:7"})");
    setenv("SPEEDHALL_SERVER", server.Address().c_str(), 1);
    Nimbar* facade = Nimbar::GetInstance();
    ASSERT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr), 0);
    std::string url;
    EXPECT_EQ(facade->GetServiceUrl("storage", &url, false, nullptr, nullptr), 0);
    EXPECT_EQ(url, "127.0.0.1:5");
    EXPECT_EQ(facade->GetServiceUrl("portal", &url, false, nullptr, nullptr), 0);
    EXPECT_EQ(url, "https://127.0.0.1:6/game/");
    // A marker to show that a refused lookup does not touch the caller's string.
    url = "unchanged";
    // Begins just before the refused call, so that its message is caught.
    host::LogCapture capture;
    EXPECT_EQ(facade->GetServiceUrl("auth", &url, false, nullptr, nullptr), result::kNotLocated);
    EXPECT_EQ(url, "unchanged");
    EXPECT_TRUE(capture.Contains("names \"auth\" at an address that is not HTTPS")) << capture.Text();
    // The bootstrap's date is the server's time: 1994-11-06 08:49:37 UTC.
    auto* locator = static_cast<nimbar::Lumeth*>(facade->GetServiceManager(nimbar::kSlotLocator));
    EXPECT_EQ(nimbar::Lumeth::ParseHttpDate(locator->GetServerDate()), 784111777);
    // This bootstrap has no "status" entry, so the locator answers with its default text.
    EXPECT_EQ(locator->GetStatusInfo(), "Info Unavailable");
}

TEST_F(FacadeTest, ShutsDownMidRequestCompletingEachQueuedCallOnce)
{
    test::SilentServer silent;
    setenv("SPEEDHALL_SERVER", silent.Address().c_str(), 1);
    const size_t threads = CountEntries("/proc/self/task");
    Nimbar* facade = Nimbar::GetInstance();
    // Two calls, so that one can be in progress while the other still waits in the queue. Shutting
    // down has to complete both.
    ASSERT_EQ(facade->Initialize(kClientId, true, &Completions::Record, Tag(1)), 0);
    ASSERT_EQ(facade->Initialize(kClientId, true, &Completions::Record, Tag(2)), 0);
    // Gives a worker time to start the first request, so that the shutdown meets a connection in
    // use.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(m_completions.Total(), 0u);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Nimbar::DestroyInstance(), 1);
    // The server does not answer, so a shutdown that waited for the request to time out would take
    // too long. It has to break the request off.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    const std::vector<std::pair<int32_t, int32_t>> cancelled = {{501, result::kCancelled}};
    // Comparing the whole list also rules out a second completion for the same call.
    EXPECT_EQ(m_completions.byTag[1], cancelled);
    EXPECT_EQ(m_completions.byTag[2], cancelled);
    EXPECT_TRUE(ThreadsReturnTo(threads));
}

TEST_F(FacadeTest, ShutsDownWhileServiceCallsRunCompletingEachOnce)
{
    test::ReferenceService service;
    service.ExportSettings();
    Nimbar* facade = Nimbar::GetInstance();
    ASSERT_EQ(facade->Initialize(kClientId, false, nullptr, nullptr), 0);
    constexpr intptr_t kCalls = 8;
    // Sized in advance because workers write through pointers to the elements. Growing either
    // vector while calls are open would move them.
    std::vector<int64_t> times(kCalls, 0);
    std::vector<std::string> urls(kCalls);
    for (intptr_t call = 0; call < kCalls; ++call)
    {
        ASSERT_EQ(facade->GetServerTime(&times[call], true, &Completions::Record, Tag(call)), 0);
        // Tags from 100 up mark the lookups and those below 100 the time requests, so the check at
        // the end can tell them apart.
        ASSERT_EQ(facade->GetServiceUrl("nobody", &urls[call], true, &Completions::Record, Tag(100 + call)), 0);
    }
    // Long enough for some calls to finish and short enough that others may still be open; the
    // test accepts any mix.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(Nimbar::DestroyInstance(), 1);
    // Eight time requests and eight lookups make 16 completions. Any call lost or reported twice
    // during the shutdown changes the total or the count for its tag.
    EXPECT_EQ(m_completions.Total(), static_cast<size_t>(2 * kCalls));
    for (const auto& [tag, calls] : m_completions.byTag)
    {
        ASSERT_EQ(calls.size(), 1u) << tag;
        const int32_t code = calls[0].second;
        // Each call either ran to its normal end, which is 0 for the time and 404 for the unknown
        // service, or was cancelled. Any other code would mean that the shutdown leaked into a
        // result.
        if (tag < 100)
            EXPECT_TRUE(code == 0 || code == result::kCancelled) << tag << ": " << code;
        else
            EXPECT_TRUE(code == 404 || code == result::kCancelled) << tag << ": " << code;
    }
}

}  // namespace
