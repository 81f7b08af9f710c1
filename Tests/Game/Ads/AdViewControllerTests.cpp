/*
 * Runs the ad view controller against scripted ad networks, a fake ad server and fake web views. A
 * show call sends one request, the test answers it with a list of words, and the controller walks
 * that list from the left until something shows. What the networks report arrives through the run
 * loop, so a test turns the loop before it checks the result. Interstitial codes go through a
 * recording callback that passes them on to the game. The controller, the HTTP layer, the
 * networks, the alerts and the run loop are shared by the whole process, so the fixture sets them
 * up and clears them around each test.
 */
#include "FakeAdServices.h"
#include "FakeAdViews.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/AdViewController.h"
#include "Online/Ads/Platform/CorvantiInterstitial.h"
#include "Online/CAdPointCutManager.h"
#include "host/AdNetworks.h"
#include "host/Alerts.h"
#include "host/RunLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using host::AdFormat;
using host::AdNetworkKind;
using host::ScriptedAdNetwork;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

constexpr const char* kServer = "https://ads.test:8443";

// The interstitial codes in the order they came. The callback is a plain function and can't carry
// a fixture, so the list is global and SetUp empties it before each test.
std::vector<int32_t> g_codes;

void RecordCode(int32_t code)
{
    // Recorded before it is passed on, so the list keeps the order of the reports even if the
    // game's handler causes another one.
    g_codes.push_back(code);
    // Registering this callback takes the one slot the test sets, so the code is handed on here
    // for the game to react as well.
    AdInterstitialStateChanged(code);
}

/// The ad view controller over scripted networks, a fake ad server and fake web views, with a placement manager whose
/// platform records the sound.
class AdViewControllerTest : public testing::Test
{
protected:
    // The order matters: initParteners sends a request at once, so the server address, the fake
    // HTTP and the networks must be in place before it is called.
    void SetUp() override
    {
        // Starting from an empty deployment keeps values that were loaded or set earlier out of
        // the test.
        AdDeployment::Shared() = {};
        AdDeployment::Shared().adServer = kServer;
        auto http = std::make_unique<FakeAdHttp>();
        // The raw pointer must be taken before the move, which leaves the local pointer empty. It
        // is valid as long as the fake stays installed.
        m_http = http.get();
        AdHttp::SetShared(std::move(http));
        for (AdNetworkKind kind : {AdNetworkKind::PlatformBanner, AdNetworkKind::OfferWall, AdNetworkKind::Analytics,
                                   AdNetworkKind::Mediation, AdNetworkKind::InterstitialAds, AdNetworkKind::VideoAds,
                                   AdNetworkKind::RewardedVideo})
        {
            auto network = std::make_shared<ScriptedAdNetwork>(kind);
            // The map holds plain pointers and keeps no network alive. Once a test installs null
            // for a kind, it should no longer use that kind's entry.
            networks[kind] = network.get();
            host::InstallAdNetwork(kind, network);
        }
        g_codes.clear();
        controller().initParteners(0, "2.0.1", "SPH2");
        controller().setInterstitialChangeStateCallback(&RecordCode);
        // The start-up report is sent and its answer never read.
        ASSERT_EQ(m_http->sent.size(), 1u);
        EXPECT_THAT(m_http->sent[0].request.url, HasSubstr("/redir/iadsdkinitializing.php?data="));
        // Answering takes the start-up request off the waiting list. Left there, it would be the
        // oldest one, and Answer would find two requests waiting instead of one.
        m_http->answer(200, "OK");
        for (auto& [kind, network] : networks)
            network->start(controller());
    }

    // Takes things down in the reverse direction: the controller goes first, then the networks,
    // and the fake HTTP stays until the posted callbacks have run.
    void TearDown() override
    {
        AdViewController::Reset();
        for (auto& [kind, network] : networks)
            host::InstallAdNetwork(kind, nullptr);
        // Runs what the controller and the networks still had in the loop while the fake HTTP
        // exists.
        Turn();
        // The fixture gives up the fake HTTP here, so m_http must not be used after this line.
        AdHttp::SetShared(nullptr);
        AdDeployment::Reload();
        // Answers alerts until none is left. One that stayed behind would be counted by the next
        // test that expects exactly one pending alert.
        while (host::AnswerAlert(0))
            ;
        host::RunLoop::Main().Reset();
    }

