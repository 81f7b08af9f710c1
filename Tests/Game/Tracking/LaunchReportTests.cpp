/*
 * Checks the launch report: the encrypted query it posts, the files it keeps in the documents
 * directory and how it ends. Most tests use fake web views: Send makes a report and pumps the run
 * loop, the test lets the view finish or fail, and WaitForEnd turns the loop until the view is
 * gone. dateI holds the install date, and dateS the stamps of failed reports, which travel in the
 * body of a later one. The service test instead posts over HTTP to a reference service and reads
 * back what was kept. Home directory, device and run loop are process-wide, so the tests set them
 * up for themselves.
 */
#include "Game/Ads/FakeAdViews.h"
#include "Game/Ads/LinkOracle.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Support/ReferenceService.h"
#include "Platform/Platform.h"
#include "Platform/SendInfoInterface.h"
#include "Support/TestFiles.h"
#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlEncoding.h"
#include "cvwebtools/UrlResponse.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Directories.h"
#include "host/Reachability.h"
#include "host/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{

constexpr const char* kServer = "https://report.test:8443";
// 2026-12-30 09:40:00 UTC; the tests run in UTC.
constexpr int64_t kNow = 1798623600;
// kNow as the report writes it: the date, an underscore and the time. It matches only while the
// time zone is UTC.
constexpr const char* kNowText = "2026-12-30_09:40:00";

/// The launch report over a fake engine, in a home of its own, in UTC.
class LaunchReportTest : public testing::Test
{
protected:
    LaunchReportTest() : clock(kNow)
    {
        ::setenv("TZ", "UTC", 1);
        // Makes the C library take up the zone that was just set.
        tzset();
        host::SetHomeDirectory(m_home.Path().string());
        host::SetReachability(host::Reachability::WiFi);
        AdDeployment::Shared() = {};
        AdDeployment::Shared().adServer = kServer;
        // The report class remembers things from one report to the next, such as the last usable
        // game code, so they are cleared to keep the tests independent of their order.
        sendInfoInterface::ResetProcessState();
        // Copied before the fields are overwritten, so that the destructor can put the device
        // back.
        m_device = host::Device();
        host::Device().machine = "iPhone5,2";
        host::Device().systemVersion = "7.0";
        host::Device().locale.countryCode = "FR";
    }

    ~LaunchReportTest() override
    {
        // Pending work runs here, while the fake views and the clock are still alive; the members
        // are destroyed only after this body.
        host::RunLoop::Main().PumpEvents();
        host::RunLoop::Main().Reset();
        host::Device() = m_device;
        host::SetReachability(std::nullopt);
        AdDeployment::Reload();
        sendInfoInterface::ResetProcessState();
    }

    /// Builds a report and lets it post; the view that carries it.
    FakeWebViews::View* Send(bool resume = false, const char* version = "1.2.0", int language = 0)
    {
        // This handle is gone when Send returns, yet tests finish or fail the view afterwards, so
        // the report has to live on until it ends.
        const auto report = sendInfoInterface::Create();
        report->QZXSendGameInfo(language, version, "SPH2", resume, 42);
        host::RunLoop::Main().PumpEvents();
        return views.last();
    }

    // Reads the link of the latest report only, so it must be called before another report is
    // made.
    std::string Query() const { return DecryptedQuery(sendInfoInterface::LastLink()); }

