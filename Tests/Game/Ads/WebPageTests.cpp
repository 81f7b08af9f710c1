/*
 * Drives the interstitial, the welcome screen and the in-game browser against fake web engines and
 * a fake network, and checks what they load, which links they handle themselves and what they
 * report or store. A show call makes a fake view; the test then plays the engine's part with
 * navigate, finish or fail. Page downloads wait in the fake network until the test answers or
 * fails them. The three page objects are process-wide singletons, so a test has to close them and
 * run the main loop's queued work before the next page opens. Links carry an encrypted query,
 * which the tests decrypt to learn the token that a valid page must answer with.
 */
#include "FakeAdServices.h"
#include "FakeAdViews.h"
#include "LinkOracle.h"
#include "Online/Ads/AdLinkQuery.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/CorvantiInterstitial.h"
#include "Online/Ads/Platform/InGameBrowser.h"
#include "Online/Ads/Platform/WelcomeScreen.h"
#include "Online/CAdLinkHandler.h"
#include "Support/TestFiles.h"
#include "host/Alerts.h"
#include "host/Clock.h"
#include "host/RunLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{

// Page links are built on this base, and a navigation back to it is let through: the last row of
// the filter test loads.
constexpr const char* kServer = "https://ads.test:8443";
// A navigation that begins with this prefix goes to the URL opener instead of the page, and closes
// the page.
constexpr const char* kStore = "http://store.test/app/";

/// What the interstitial tells its delegate.
struct RecordingDelegate final : CorvantiInterstitialDelegate
{
    // Kept in order of arrival, because the order is part of the contract: a failure reports
    // "ended" before "failed".
    std::vector<std::string> reports;
    void CorvantiInterstitialDidFinishLoading(int32_t type) override
    {
        reports.push_back("loaded " + std::to_string(type));
    }
    void CorvantiInterstitialDidFailToLoad(int32_t type) override
    {
        reports.push_back("failed " + std::to_string(type));
    }
    void CorvantiInterstitialEnded(int32_t type) override { reports.push_back("ended " + std::to_string(type)); }
};

