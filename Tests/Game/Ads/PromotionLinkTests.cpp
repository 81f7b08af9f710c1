/*
 * Checks how promotion links are filled in, encrypted and resolved, and how the cross-promotion
 * window opens, handles its links and gives up on a page that never loads. The fixture puts its
 * fakes into process-wide places, so SetUp and TearDown must stay in step or one test leaks into
 * the next. A request waits in m_http->sent until the test answers or fails it, and the result
 * then appears as an address in opened or as a pending alert.
 */
#include "FakeAdViews.h"
#include "LinkOracle.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/FreemiumQZX.h"
#include "Platform/RateGameInterface.h"
#include "host/Alerts.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/RunLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

// Set as the deployment's ad server in SetUp; the generated links must start with it.
constexpr const char* kServer = "https://ads.test:8443";

// At namespace scope because the close hook captures nothing and so cannot reach a fixture member.
int g_closes = 0;

/// The promotion links and the cross-promotion window over fake engines and a fake ad server.
class PromotionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AdDeployment::Shared() = {};
        AdDeployment::Shared().adServer = kServer;
        AdDeployment::Shared().storePrefixes = {"https://store.test/"};
        auto http = std::make_unique<FakeAdHttp>();
        // The raw pointer is taken before the move, as ownership then passes to AdHttp. It must
        // not be used after TearDown calls SetShared(nullptr).
        m_http = http.get();
        AdHttp::SetShared(std::move(http));
        // The opener captures the fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        host::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        g_closes = 0;
        FreemiumQZX::SetCloseHook([] { ++g_closes; });
    }

    void TearDown() override
    {
        FreemiumQZX::sharedFreemiumQZX().quitQZXFreemium();
        FreemiumQZX::SetCloseHook(nullptr);
        host::RunLoop::Main().PumpEvents();
        // Fails the requests still waiting until none is left. This has to come before the shared
        // engine is dropped, and before the alerts are answered, since a failed request can raise
        // one.
        while (m_http->failNext())
            ;
        host::SetUrlOpener({});
        AdHttp::SetShared(nullptr);
        AdDeployment::Reload();
        while (host::AnswerAlert(0))
            ;
        host::RunLoop::Main().Reset();
    }

    FakeWebViews views;
    FakeAdHttp* m_http = nullptr;
    std::vector<std::string> opened;
};

using RatingLinks = PromotionTest;

TEST_F(RatingLinks, FillTheTemplateAndEncryptWhereTheLinkSaysSo)
{
    // Without a "%@" in the template the query is added at its end, and without "enc=2" it stays
    // readable.
    EXPECT_EQ(rateGameInterface::CreateLink(std::string("P?"), "a=1&b=2", 1, "SPH2", "2.0"), "P?a=1&b=2");
    // With no template the result is the filled-in query alone. The one game code given here
    // stands for both FROMGAME and TOGAME.
    EXPECT_EQ(rateGameInterface::CreateLink(std::nullopt, "from=FROMGAME&game=TOGAME&lg=LANG", 2, "SPH2", "2.0"),
              "from=SPH2&game=SPH2&lg=FR");
    // Here "%@" marks where the query goes and "enc=2" asks for encryption, so the words filled in
    // can be checked only after decrypting.
    const std::string encrypted = rateGameInterface::CreateLink(
        std::string(kServer) + "/redir/?data=%@&enc=2", "from=FROMGAME&game=TOGAME&ctg=CATEGORY&ver=VERSION&lg=LANG",
        12, "SPH2", "OTHR", "2.0.1", "PUSH");
    EXPECT_TRUE(encrypted.starts_with(std::string(kServer) + "/redir/?data=")) << encrypted;
    EXPECT_EQ(DecryptedQuery(encrypted), "from=SPH2&game=OTHR&ctg=PUSH&ver=2.0.1&lg=AR");
    EXPECT_EQ(rateGameInterface::LanguageCode(13), "EN");
    // One, two and three bytes cover the padding cases of Base64: two signs, one sign and none.
    EXPECT_EQ(*rateGameInterface::encodeBase64WithData(std::vector<uint8_t>{1}), "AQ==");
    EXPECT_EQ(*rateGameInterface::encodeBase64WithData(std::vector<uint8_t>{1, 2}), "AQI=");
    EXPECT_EQ(*rateGameInterface::encodeBase64WithData(std::vector<uint8_t>{1, 2, 3}), "AQID");
    // Eight bytes come back as 16, one whole AES block.
    EXPECT_EQ(rateGameInterface::EncryptAES("12345678", std::vector<uint8_t>(8, 'a'))->size(), 16u);
}