    static AdViewController& controller() { return AdViewController::sharedAdViewController(); }
    /// Turns the run loop until what the networks tell has arrived.
    static void Turn()
    {
        // A callback may post another one, so a single pump may not be enough. The fixed number of
        // turns also keeps an endless chain of posts from hanging the test.
        for (int turn = 0; turn < 8; ++turn)
            host::RunLoop::Main().PumpEvents();
    }

    /// Answers the request that waits, which must be to that path.
    void Answer(const std::string& path, const std::string& body)
    {
        // The URL is read from the last request sent, while answer() takes the oldest one that
        // waits. Exactly one waiting request is what ties the two together. A failed ASSERT leaves
        // this helper only, and the calling test goes on.
        ASSERT_EQ(m_http->waiting(), 1u);
        EXPECT_THAT(m_http->sent.back().request.url, HasSubstr(std::string(kServer) + path + "?data="));
        m_http->answer(200, body);
        Turn();
    }

    // Constructed with the fixture and destroyed after TearDown, so the web view factory is in
    // place for the whole test and views closed by the controller's reset can still sign off from
    // it.
    FakeWebViews views;
    FakeAdHttp* m_http = nullptr;
    std::map<AdNetworkKind, ScriptedAdNetwork*> networks;
    FakeAdServices services;
    FakeAdPlatform platform;
    // Declared last because it takes the addresses of the services and the platform: members are
    // destroyed in reverse order, so the manager goes before both.
    CAdPointCutManager manager{&services, &platform};
};

TEST_F(AdViewControllerTest, AnInterstitialTriesEachNetworkUntilOneShowsAndPausesTheSoundMeanwhile)
{
    networks[AdNetworkKind::VideoAds]->script(AdFormat::Interstitial, ScriptedAdNetwork::Outcome::Fail);
    networks[AdNetworkKind::InterstitialAds]->script(AdFormat::Interstitial, ScriptedAdNetwork::Outcome::Show);
    host::InstallAdNetwork(AdNetworkKind::Mediation, nullptr);  // not on this device: skipped like an unknown word

    ASSERT_TRUE(controller().showInterstitialOnView(0, "SPH2"));
    // Code 0 is reported as soon as the request is made, before the server has answered.
    EXPECT_THAT(g_codes, ElementsAre(0));
    // Traced from the left: the first word's network was removed, the second word is unknown, the
    // third fails, the fourth shows, and the fifth is not reached.
    Answer("/redir/appleads.php", "INTERSTITIALS:BURSTLY|NOSUCH|YUME|CHARTBOOST|CORVANTI");
    EXPECT_THAT(networks[AdNetworkKind::VideoAds]->calls(), ElementsAre("show interstitial "));
    ASSERT_THAT(networks[AdNetworkKind::InterstitialAds]->calls(), ElementsAre("show interstitial "));
    // The network that failed adds no code of its own; 1 comes from the one that showed.
    EXPECT_THAT(g_codes, ElementsAre(0, 1));
    EXPECT_EQ(controller().getInterstitialsState(), 1);
    EXPECT_EQ(platform.sound, AdPlatform::SoundState::Suspended);
    EXPECT_TRUE(views.views().empty());  // the list ended with the network that showed

    ASSERT_TRUE(networks[AdNetworkKind::InterstitialAds]->close(AdFormat::Interstitial));
    // The close is told through the run loop, so code 2 and the resumed sound are checked after
    // the turn.
    Turn();
    EXPECT_THAT(g_codes, ElementsAre(0, 1, 2));
    EXPECT_EQ(platform.sound, AdPlatform::SoundState::Running);
}

TEST_F(AdViewControllerTest, AnInterstitialThatNoNetworkShowsEndsIdle)
{
    // An empty list, a list in which nothing shows, and a reply without the list's prefix must all
    // end the same way.
    for (const char* reply : {"INTERSTITIALS:", "INTERSTITIALS:YUME|FLURRY", "nothing today"})
    {
        g_codes.clear();
        ASSERT_TRUE(controller().showInterstitialOnView(11, "SPH2"));
        Answer("/redir/appleads.php", reply);
        EXPECT_THAT(g_codes, ElementsAre(0, 2)) << reply;
        EXPECT_EQ(controller().getInterstitialState(), AdViewController::kInterstitialIdle);
    }
    EXPECT_EQ(platform.sound, AdPlatform::SoundState::Running);
    // A failed request ends idle too.
    g_codes.clear();
    ASSERT_TRUE(controller().showInterstitialOnView(0, "SPH2"));
    // failNext calls the request's callback directly, and code 2 is expected without a turn of the
    // loop.
    m_http->failNext();
    EXPECT_THAT(g_codes, ElementsAre(0, 2));
}

