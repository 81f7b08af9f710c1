#include "Game/Ads/FakeAdViews.h"
#include "Game/Ads/LinkOracle.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Platform/Platform.h"
#include "Platform/SendInfoInterface.h"
#include "Support/TestFiles.h"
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
constexpr const char* kNowText = "2026-12-30_09:40:00";

/// The launch report over a fake engine, in a home of its own, in UTC.
class LaunchReportTest : public testing::Test
{
protected:
    LaunchReportTest() : clock(kNow)
    {
        ::setenv("TZ", "UTC", 1);
        tzset();
        host::SetHomeDirectory(m_home.Path().string());
        host::SetReachability(host::Reachability::WiFi);
        AdDeployment::Shared() = {};
        AdDeployment::Shared().adServer = kServer;
        sendInfoInterface::ResetProcessState();
        m_device = host::Device();
        host::Device().machine = "iPhone5,2";
        host::Device().systemVersion = "7.0";
        host::Device().locale.countryCode = "FR";
    }

    ~LaunchReportTest() override
    {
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
        const auto report = sendInfoInterface::Create();
        report->QZXSendGameInfo(language, version, "SPH2", resume, 42);
        host::RunLoop::Main().PumpEvents();
        return views.last();
    }

    std::string Query() const { return DecryptedQuery(sendInfoInterface::LastLink()); }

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
    EXPECT_EQ(File("dateI"), kNowText);

    ASSERT_EQ(view->loads.size(), 1u);
    const host::WebRequest& request = view->loads[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "&data=");
    EXPECT_TRUE(request.url.starts_with(std::string(kServer) + "/redir/iphoneloading.php?data=")) << request.url;
    EXPECT_TRUE(request.url.ends_with("&enc=2")) << request.url;
    EXPECT_EQ(view->frame.x, -100);
    EXPECT_TRUE(view->hidden);

    const std::string mac = host::MacAddress();
    std::string escapedMac;
    for (const char c : mac)
        escapedMac += c == ':' ? std::string("%3A") : std::string(1, c);
    EXPECT_EQ(Query(), "game=SPH2&country=FR&lg=EN&ver=1.7.0&d=iPhone5%2C2&f=7.0&udid=" + escapedMac +
                           "&date_r=2026-12-30_09%3A40%3A00&g_ver=1.2.0&ddate=2026-12-30_09%3A40%3A00&ate=1&idfa=" +
                           host::AdvertisingIdentifier() + "&idfv=" + host::VendorIdentifier());

    view->finish();
    WaitForEnd();
    EXPECT_FALSE(File("dateS")) << "a delivered report makes no failure file";
}

TEST_F(LaunchReportTest, FailedReportsTravelWithTheNextDeliveredOne)
{
    Send()->fail();
    WaitForEnd();
    EXPECT_EQ(File("dateS"), std::string(kNowText) + "#");

    host::AdvanceCalendar(60);
    Send(true);
    host::SetReachability(host::Reachability::NotReachable);
    WaitForEnd();  // the reachability check ends it
    host::SetReachability(host::Reachability::WiFi);

    host::AdvanceCalendar(60);
    FakeWebViews::View* view = Send(true);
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
    EXPECT_EQ(view->loads[0].body, "&data=2026-12-30_09:40:00#2026-12-30_09:41:00F#2026-12-30_09:42:15F#");
    view->finish();
    WaitForEnd();
    EXPECT_EQ(File("dateS"), "");
}

TEST_F(LaunchReportTest, EndsOnceWhicheverEndComesFirst)
{
    FakeWebViews::View* view = Send();
    view->fail();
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
    EXPECT_EQ(File("dateS")->size(), full.size() + std::string(kNowText).size() + 1)
        << "at the limit it still takes one";

    const std::string over = *File("dateS");
    Send()->fail();
    WaitForEnd();
    EXPECT_EQ(File("dateS"), over);

    FakeWebViews::View* view = Send();
    EXPECT_EQ(view->loads[0].body, "&data=" + over);
    view->finish();
    WaitForEnd();
    EXPECT_EQ(File("dateS"), "");
}

TEST_F(LaunchReportTest, CleansTheValuesThatGoIntoTheQuery)
{
    Write("dateI", "2020-01-02_03:04:05");
    Send(false, " 1.2 .3 ", 13)->finish();
    WaitForEnd();
    EXPECT_EQ(QueryValue(Query(), "g_ver"), "1.2.3") << "blanks do not reach the query";
    EXPECT_EQ(QueryValue(Query(), "lg"), "EN");
    EXPECT_EQ(QueryValue(Query(), "date_r"), "2020-01-02_03%3A04%3A05") << "the install date is kept";

    host::Device().locale.countryCode = "";
    host::Device().machine = "x&resume=1";
    const auto report = sendInfoInterface::Create();
    report->QZXSendGameInfo(12, "1.2", "SP", false, 0);
    host::RunLoop::Main().PumpEvents();
    views.last()->finish();
    WaitForEnd();
    EXPECT_EQ(QueryValue(Query(), "game"), "SPH2") << "a code of two characters keeps the last one";
    EXPECT_EQ(QueryValue(Query(), "country"), "XX");
    EXPECT_EQ(QueryValue(Query(), "lg"), "TH");
    EXPECT_EQ(QueryValue(Query(), "d"), "x%26resume%3D1") << "a value cannot add keys";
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
    EXPECT_FALSE(File("dateI"));

    ::setenv("SPEEDHALL_REPORT_URL", "https://elsewhere.test:1/", 1);
    Send();
    ::unsetenv("SPEEDHALL_REPORT_URL");
    EXPECT_TRUE(sendInfoInterface::LastLink().starts_with("https://elsewhere.test:1/redir/iphoneloading.php?data="));
    views.last()->finish();
    WaitForEnd();
}

}  // namespace