TEST_F(RatingLinks, OpenWhatTheRedirectServiceAnswersOneRequestAtATime)
{
    rateGameInterface& rating = rateGameInterface::shared();
    rating.ExecuteLink(std::string(kServer) + "/redir/?x=1", "Cancel", "Title");
    rating.ExecuteLink(std::string(kServer) + "/redir/?x=2", "Cancel", "Title");  // ignored while the first runs
    ASSERT_EQ(m_http->sent.size(), 1u);
    EXPECT_EQ(m_http->sent[0].request.timeoutSeconds, 13);
    // The line break at the end of the answer must not reach the opened address.
    m_http->answer(200, "https://store.test/speedhall2\n");
    EXPECT_THAT(opened, ElementsAre("https://store.test/speedhall2"));

    // An answer that is not a web address opens nothing.
    rating.ExecuteLink(std::string(kServer) + "/redir/?x=3", "Cancel", "Title");
    m_http->answer(200, "file:///etc/passwd");
    EXPECT_EQ(opened.size(), 1u);
    // A link that cannot be asked tells the player and leaves links free.
    rating.ExecuteLink("no address", "Cancel", "Title");
    // The alert carries the title passed to ExecuteLink. isReceiving must be false again, or the
    // next link would be ignored like the second one above.
    ASSERT_EQ(host::PendingAlerts().size(), 1u);
    EXPECT_EQ(host::PendingAlerts()[0].title, "Title");
    EXPECT_FALSE(rating.isReceiving());
}

using CrossPromotion = PromotionTest;

TEST_F(CrossPromotion, OpensInEnglishPastTheTableAndCallsTheHookEachTimeItCloses)
{
    FreemiumQZX& window = FreemiumQZX::sharedFreemiumQZX();
    // Language 11 has no entry of its own here, so both the link and the header image fall back to
    // English.
    window.showOnView(11, "2.0.1");
    ASSERT_TRUE(window.isInFreemiumQZX());
    ASSERT_EQ(views.views().size(), 1u);
    const std::string& url = views.last()->loads.at(0).url;
    EXPECT_TRUE(url.starts_with(std::string(kServer) + "/redir/freemium/ifreemium.php?data=")) << url;
    EXPECT_EQ(QueryValue(DecryptedQuery(url), "lg"), "EN");
    EXPECT_EQ(QueryValue(DecryptedQuery(url), "ver"), "2.0.1");
    EXPECT_EQ(window.headerImageName(), "FREEMIUMQZX_RES/window_en.png");

    // "play:" opens outside and is not loaded; there is no "exit:".
    EXPECT_FALSE(views.last()->navigate("play:https://example.test/other-game"));
    EXPECT_TRUE(views.last()->navigate("exit:"));
    EXPECT_THAT(opened, ElementsAre("https://example.test/other-game"));
    window.quitQZXFreemium();
    EXPECT_EQ(g_closes, 1);

    // A page that never loads ends in the no-internet alert, and the hook is called again.
    host::ManualClock clock;
    window.showOnView(0, "2.0.1");
    EXPECT_TRUE(views.last()->navigate(std::string(kServer) + "/redir/freemium/more.php"));
    // One millisecond past 15 seconds; the Step that follows lets the timeout run, which closes
    // the window without a call to quitQZXFreemium.
    clock.AdvanceMilliseconds(15001);
    host::RunLoop::Main().Step();
    EXPECT_FALSE(window.isInFreemiumQZX());
    EXPECT_EQ(g_closes, 2);
    ASSERT_EQ(host::PendingAlerts().size(), 1u);
    EXPECT_THAT(host::PendingAlerts()[0].message, HasSubstr("No internet connection available"));
}

TEST_F(CrossPromotion, RedirectLinksResolveThroughTheAdServer)
{
    FreemiumQZX& window = FreemiumQZX::sharedFreemiumQZX();
    // Type 6 sends no request, while type 5 asks for the review link.
    window.openRedirectLinkWithType(6, 0, "2.0.1");
    EXPECT_TRUE(m_http->sent.empty());

    window.openRedirectLinkWithType(5, 0, "2.0.1");
    ASSERT_EQ(m_http->sent.size(), 1u);
    const std::string& url = m_http->sent[0].request.url;
    EXPECT_TRUE(url.starts_with(std::string(kServer) + "/redir/?data=") && url.ends_with("&enc=2&pp=1")) << url;
    EXPECT_EQ(m_http->sent[0].request.timeoutSeconds, 15);
    const std::string query = DecryptedQuery(url);
    EXPECT_EQ(QueryValue(query, "t"), "review");
    EXPECT_EQ(QueryValue(query, "ctg"), "GAME_REVIEW");
    // A review link is about the running game itself, so both fields hold the same code.
    EXPECT_EQ(QueryValue(query, "game"), QueryValue(query, "from"));
    EXPECT_EQ(QueryValue(query, "op"), "IPHO");
    m_http->answer(200, "https://store.test/review");
    EXPECT_THAT(opened, ElementsAre("https://store.test/review"));

    window.openRedirectLinkWithType(1, 0, "2.0.1");
    // A failed request raises an alert and opens nothing, so opened still holds only the review
    // address.
    m_http->failNext();
    EXPECT_EQ(host::PendingAlerts().size(), 1u);
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