TEST_F(AdViewControllerTest, TheOwnWebInterstitialReportsOnScreenClosedAndUnavailable)
{
    ASSERT_TRUE(controller().showInterstitialOnView(0, "SPH2"));
    Answer("/redir/appleads.php", "INTERSTITIALS:CORVANTI|CHARTBOOST");
    ASSERT_EQ(views.views().size(), 1u);
    // The test plays the web engine: the finished load is what the page's on-screen report, code
    // 1, is checked against.
    views.last()->finish();
    EXPECT_THAT(g_codes, ElementsAre(0, 1));
    EXPECT_EQ(platform.sound, AdPlatform::SoundState::Suspended);
    // False means that the filter kept the address from loading. The word before the colon is a
    // command to the controller, here to close the page.
    EXPECT_FALSE(views.last()->navigate("exit:"));
    Turn();
    EXPECT_THAT(g_codes, ElementsAre(0, 1, 2));
    EXPECT_EQ(platform.sound, AdPlatform::SoundState::Running);

    // A page that declares itself unavailable hands over to the next network.
    g_codes.clear();
    // Scripted only now, because in the first half the web page showed and the second word of the
    // list was never tried.
    networks[AdNetworkKind::InterstitialAds]->script(AdFormat::Interstitial, ScriptedAdNetwork::Outcome::Show);
    ASSERT_TRUE(controller().showInterstitialOnView(0, "SPH2"));
    Answer("/redir/appleads.php", "INTERSTITIALS:CORVANTI|CHARTBOOST");
    EXPECT_FALSE(views.last()->navigate("unavailable:"));
    Turn();
    // Here 2 is followed by 1: the unavailable page reports its end before the next network shows.
    // Code 2 alone therefore doesn't mean that the request is over.
    EXPECT_THAT(g_codes, ElementsAre(0, 2, 1));
    EXPECT_THAT(networks[AdNetworkKind::InterstitialAds]->calls(), ElementsAre("show interstitial "));
}

TEST_F(AdViewControllerTest, FreeCashOpensTheFirstOfferThatExistsAndAsksForItsRewardsWhenClosed)
{
    // A check only answers whether there is free cash.
    ASSERT_TRUE(controller().checkFreeCash(0, "SPH2", 3));
    // The answer of the check is known only when the server has replied.
    EXPECT_FALSE(controller().getIsFreeCashAvailable());
    Answer("/redir/appleads.php", "FREE:TAPVIDEO");
    EXPECT_TRUE(controller().getIsFreeCashAvailable());
    EXPECT_TRUE(networks[AdNetworkKind::OfferWall]->calls().empty());

    networks[AdNetworkKind::RewardedVideo]->script(AdFormat::Video, ScriptedAdNetwork::Outcome::Fail);
    networks[AdNetworkKind::OfferWall]->script(AdFormat::OfferWall, ScriptedAdNetwork::Outcome::Show);
    ASSERT_TRUE(controller().showFreeCash(0, "SPH2", 3));
    // The unknown word is skipped, the video fails, and the offer wall in third place opens.
    Answer("/redir/appleads.php", "FREE:BOGUS|ADCOLONY|TAPVIDEO");
    EXPECT_THAT(networks[AdNetworkKind::RewardedVideo]->calls(), ElementsAre("show video 1"));
    EXPECT_THAT(networks[AdNetworkKind::OfferWall]->calls(), ElementsAre("show offerwall "));
    EXPECT_TRUE(controller().isInShowFreeCash());
    EXPECT_FALSE(controller().showFreeCash(0, "SPH2", 3));  // refused while an offer is on screen

    // The placement manager pauses the sound while the offer shows.
    manager.start();
    // The fake platform doesn't ask the controller, so the test copies the flag by hand before
    // each update of the manager.
    platform.showingFreeCash = controller().isInShowFreeCash();
    manager.update();
    EXPECT_EQ(platform.sound, AdPlatform::SoundState::Suspended);
    ASSERT_TRUE(networks[AdNetworkKind::OfferWall]->close(AdFormat::OfferWall));
    Turn();
    EXPECT_FALSE(controller().isInShowFreeCash());
    platform.showingFreeCash = controller().isInShowFreeCash();
    manager.update();
    EXPECT_EQ(platform.sound, AdPlatform::SoundState::Running);
}