/// The ad views with fake engines, a fake network, the desktop's browser replaced and the link handler in place.
class AdPageTest : public testing::Test
{
protected:
    // Clears the shared deployment before filling it, so that only the server and store prefix set
    // here decide what a link matches.
    void SetUp() override
    {
        AdDeployment::Shared() = {};
        AdDeployment::Shared().adServer = kServer;
        AdDeployment::Shared().storePrefixes = {kStore};
        auto http = std::make_unique<FakeAdHttp>();
        // Taken before the move, which leaves `http` empty. The fixture only observes the fake
        // network through this pointer; ownership goes to AdHttp, so the pointer is not to be used
        // once TearDown has passed null.
        m_http = http.get();
        AdHttp::SetShared(std::move(http));
        // The opener captures the fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        host::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    // The delegate is detached first: tests keep it as a local, which is gone when TearDown runs,
    // and the quit that follows would report "ended" to it. The pages are closed and the loop is
    // turned while the fake network and the opener are still in place, and only then are those
    // removed.
    void TearDown() override
    {
        CorvantiInterstitial::sharedCorvantiInterstitial().setDelegate(nullptr);
        CorvantiInterstitial::sharedCorvantiInterstitial().quitInterstitial();
        WelcomeScreen::sharedWelcomeScreen().quitWelcomeScreen();
        InGameBrowser::sharedInGameBrowser().quitIGB();
        Turn();
        host::SetUrlOpener({});
        AdHttp::SetShared(nullptr);
        AdDeployment::Reload();
        // Alerts outlive the page that raised them, as the no-internet alert does, so they are
        // answered until the call reports that none was left.
        while (host::AnswerAlert(0))
            ;
        host::RunLoop::Main().Reset();
    }

    // Runs the work queued on the main loop. Download requests, the answer to the validation
    // script and the clean-up after a quit are checked only after such a turn.
    static void Turn() { host::RunLoop::Main().PumpEvents(); }

    FakeWebViews views;
    FakeAdHttp* m_http = nullptr;
    std::vector<std::string> opened;
    FakeLinkServices linkServices;
    // Holds a pointer to `linkServices`, so it must stay declared after it: members are built in
    // this order and destroyed in reverse.
    CAdLinkHandler links{&linkServices};
};

using WebInterstitial = AdPageTest;

// Types 0 to 3 cover four different pages, and 7 stands for an unknown type, which falls back to
// the page of type 0.
TEST_F(WebInterstitial, LoadsHiddenAndShowsOnceLoaded)
{
    RecordingDelegate delegate;
    CorvantiInterstitial& page = CorvantiInterstitial::sharedCorvantiInterstitial();
    page.setDelegate(&delegate);
    for (const auto& [type, path] :
         std::vector<std::pair<int, std::string>>{{0, "/redir/ads/interstitial_view.php?data="},
                                                  {1, "/redir/freecash/ro_view.php?data="},
                                                  {2, "/redir/freecash/rv_view.php?data="},
                                                  {3, "/redir/freecash/cinema_view.php?data="},
                                                  {7, "/redir/ads/interstitial_view.php?data="}})
    {
        delegate.reports.clear();
        // Empty strings are accepted here and still give a complete link. The single view with a
        // single load below shows that the second call neither opened another view nor loaded
        // again.
        page.showOnView(0, "", "", type);
        page.showOnView(0, "SPH2", "1.0", type);  // ignored while open
        ASSERT_EQ(views.views().size(), 1u) << type;
        FakeWebViews::View& view = *views.last();
        ASSERT_EQ(view.loads.size(), 1u);
        EXPECT_TRUE(view.loads[0].url.starts_with(kServer + path)) << view.loads[0].url;
        EXPECT_TRUE(view.loads[0].url.ends_with("&enc=2"));
        EXPECT_TRUE(view.hidden);
        view.finish();
        view.finish();  // a second frame changes nothing
        EXPECT_FALSE(view.hidden);
        EXPECT_THAT(delegate.reports, ElementsAre("loaded " + std::to_string(type)));
        page.quitInterstitial();
        Turn();
        EXPECT_THAT(delegate.reports, ElementsAre("loaded " + std::to_string(type), "ended " + std::to_string(type)));
        // The closed view has left the list by now, so the `view` reference must not be read after
        // this turn.
        EXPECT_TRUE(views.views().empty());
    }
}

TEST_F(WebInterstitial, TheFilterActsOnEachPrefixAndLoadsNothingItHandled)
{
    struct Case
    {
        std::string url;
        bool loads;
        bool closes;
        std::vector<std::string> opened;
        std::vector<std::string> reports;  // after "loaded 0"
        int32_t command;                   // what the link handler left
    };
    const Case cases[] = {
        {std::string(kStore) + "42", false, true, {std::string(kStore) + "42"}, {"ended 0"}, 0},
        {"link:https://example.test/x", false, true, {"https://example.test/x"}, {"ended 0"}, 0},
        {"link:file:///etc/passwd", false, true, {}, {"ended 0"}, 0},
        {"play:https://example.test/game", false, false, {"https://example.test/game"}, {}, 0},
        {"exit:", false, true, {}, {"ended 0"}, 0},
        {"unavailable:", false, true, {}, {"ended 0", "failed 0"}, 0},
        {"goto:shop", false, true, {}, {"ended 0"}, 2},
        {std::string(kServer) + "/redir/ads/next.php", true, false, {}, {}, 0},
    };
    RecordingDelegate delegate;
    CorvantiInterstitial& page = CorvantiInterstitial::sharedCorvantiInterstitial();
    page.setDelegate(&delegate);
    for (const Case& c : cases)
    {
        delegate.reports.clear();
        opened.clear();
        page.showOnView(0, "SPH2", "2.0.1", 0);
        FakeWebViews::View& view = *views.last();
        view.finish();
        // Drops the "loaded 0" that finish caused, so the row's list holds only what the
        // navigation itself reports.
        delegate.reports.clear();
        EXPECT_EQ(view.navigate(c.url), c.loads) << c.url;
        EXPECT_EQ(!page.isInInterstitial(), c.closes) << c.url;
        EXPECT_EQ(opened, c.opened) << c.url;
        EXPECT_EQ(delegate.reports, c.reports) << c.url;
        // Taking the command also clears it: the row after "goto:shop", which leaves 2, expects 0
        // again.
        EXPECT_EQ(links.takePendingCommand(), c.command) << c.url;
        // Needed for the rows that leave the page open; a show call is ignored while a page is up,
        // and the next row would then test the old view.
        page.quitInterstitial();
        Turn();
    }
}

// The second argument of navigate marks a tap. The tap is refused and the page loads the same link
// itself, which shows as the second entry in `loads`; only when the engine asks for that plain
// load does the filter act and "exit:" close the page.
TEST_F(WebInterstitial, ATappedLinkComesBackAsAPlainLoad)
{
    CorvantiInterstitial& page = CorvantiInterstitial::sharedCorvantiInterstitial();
    page.showOnView(0, "SPH2", "2.0.1", 0);
    FakeWebViews::View& view = *views.last();
    EXPECT_FALSE(view.navigate("exit:", true));
    EXPECT_TRUE(page.isInInterstitial());
    ASSERT_EQ(view.loads.size(), 2u);
    EXPECT_EQ(view.loads[1].url, "exit:");
    EXPECT_FALSE(view.navigate("exit:"));
    EXPECT_FALSE(page.isInInterstitial());
}

// The load fails before any finish, so no "loaded" report comes first. The page closes within the
// fail call, without a turn of the loop.
TEST_F(WebInterstitial, AFailedLoadClosesAndReportsEndedThenFailed)
{
    RecordingDelegate delegate;
    CorvantiInterstitial& page = CorvantiInterstitial::sharedCorvantiInterstitial();
    page.setDelegate(&delegate);
    page.showOnView(0, "SPH2", "2.0.1", 2);
    views.last()->fail(true);  // cut short by another navigation: no failure
    EXPECT_TRUE(page.isInInterstitial());
    views.last()->fail();
    EXPECT_FALSE(page.isInInterstitial());
    EXPECT_THAT(delegate.reports, ElementsAre("ended 2", "failed 2"));
}

using WelcomePages = AdPageTest;

/// A page as the server writes it for a token.
std::string PageFor(const std::string& token, const std::string& body = "<h1>news</h1>")
{
    // Uses the game's own derivation, so the page passes exactly when `token` is the one from the
    // request it answers. The marker, the double quotes and the closing semicolon follow the form
    // that FindValidation reads.
    return "<script>var CntntVldtnIdntfr = \"" + WelcomeScreen::ExpectedValidation(token) + "\";</script>" + body;
}

/// The token that a link carries, read back by decrypting its query.
std::string TokenOf(const std::string& url);

TEST_F(WelcomePages, FindsTheValidationValueAsTheServerWritesIt)
{
    EXPECT_EQ(WelcomeScreen::FindValidation("x CntntVldtnIdntfr = \"0123abc\"; y"), "0123abc");
    // A value in single quotes gives an empty result, and the search does not run on to the next
    // double-quoted text, "b".
    EXPECT_EQ(WelcomeScreen::FindValidation("CntntVldtnIdntfr = 'a';\"b\""), "");
    EXPECT_EQ(WelcomeScreen::FindValidation("no marker"), "");
    EXPECT_EQ(WelcomeScreen::FindValidation("CntntVldtnIdntfr=\"\xff\";"), "");
    // MD5 of the token and the link key, in lower-case hexadecimal.
    EXPECT_EQ(WelcomeScreen::ExpectedValidation(""), AdLink::Md5Hex(AdLink::LinkKey()));
    // The well-known digest of "abc" ties Md5Hex to real MD5; the check above takes its expected
    // value from Md5Hex itself and could not show that.
    EXPECT_EQ(AdLink::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// Runs once with the value that belongs to the link's token and once with another of the same
// length, so that only the comparison can tell the two apart.
TEST_F(WelcomePages, ALivePageShowsOnlyWithItsValidationValue)
{
    WelcomeScreen& welcome = WelcomeScreen::sharedWelcomeScreen();
    for (const bool valid : {true, false})
    {
        welcome.showOnView(3, "2.0.1");
        FakeWebViews::View& view = *views.last();
        ASSERT_EQ(view.loads.size(), 1u);
        const std::string& url = view.loads[0].url;
        EXPECT_TRUE(url.starts_with(std::string(kServer) + "/redir/ads/splashscreen_view.php?data=")) << url;
        EXPECT_TRUE(url.ends_with("&enc=2&qzx_rev=1&ingamebrowser=1")) << url;
        // The page answers the marker with what its server derived from the link's token.
        views.scriptAnswers["CntntVldtnIdntfr"] =
            valid ? WelcomeScreen::ExpectedValidation(TokenOf(url)) : std::string(32, '0');
        // Unlike the interstitial, a finished load is not enough: the view stays hidden until the
        // script's answer comes back on the next turn. The answer must therefore be set before
        // this call.
        view.finish();
        EXPECT_TRUE(view.hidden);
        Turn();
        EXPECT_EQ(welcome.isOnScreen(), valid);
        // With a wrong value the screen closes by itself instead of staying open and hidden.
        EXPECT_EQ(welcome.isInWelcomeScreen(), valid);
        welcome.quitWelcomeScreen();
        Turn();
    }
}

TEST_F(WelcomePages, APopUpsIdFollowsTheWholeQuery)
{
    WelcomeScreen& welcome = WelcomeScreen::sharedWelcomeScreen();
    welcome.showOnView(3, "2.0.1", "summer7");
    const std::string query = DecryptedQuery(views.last()->loads.at(0).url);
    EXPECT_TRUE(query.starts_with("from=")) << query;
    // Reading idfv back from the same query keeps the check free of the device's value, and still
    // proves that the id comes directly after it and ends the query.
    EXPECT_TRUE(query.ends_with("&idfv=" + QueryValue(query, "idfv") + "&id=summer7")) << query;
    welcome.quitWelcomeScreen();
    Turn();
}

TEST_F(WelcomePages, GotoShopOpensTheShopAtTheNextUpdate)
{
    WelcomeScreen& welcome = WelcomeScreen::sharedWelcomeScreen();
    welcome.showOnView(0, "2.0.1");
    FakeWebViews::View& view = *views.last();
    EXPECT_FALSE(view.navigate("goto:shop", true));  // tapped: loaded again as a plain request
    EXPECT_FALSE(view.navigate("goto:shop"));
    EXPECT_FALSE(welcome.isInWelcomeScreen());
    EXPECT_THAT(linkServices.calls, ElementsAre("closeWelcomeScreen"));
    // The navigation only closed the page and left a command; the menu opens here, on the
    // handler's update. `calls` keeps growing, so the expected list repeats the close.
    links.update();
    EXPECT_THAT(linkServices.calls, ElementsAre("closeWelcomeScreen", "showMenu 23", "trackLocationFromMenu 111828 23",
                                                "trackNextRedirection 111828"));
    // The update acts on the command but does not clear it; taking it does.
    EXPECT_EQ(links.takePendingCommand(), 2);
}

// The same "browser:" link closes the welcome screen and opens the in-game browser. A target on
// the ad server gets the identifiers in a POST body, and a foreign one gets a plain GET with no
// body.
TEST_F(WelcomePages, BrowserLinksPostIdentifiersOnlyToTheServiceItself)
{
    WelcomeScreen& welcome = WelcomeScreen::sharedWelcomeScreen();
    InGameBrowser& browser = InGameBrowser::sharedInGameBrowser();
    for (const auto& [target, method] : std::vector<std::pair<std::string, std::string>>{
             {std::string(kServer) + "/redir/support.php", "POST"}, {"https://elsewhere.test/page", "GET"}})
    {
        welcome.showOnView(0, "2.0.1");
        EXPECT_FALSE(views.last()->navigate("browser:" + target));
        EXPECT_FALSE(welcome.isInWelcomeScreen());
        ASSERT_TRUE(browser.isInIGBrowser());
        // The last view is now the browser's, no longer that of the welcome screen closed above.
        const host::WebRequest& request = views.last()->loads.at(0);
        EXPECT_EQ(request.url, target);
        EXPECT_EQ(request.method, method);
        EXPECT_EQ(request.body.empty(), method == "GET");
        if (method == "POST")
        {
            EXPECT_TRUE(request.body.starts_with("data=") && request.body.ends_with("&enc=2")) << request.body;
        }
        browser.quitIGB();
        Turn();
    }
}

TEST_F(WelcomePages, DownloadsKeepTheirCacheOn304AndRefuseUnsafeIds)
{
    WelcomeScreen& welcome = WelcomeScreen::sharedWelcomeScreen();
    const std::string page = welcome.getFilePathForWSWithId("spring", 0);
    const std::string tag = welcome.getETagFilePathForWSWithId("spring", 0);
    EXPECT_THAT(page, testing::EndsWith("/ws_spring_EN.html"));
    // The cache is on disk and may hold files from an earlier test; without this the first request
    // could already carry a tag.
    welcome.deleteWSForId("spring");

    // Three entries, split at the commas: "spring", "../x" and an empty one. Only the first leads
    // to a request.
    welcome.downloadWSWithIdArrayString("spring,../x,", 0, "2.0.1");
    // The batch counts as running from the call on, although its request goes out only on the next
    // turn.
    EXPECT_TRUE(welcome.isDownloading());
    Turn();
    // "../x" names a file outside the cache and is refused; the empty id too.
    ASSERT_EQ(m_http->sent.size(), 1u);
    EXPECT_THAT(m_http->sent[0].request.headers, IsEmpty());
    EXPECT_FALSE(welcome.isWSReadyForId("spring", 0));
    // The page is built from the token of the request just sent, so it validates; the third
    // argument is the tag stored beside it.
    ASSERT_TRUE(m_http->answer(200, PageFor(TokenOf(m_http->sent[0].request.url)), "\"v1\""));
    EXPECT_FALSE(welcome.isDownloading());
    EXPECT_TRUE(welcome.isWSReadyForId("spring", 0));
    EXPECT_EQ(test::ReadFile(tag), "\"v1\"");
    const std::string stored = test::ReadFile(page);

    // The second start sends the tag; 304 keeps the files as they are.
    welcome.downloadWSWithIdArrayString("spring", 0, "2.0.1");
    Turn();
    ASSERT_EQ(m_http->sent.size(), 2u);
    EXPECT_THAT(m_http->sent[1].request.headers,
                ElementsAre(std::pair<std::string, std::string>("If-None-Match", "\"v1\"")));
    ASSERT_TRUE(m_http->answer(304, ""));
    EXPECT_EQ(test::ReadFile(page), stored);
    EXPECT_EQ(test::ReadFile(tag), "\"v1\"");

    // A page whose value does not match its token is not stored; the older page stays.
    welcome.downloadWSWithIdArrayString("spring", 0, "2.0.1");
    Turn();
    // The new tag must be dropped together with the page. Stored beside the old page, "v2" would
    // be sent next time, and a 304 would then confirm a page that never arrived.
    ASSERT_TRUE(m_http->answer(200, PageFor("another token", "<h1>forged</h1>"), "\"v2\""));
    EXPECT_EQ(test::ReadFile(page), stored);
    EXPECT_EQ(test::ReadFile(tag), "\"v1\"");

    // Only unsafe or empty ids: nothing is asked and the next batch is not blocked.
    welcome.downloadWSWithIdArrayString("../x", 0, "2.0.1");
    Turn();
    EXPECT_FALSE(welcome.isDownloading());
    // Still the three requests sent for "spring".
    EXPECT_EQ(m_http->sent.size(), 3u);
    EXPECT_FALSE(welcome.isWSReadyForId("../x", 0));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(page).parent_path().parent_path() / "x_EN.html"));
}

// The stored tag goes back to the server as a header: one with a line break would end that header and add others.
TEST_F(WelcomePages, AStoredTagThatIsNoHeaderValueIsNotSent)
{
    WelcomeScreen& welcome = WelcomeScreen::sharedWelcomeScreen();
    // A tab inside the value is accepted. A carriage return, a line feed or the byte 0x7f drops
    // the whole tag, and the page is then requested without the header.
    const struct
    {
        const char* tag;
        bool sent;
    } cases[] = {
        {"\"v1\"", true},    {"W/\"weak\"\tx", true}, {"\"v1\"\r\nX-Forwarded-For: 10.0.0.1", false},
        {"\"v1\"\n", false}, {"\"v1\"\r", false},     {"\x7f", false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::PrintToString(row.tag));
        const std::string tag = welcome.getETagFilePathForWSWithId("spring", 0);
        // The tag is written by hand here, before any download may have made the cache folder.
        std::filesystem::create_directories(std::filesystem::path(tag).parent_path());
        test::WriteFile(tag, row.tag);
        // Makes `sent[0]` this row's request.
        m_http->sent.clear();
        welcome.downloadWSWithIdArrayString("spring", 0, "2.0.1");
        Turn();
        ASSERT_EQ(m_http->sent.size(), 1u);
        if (row.sent)
            EXPECT_THAT(m_http->sent[0].request.headers,
                        ElementsAre(std::pair<std::string, std::string>("If-None-Match", row.tag)));
        else
            EXPECT_THAT(m_http->sent[0].request.headers, IsEmpty());
        // Ends the batch, so that the next row can start its own.
        ASSERT_TRUE(m_http->answer(304, ""));
        EXPECT_FALSE(welcome.isDownloading());
    }
}

// Both requests go out in one turn. failNext ends the first, so the answer goes to the second and
// must carry the token from `sent[1]`; the batch is over only when both have ended.
TEST_F(WelcomePages, ABatchGoesOnPastAFailedDownload)
{
    WelcomeScreen& welcome = WelcomeScreen::sharedWelcomeScreen();
    welcome.deleteWSForId("first");
    welcome.deleteWSForId("second");
    welcome.downloadWSWithIdArrayString("first,second", 0, "2.0.1");
    Turn();
    ASSERT_EQ(m_http->sent.size(), 2u);
    EXPECT_FALSE(welcome.isWSReadyForId("second", 0));
    ASSERT_TRUE(m_http->failNext());
    EXPECT_TRUE(welcome.isDownloading());
    ASSERT_TRUE(m_http->answer(200, PageFor(TokenOf(m_http->sent[1].request.url))));
    EXPECT_FALSE(welcome.isDownloading());
    EXPECT_FALSE(welcome.isWSReadyForId("first", 0));
    EXPECT_TRUE(welcome.isWSReadyForId("second", 0));

    // A cached page is shown as it is, without validation.
    welcome.showLocalWSWithID("second");
    ASSERT_NE(views.last(), nullptr);
    EXPECT_THAT(views.last()->html, HasSubstr("<h1>news</h1>"));
    // With no validation to wait for, the screen shows within finish, without a turn of the loop.
    views.last()->finish();
    EXPECT_TRUE(welcome.isOnScreen());
    welcome.quitWelcomeScreen();
    Turn();
}

using InGameBrowserPages = AdPageTest;

TEST_F(InGameBrowserPages, CustomerCarePostsTheIdentifiers)
{
    InGameBrowser& browser = InGameBrowser::sharedInGameBrowser();
    // The browser is a singleton that keeps its settings, so the test sets the ones it relies on.
    browser.setLanguageIndex(0);
    browser.setFacebookID("");
    browser.setCategory("support");
    browser.show();
    ASSERT_TRUE(browser.isInIGBrowser());
    const host::WebRequest& request = views.last()->loads.at(0);
    // The category goes into the link in upper case: "support" becomes "SUPPORT".
    EXPECT_EQ(request.url, std::string(kServer) + "/redir/ingamebrowser.php?ctg=SUPPORT");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, browser.getIGBLink());
    // Showing uses the category up, so a later show does not inherit it.
    EXPECT_TRUE(browser.category().empty());
    EXPECT_FALSE(views.last()->navigate("exit:"));
    EXPECT_FALSE(browser.isInIGBrowser());
}