    // No value means that the file does not exist, while an empty string means that it was
    // emptied. The checks of dateS tell the two apart.
    static std::optional<std::string> File(const char* name)
    {
        std::ifstream in(host::GetDirectory(host::Directory::Documents) + "/" + name, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void Write(const char* name, const std::string& text)
    {
        std::ofstream(host::GetDirectory(host::Directory::Documents) + "/" + name, std::ios::binary) << text;
    }

    /// Lets the run loop turn until the view has closed, which every end of a report does.
    void WaitForEnd()
    {
        for (int i = 0; i < 2000 && !views.views().empty(); ++i)
        {
            host::RunLoop::Main().PumpEvents();
            if (!views.views().empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(views.views().empty()) << "the report never ended";
    }

    FakeWebViews views;

private:
    test::TempDir m_home;

protected:
    host::ManualClock clock;

private:
    host::DeviceInfo m_device;
};

TEST_F(LaunchReportTest, TheFirstReportWritesTheInstallDateAndPostsTheEncryptedQuery)
{
    FakeWebViews::View* view = Send();
    ASSERT_NE(view, nullptr);
    // The install date is written on sending, before the view has finished or failed.
    EXPECT_EQ(File("dateI"), kNowText);

    ASSERT_EQ(view->loads.size(), 1u);
    const host::WebRequest& request = view->loads[0];
    EXPECT_EQ(request.method, "POST");
    // Without earlier failures the data field is still sent, only empty.
    EXPECT_EQ(request.body, "&data=");
    EXPECT_TRUE(request.url.starts_with(std::string(kServer) + "/redir/iphoneloading.php?data=")) << request.url;
    EXPECT_TRUE(request.url.ends_with("&enc=2")) << request.url;
    // The view just carries the request, so it is hidden and placed off the left edge.
    EXPECT_EQ(view->frame.x, -100);
    EXPECT_TRUE(view->hidden);

    const std::string mac = host::MacAddress();
    std::string escapedMac;
    for (const char c : mac)
        escapedMac += c == ':' ? std::string("%3A") : std::string(1, c);
    // Comparing the whole text also fixes the order of the keys. On a first report the install
    // date and the current date are the same.
    EXPECT_EQ(Query(), "game=SPH2&country=FR&lg=EN&ver=1.7.0&d=iPhone5%2C2&f=7.0&udid=" + escapedMac +
                           "&date_r=2026-12-30_09%3A40%3A00&g_ver=1.2.0&ddate=2026-12-30_09%3A40%3A00&ate=1&idfa=" +
                           host::AdvertisingIdentifier() + "&idfv=" + host::VendorIdentifier());

    view->finish();
    WaitForEnd();
    EXPECT_FALSE(File("dateS")) << "a delivered report makes no failure file";
}

TEST_F(LaunchReportTest, FailedReportsTravelWithTheNextDeliveredOne)
{
    // A failed launch report leaves its stamp and "#"; a failed resume report, as in the next
    // step, leaves the stamp and "F#".
    Send()->fail();
    WaitForEnd();
    EXPECT_EQ(File("dateS"), std::string(kNowText) + "#");

    host::AdvanceCalendar(60);
    // Nobody finishes or fails this view: without a network the report ends by itself and counts
    // as failed.
    host::SetReachability(host::Reachability::NotReachable);
    Send(true);
    WaitForEnd();  // the reachability check ends it
    host::SetReachability(host::Reachability::WiFi);

    host::AdvanceCalendar(60);
    FakeWebViews::View* view = Send(true);
    // 100 ms short of the 15 seconds after which a report gives up. The stamp is taken at that
    // moment and not on sending: sent at 09:42:00, it reads 09:42:15.
    clock.AdvanceMilliseconds(14'900);
    host::RunLoop::Main().Step();
    EXPECT_FALSE(views.views().empty()) << "not yet timed out";
    clock.AdvanceMilliseconds(100);
    host::RunLoop::Main().Step();
    WaitForEnd();
    EXPECT_EQ(File("dateS"), "2026-12-30_09:40:00#2026-12-30_09:41:00F#2026-12-30_09:42:15F#")
        << "the calendar moved on by 15 s";

    host::AdvanceCalendar(60);
    view = Send();
    // The body carries the file's text unchanged, with the stamps of launch and resume reports in
    // the order in which they failed.
    EXPECT_EQ(view->loads[0].body, "&data=2026-12-30_09:40:00#2026-12-30_09:41:00F#2026-12-30_09:42:15F#");
    view->finish();
    WaitForEnd();
    // Delivery empties the file but does not remove it.
    EXPECT_EQ(File("dateS"), "");
}

TEST_F(LaunchReportTest, EndsOnceWhicheverEndComesFirst)
{
    FakeWebViews::View* view = Send();
    view->fail();
    // A finish that follows the failure must not count as a delivery, which would empty the file.
    view->finish();
    WaitForEnd();
    EXPECT_EQ(File("dateS"), std::string(kNowText) + "#") << "the load's failure came first";

    view = Send(true);
    view->finish();
    view->fail();
    WaitForEnd();
    EXPECT_EQ(File("dateS"), "") << "the delivered report empties the file and the late failure adds nothing";
}

TEST_F(LaunchReportTest, TheFailureFileStopsGrowingPastItsLimit)
{
    const std::string full(sendInfoInterface::kMaxFailedStamps, '#');
    Write("dateS", full);
    Send()->fail();
    WaitForEnd();
    // The stamp has 19 characters and its "#" one more, so the file ends up 20 past the limit.
    // From then on a failure leaves it unchanged.
    EXPECT_EQ(File("dateS")->size(), full.size() + std::string(kNowText).size() + 1)
        << "at the limit it still takes one";

    const std::string over = *File("dateS");
    Send()->fail();
    WaitForEnd();
    EXPECT_EQ(File("dateS"), over);

    // Even past the limit the text is sent whole, and delivery empties the file, so that failures
    // can be noted again.
    FakeWebViews::View* view = Send();
    EXPECT_EQ(view->loads[0].body, "&data=" + over);
    view->finish();
    WaitForEnd();
    EXPECT_EQ(File("dateS"), "");
}

TEST_F(LaunchReportTest, CleansTheValuesThatGoIntoTheQuery)
{
    // An install date that is already there has to survive, so this one differs from the clock's.
    Write("dateI", "2020-01-02_03:04:05");
    Send(false, " 1.2 .3 ", 13)->finish();
    WaitForEnd();
    EXPECT_EQ(QueryValue(Query(), "g_ver"), "1.2.3") << "blanks do not reach the query";
    EXPECT_EQ(QueryValue(Query(), "lg"), "EN");
    EXPECT_EQ(QueryValue(Query(), "date_r"), "2020-01-02_03%3A04%3A05") << "the install date is kept";

    host::Device().locale.countryCode = "";
    host::Device().machine = "x&resume=1";
    // Made by hand because Send always passes "SPH2" as the game code.
    const auto report = sendInfoInterface::Create();
    report->QZXSendGameInfo(12, "1.2", "SP", false, 0);
    host::RunLoop::Main().PumpEvents();
    views.last()->finish();
    WaitForEnd();
    EXPECT_EQ(QueryValue(Query(), "game"), "SPH2") << "a code of two characters keeps the last one";
    EXPECT_EQ(QueryValue(Query(), "country"), "XX");
    EXPECT_EQ(QueryValue(Query(), "lg"), "TH");
    EXPECT_EQ(QueryValue(Query(), "d"), "x%26resume%3D1") << "a value cannot add keys";
    // A launch report leaves the resume key out altogether; only a resume report carries it, with
    // the value 1.
    EXPECT_EQ(Query().find("&resume="), std::string::npos);
}

TEST_F(LaunchReportTest, TheBridgeMakesResumeReportsOnlyAfterALaunchReport)
{
    Platform::SendResumeReport(2, "1.0", "SPH2", 42);
    host::RunLoop::Main().PumpEvents();
    EXPECT_TRUE(views.views().empty());

    Platform::SendLaunchReport(12, "1.0", "SPH2", 42);  // Arabic
    host::RunLoop::Main().PumpEvents();
    ASSERT_EQ(views.views().size(), 1u);
    // The bridge translates the language number: 12 gives AR here, while the same 12 passed
    // straight to the report gives TH in the test above.
    EXPECT_EQ(QueryValue(Query(), "lg"), "AR");
    views.last()->finish();
    WaitForEnd();

    Platform::SendResumeReport(9, "1.0", "SPH2", 42);  // Korean
    host::RunLoop::Main().PumpEvents();
    ASSERT_EQ(views.views().size(), 1u);
    EXPECT_EQ(QueryValue(Query(), "lg"), "KR");
    EXPECT_EQ(QueryValue(Query(), "resume"), "1");
    views.last()->finish();
    WaitForEnd();
}

TEST_F(LaunchReportTest, WithoutAReportServiceNothingIsMade)
{
    AdDeployment::Shared().adServer.clear();
    Send();
    EXPECT_TRUE(views.views().empty());
    // Without a server not even the install date is written, so it is left to the first report
    // that can be sent.
    EXPECT_FALSE(File("dateI"));

    ::setenv("SPEEDHALL_REPORT_URL", "https://elsewhere.test:1/", 1);
    Send();
    ::unsetenv("SPEEDHALL_REPORT_URL");
    // The variable takes the place of the cleared server, and the slash at its end is not doubled
    // in the link.
    EXPECT_TRUE(sendInfoInterface::LastLink().starts_with("https://elsewhere.test:1/redir/iphoneloading.php?data="));
    views.last()->finish();
    WaitForEnd();
}

/// A browser engine that loads over HTTP, as the desktop's does: a POST's body goes as the form that the engine
/// builds from its pairs. The load finishes once any HTTP answer has arrived and fails when none does.
class HttpWebView final : public host::WebView
{
public:
    explicit HttpWebView(host::WebViewEvents events) : m_events(std::move(events)) {}

    void Load(const host::WebRequest& request) override
    {
        std::string body;
        // The body "&data=" splits into an empty part and "data=". The empty name is dropped
        // below, which leaves "data=".
        for (const std::string& pair : Split(request.body))
        {
            const size_t equals = pair.find('=');
            std::string name;
            std::string value;
            std::string escapedValue;
            cvwebtools::UrlDecode(pair.substr(0, equals), name);
            cvwebtools::UrlDecode(equals == std::string::npos ? "" : pair.substr(equals + 1), value);
            // Decoding first keeps a value that is already escaped from being escaped twice. The
            // "#" after a stamp goes out as %23.
            cvwebtools::UrlEncode(value, escapedValue);
            if (!name.empty())
                body += (body.empty() ? "" : "&") + name + "=" + escapedValue;
        }
        const bool answered = Post(request.url, body);
        // Post has blocked until the end of the request, but the outcome goes through the run
        // loop, so no event fires inside Load. The events are copied because the view may be gone
        // by then.
        host::RunLoop::Main().Post([events = m_events, answered] {
            if (answered && events.loadFinished)
                events.loadFinished();
            else if (!answered && events.loadFailed)
                events.loadFailed({"test", 1, "no answer", false});
        });
    }
    void LoadHtml(const std::string&, const std::string&) override {}
    void Stop() override {}
    void Reload() override {}
    void GoBack() override {}
    void GoForward() override {}
    bool CanGoBack() const override { return false; }
    bool CanGoForward() const override { return false; }
    void SetFrame(const host::WebViewFrame&) override {}
    void SetHidden(bool) override {}
    void Evaluate(const std::string&, std::function<void(std::optional<std::string>)> done) override { done({}); }
    void Snapshot(const std::string&, std::function<void(bool)> done) override { done(false); }

private:
    static std::vector<std::string> Split(const std::string& text)
    {
        std::vector<std::string> parts;
        // The loop also runs when start equals the size, so empty text gives one empty part. After
        // the last "&" find returns npos, which min turns into the end of the text.
        for (size_t start = 0; start <= text.size();)
        {
            const size_t end = std::min(text.find('&', start), text.size());
            parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return parts;
    }

    static bool Post(const std::string& url, const std::string& body)
    {
        cvwebtools::CvWebTools tools;
        tools.Initialize();
        cvwebtools::UrlConnectionSettings settings;
        settings.m_caCertificatePath = host::CertificateAuthorityFile();
        cvwebtools::UrlConnection connection = tools.CreateUrlConnection(settings);
        cvwebtools::UrlRequest request = tools.CreateUrlRequest();
        request.SetMethod(cvwebtools::UrlRequest::Post);
        request.SetUrl(url);
        request.AddHeader("Content-Type", "application/x-www-form-urlencoded");
        request.SetData(body);
        connection.StartRequest(request);
        while (connection.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Any status code counts as an answer, a 404 or 500 too. It has to be read before the
        // connection is released.
        const bool answered = connection.GetUrlResponse().GetResponseCode() > 0;
        request.Release();
        connection.Release();
        // Comes last, after the request and the connection made by these tools have been released.
        tools.Terminate(500);
        return answered;
    }

    host::WebViewEvents m_events;
};

/// What the reference service kept of the launch reports, one line each: resume flag, game, language and stamps.
std::vector<std::string> KeptReports(const test::ReferenceService& service)
{
    // The script reads the state file through the service's own modules, so this test need not
    // know its layout. A report without failures prints "-", which keeps five fields in each line.
    const test::ProcessResult result = test::RunPython(R"(
import sys
sys.path.insert(0, sys.argv[2])
from Service import reports
from Service.state import State
for kept in reports.launch_reports(State(sys.argv[1])):
    r = kept["report"]
    print(int(kept["resume"]), r["game"], r["lg"], r["g_ver"], "".join(f["time"] + ("F#" if f["resume"] else "#") for f in kept["failed"]) or "-")
)",
                                                       {service.StateFile().string(), SPEEDHALL_SOURCE_DIR});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> lines;
    std::istringstream text(result.output);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

TEST(LaunchReportService, TakesTheReportsAndTheFailuresThatTravelWithThem)
{
    ::setenv("TZ", "UTC", 1);
    tzset();
    test::ReferenceService service;
    service.ExportSettings();
    test::TempDir home;
    host::SetHomeDirectory(home.Path().string());
    host::SetReachability(host::Reachability::WiFi);
    sendInfoInterface::ResetProcessState();
    ::setenv("SPEEDHALL_REPORT_URL", service.ReportUrl().c_str(), 1);
    host::SetWebViewFactory([](host::WebViewEvents events) { return std::make_unique<HttpWebView>(events); });

    const auto send = [](bool resume) {
        const auto report = sendInfoInterface::Create();
        report->QZXSendGameInfo(2, "1.0 beta", "SPH2", resume, 42);
        // Waits on the report itself, since this factory keeps no list of open views. The limit is
        // 3000 turns with 2 ms of sleep each, besides the time that Load blocks.
        for (int i = 0; i < 3000 && !report->hasEnded(); ++i)
        {
            host::RunLoop::Main().PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(report->hasEnded());
    };
    send(false);
    // With the service down this resume gets no answer and leaves its stamp in dateS; the one
    // after the restart delivers it.
    service.Stop();
    send(true);  // nothing answers
    service.Restart();
    send(true);

    // Put back before the checks, because a fatal one returns at once and would leave these
    // process-wide settings to later tests.
    host::SetWebViewFactory({});
    ::unsetenv("SPEEDHALL_REPORT_URL");
    host::SetReachability(std::nullopt);
    host::RunLoop::Main().Reset();

    const std::vector<std::string> kept = KeptReports(service);
    // Three reports were made but only two arrived, so the failed one shows up just as a stamp in
    // the second line.
    ASSERT_EQ(kept.size(), 2u);
    // Language 2 is sent as DE, and "1.0 beta" has lost its blank.
    EXPECT_EQ(kept[0], "0 SPH2 DE 1.0beta -");
    ASSERT_TRUE(kept[1].starts_with("1 SPH2 DE 1.0beta ")) << kept[1];
    EXPECT_TRUE(kept[1].ends_with("F#")) << "the resume that found no service travels with the next one: " << kept[1];
    // Each stamp ends in one "#", so a single one means that exactly one failure travelled.
    EXPECT_EQ(std::count(kept[1].begin(), kept[1].end(), '#'), 1);
}

}  // namespace