TEST_F(AdViewControllerTest, NoFreeCashShowsTheAlertOnceAndAFailedRequestBlocksNothing)
{
    // An empty list is an answer too: it means that there is nothing to offer, and the player is
    // told so.
    ASSERT_TRUE(controller().showFreeCash(11, "SPH2", 3));
    Answer("/redir/appleads.php", "FREE:");
    ASSERT_EQ(host::PendingAlerts().size(), 1u);
    EXPECT_EQ(host::PendingAlerts()[0].message, "No free cash available at the moment. Please try again later");
    // Takes the first alert away, so that the count of one below can only come from the failed
    // request.
    host::AnswerAlert(0);

    ASSERT_TRUE(controller().showFreeCash(0, "SPH2", 3));
    m_http->failNext();
    EXPECT_EQ(host::PendingAlerts().size(), 1u);
    host::AnswerAlert(0);
    // The failure must end the call, or the next showFreeCash would be refused.
    EXPECT_FALSE(controller().isCallToFreeCashActive());
    // Free cash comes back after a failure.
    EXPECT_TRUE(controller().showFreeCash(0, "SPH2", 3));
}

TEST_F(AdViewControllerTest, ARewardedVideoAndTheMediationBalanceReachTheRewards)
{
    networks[AdNetworkKind::RewardedVideo]->script(AdFormat::Video, ScriptedAdNetwork::Outcome::Show);
    ASSERT_TRUE(controller().showFreeCash(0, "SPH2", 3));
    Answer("/redir/appleads.php", "FREE:ADCOLONY");
    EXPECT_TRUE(controller().isInShowFreeCash());
    // The balance arrives from another network than the one whose video is on screen.
    networks[AdNetworkKind::Mediation]->reward(250);
    networks[AdNetworkKind::RewardedVideo]->close(AdFormat::Video);
    Turn();
    manager.update();
    EXPECT_FALSE(controller().isInShowFreeCash());
    // The fake profile starts with no cash, so the whole 250 comes from the reward.
    EXPECT_EQ(services.cash, 250u);  // the mediation balance, credited as cash
}

TEST_F(AdViewControllerTest, CinemaIsFreeAgainAfterAReplyWithoutAList)
{
    ASSERT_TRUE(controller().showCinemaOnView(0, "SPH2"));
    Answer("/redir/appleads.php", "nothing");
    // The reply has no list, so the cinema state has to fall back; otherwise the second call would
    // be refused.
    EXPECT_FALSE(controller().isInCinema());
    ASSERT_TRUE(controller().showCinemaOnView(0, "SPH2"));
    Answer("/redir/appleads.php", "CINEMA:CORVANTI");
    EXPECT_TRUE(controller().isInCinema());
    // Refused while the cinema is open, and the check below for exactly one view shows that no
    // second one was made.
    EXPECT_FALSE(controller().showCinemaOnView(0, "SPH2"));
    ASSERT_EQ(views.views().size(), 1u);
    EXPECT_THAT(views.last()->loads.at(0).url, HasSubstr("/redir/freecash/cinema_view.php?data="));
    views.last()->finish();
    EXPECT_FALSE(views.last()->navigate("exit:"));
    // Checked without a turn of the loop: the state falls while the exit command is being handled.
    EXPECT_FALSE(controller().isInCinema());
}