// The manual clock is in place before the browser opens, so the whole wait is counted on it and
// the test does not sleep. The navigation is allowed but never finished; after 15,001 ms a single
// step of the loop closes the browser and raises the alert, whose button text follows language
// index 4.
TEST_F(InGameBrowserPages, ANavigationThatNeverEndsClosesWithTheNoInternetAlert)
{
    host::ManualClock clock;
    InGameBrowser& browser = InGameBrowser::sharedInGameBrowser();
    browser.setLanguageIndex(4);
    browser.setBaseLink("https://elsewhere.test/");
    browser.show();
    EXPECT_TRUE(views.last()->navigate("https://elsewhere.test/"));
    clock.AdvanceMilliseconds(15001);
    host::RunLoop::Main().Step();
    EXPECT_FALSE(browser.isInIGBrowser());
    ASSERT_EQ(host::PendingAlerts().size(), 1u);
    EXPECT_THAT(host::PendingAlerts()[0].buttons, ElementsAre("Acep."));
}

}  // namespace

namespace
{

// Defines the function declared further up: unnamed namespaces in one source file are the same
// namespace. The token is the "tk" field of the decrypted query.
std::string TokenOf(const std::string& url)
{
    return QueryValue(DecryptedQuery(url), "tk");
}

}  // namespace
