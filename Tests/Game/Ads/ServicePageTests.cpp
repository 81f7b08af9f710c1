#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/AdHttp.h"
#include "Online/Ads/Platform/CorvantiInterstitial.h"
#include "Online/Ads/Platform/WelcomeScreen.h"
#include "Online/Support/ReferenceService.h"
#include "Support/TestFiles.h"
#include "Support/VirtualDisplay.h"
#include "host/RunLoop.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <thread>

using testing::HasSubstr;

namespace
{

/// A loopback port that nothing listens on now.
int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

bool TurnUntil(const std::function<bool()>& done, int seconds = 60)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        host::RunLoop::Main().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// The colour of the screen at a point, as ImageMagick reads it ("srgb(18,32,46)").
std::string PixelAt(const std::filesystem::path& file, int x, int y)
{
    return test::RunProcess({"convert", file.string(), "-format",
                             "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]", "info:"})
        .output;
}

/// The whole screen of the display, as the player would see it, as a PNG, once the point shows the page's colour:
/// the engine paints a little after the page has loaded. False when it never does within 10 s.
bool ScreenShotOfPage(const std::string& display, const std::filesystem::path& file, int x, int y)
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (test::RunProcess({"import", "-display", display, "-window", "root", file.string()}).exitCode == 0 &&
            PixelAt(file, x, y).find("(18,32,46)") != std::string::npos)
            return true;
    }
    return false;
}

/// The service's pages in the desktop's browser engine on a display of its own.
class ServicePageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (m_display.Name().empty())
            GTEST_SKIP() << "Xvfb could not start";
        setenv("DISPLAY", m_display.Name().c_str(), 1);
        m_service =
            std::make_unique<test::ReferenceService>(std::vector<std::string>{"--tls-port", std::to_string(m_tlsPort)});
        m_service->ExportSettings();
        AdDeployment::Shared() = {};
        AdDeployment::Shared().adServer = "https://127.0.0.1:" + std::to_string(m_tlsPort);
    }

    void TearDown() override
    {
        WelcomeScreen::sharedWelcomeScreen().quitWelcomeScreen();
        CorvantiInterstitial::sharedCorvantiInterstitial().quitInterstitial();
        host::RunLoop::Main().PumpEvents();
        AdHttp::SetShared(nullptr);
        AdDeployment::Reload();
        host::RunLoop::Main().Reset();
    }

    /// Where a test's screenshots go: `$SPEEDHALL_KEEP_SNAPSHOTS`, or a folder that goes with the test.
    std::filesystem::path ShotPath(const std::string& name) const
    {
        const char* keep = std::getenv("SPEEDHALL_KEEP_SNAPSHOTS");
        return (keep != nullptr ? std::filesystem::path(keep) : m_shots.Path()) / name;
    }

    test::VirtualDisplay m_display;
    int m_tlsPort = FreePort();
    std::unique_ptr<test::ReferenceService> m_service;
    test::TempDir m_shots;
};

TEST_F(ServicePageTest, TheWelcomePageShowsOnceItsValueMatchesAndDownloadsKeepTheirCacheOn304)
{
    WelcomeScreen& welcome = WelcomeScreen::sharedWelcomeScreen();
    welcome.showOnView(0, "2.0.1");
    ASSERT_TRUE(TurnUntil([&] { return welcome.isOnScreen() || !welcome.isInWelcomeScreen(); }));
    ASSERT_TRUE(welcome.isOnScreen()) << "the page did not pass its validation";
    // The service's page background fills the centred window; the game's screen around it is black here.
    const std::filesystem::path shot = ShotPath("welcome-page.png");
    ASSERT_TRUE(ScreenShotOfPage(m_display.Name(), shot, 568, 300));
    EXPECT_THAT(PixelAt(shot, 20, 20), HasSubstr("(0,0,0)"));
    welcome.quitWelcomeScreen();

    // The CRM's pages: the second download of the same page sends its tag and is answered 304.
    welcome.deleteWSForId("spring");
    for (int start = 0; start < 2; ++start)
    {
        welcome.downloadWSWithIdArrayString("spring", 0, "2.0.1");
        ASSERT_TRUE(TurnUntil([&] { return !welcome.isDownloading(); }));
        ASSERT_TRUE(welcome.isWSReadyForId("spring", 0));
    }
    std::vector<test::LoggedRequest> pages;
    for (const test::LoggedRequest& request : m_service->Requests())
        if (request.path == "/redir/ads/splashscreen_view.php")
            pages.push_back(request);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].status, 200);
    EXPECT_FALSE(pages[1].headers.contains("If-None-Match"));
    EXPECT_EQ(pages[2].status, 304);
    EXPECT_EQ(pages[2].headers.at("If-None-Match"), test::ReadFile(welcome.getETagFilePathForWSWithId("spring", 0)));
    EXPECT_THAT(test::ReadFile(welcome.getFilePathForWSWithId("spring", 0)), HasSubstr("Speedhall 2 news spring"));
}

TEST_F(ServicePageTest, AnInterstitialShowsOverTheWholeScreen)
{
    CorvantiInterstitial& page = CorvantiInterstitial::sharedCorvantiInterstitial();
    page.showOnView(0, "SPH2", "2.0.1", 0);
    ASSERT_TRUE(TurnUntil([&] { return page.isOnScreen() || !page.isInInterstitial(); }));
    ASSERT_TRUE(page.isOnScreen());
    const std::filesystem::path shot = ShotPath("interstitial.png");
    ASSERT_TRUE(ScreenShotOfPage(m_display.Name(), shot, 20, 20));
    EXPECT_THAT(PixelAt(shot, 1100, 620), HasSubstr("(18,32,46)"));
}

}  // namespace