TEST_F(AdViewControllerTest, BannersTakeTheFirstTypeThatLoads)
{
    // "FLURRY" is a banner type that asks for nothing and ends the list there.
    ASSERT_TRUE(controller().showBanner(0, "SPH2", 0, 0, 4, 3));
    // A banner reply is a bare list without a prefix word. The first word settles the type, so the
    // platform's banner network gets no call.
    Answer("/redir/appleads.php", "FLURRY|APPLE");
    EXPECT_EQ(controller().getAdType(), AdViewController::kBannerAnalytics);
    EXPECT_TRUE(networks[AdNetworkKind::PlatformBanner]->calls().empty());

    // The platform's banner fails, the web banner loads.
    ASSERT_TRUE(controller().showBanner(0, "SPH2", 0, 0, 4, 3));
    // The first word is unknown and skipped, the second asks the platform's banner once and fails,
    // and the third opens the web banner.
    Answer("/redir/appleads.php", "NOSUCH|APPLE|CORVANTI");
    EXPECT_THAT(networks[AdNetworkKind::PlatformBanner]->calls(), ElementsAre("show banner "));
    Turn();
    ASSERT_EQ(views.views().size(), 1u);
    EXPECT_THAT(views.last()->loads.at(0).url, HasSubstr("/redir/ads/appleads_view.php?data="));
    EXPECT_THAT(views.last()->loads.at(0).url, testing::EndsWith("&enc=2&ingamebrowser=1"));
    views.last()->finish();
    EXPECT_TRUE(controller().bannerIsVisible());
    EXPECT_EQ(controller().getAdType(), AdViewController::kBannerWeb);
    // At the bottom centre of the landscape screen.
    EXPECT_FLOAT_EQ(controller().bannerFrame().x, (568.0f - 320.0f) / 2.0f);
    EXPECT_FLOAT_EQ(controller().bannerFrame().y, 320.0f - 50.0f);

    // A goto: link of the banner runs the command and takes the banner away; nothing is loaded.
    EXPECT_FALSE(views.last()->navigate("goto:garage"));
    EXPECT_FALSE(controller().bannerIsVisible());
    // The banner counts as hidden at once, but the web view gets a turn of the loop to go. The
    // list empties when the view's destructor signs it off.
    Turn();
    EXPECT_TRUE(views.views().empty());
}

TEST(BannerLayout, PlacesTheBannerWhereEachAlignmentSays)
{
    // A 320 x 50 banner on a 320 x 480 screen in orientation 3, at the bottom centre of the 480 x 320 landscape frame.
    const auto example = AdViewController::PlaceBanner(4, 3, 0, 0, 320, 50, 320, 480);
    ASSERT_TRUE(example);
    EXPECT_FLOAT_EQ(example->x, 80.0f);
    EXPECT_FLOAT_EQ(example->y, 270.0f);

    // Every orientation and alignment against the corner in the user's frame.
    const float W = 320, H = 568, bw = 320, bh = 50, x = 7, y = 5;
    for (int o = 1; o <= 4; ++o)
    {
        // Orientations 3 and 4 are landscape, where the long side of the screen is the width.
        const float width = o >= 3 ? H : W;
        const float height = o >= 3 ? W : H;
        // In landscape the corners are (131, 5), (7, 5) and (131, 275). Upright the banner fills
        // the width, so alignments 1 and 3 both give (7, 5) and alignment 4 gives (7, 523). The y
        // offset is added at the bottom as well.
        const std::pair<int, host::Point> expected[] = {
            {1, {x + (width - bw) / 2, y}}, {3, {x, y}}, {4, {x + (width - bw) / 2, height - bh + y}}};
        for (const auto& [alignment, corner] : expected)
        {
            const auto placed = AdViewController::PlaceBanner(alignment, o, x, y, bw, bh, W, H);
            ASSERT_TRUE(placed);
            EXPECT_NEAR(placed->x, corner.x, 1e-3) << "alignment " << alignment << " orientation " << o;
            EXPECT_NEAR(placed->y, corner.y, 1e-3) << "alignment " << alignment << " orientation " << o;
        }
    }
    // Alignment 2 leaves the banner where it is in the upright orientations.
    const auto untouched = AdViewController::PlaceBanner(2, 1, x, y, bw, bh, W, H);
    ASSERT_TRUE(untouched);
    // An applied offset would give 7 here; 0 shows that the banner was not moved.
    EXPECT_FLOAT_EQ(untouched->x, 0.0f);
    // An alignment or an orientation outside the known values yields no position at all, rather
    // than a default one.
    EXPECT_FALSE(AdViewController::PlaceBanner(5, 3, 0, 0, bw, bh, W, H));
    EXPECT_FALSE(AdViewController::PlaceBanner(4, 0, 0, 0, bw, bh, W, H));
}

}  // namespace
