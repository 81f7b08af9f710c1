/*
 * Drives an ad placement manager over a fake service and a fake platform, and checks both what the
 * player would see and what is kept. A test loads a placement configuration as JSON, sets the fake
 * server time, moves between numbered screens through onMenuChanged, then reads the platform's
 * recorded calls and the stored document. Show times are kept in services.pointcut under
 * "interstitials", so a restart is played by copying that document to a Disk and building new
 * services on it. Later tests cover start and update, rewards queued from another thread, and
 * stored documents of the wrong shape.
 */
#include "FakeAdServices.h"
#include "Online/Ads/AdRewards.h"
#include "Online/Ads/CAdPointCut.h"
#include "Online/CAdPointCutManager.h"

#include "cvwebtools/Json.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

// Screen numbers as onMenuChanged takes them; the configuration calls the same screen
// "car_dealer".
constexpr int kCarDealer = 24;
constexpr int kMainMenu = 10;
// Seconds, the unit of services.now: 24 * 60 * 60 = 86400.
constexpr uint32_t kDay = 86400;

Json::Value Parse(const std::string& text)
{
    Json::Value value;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns one. After bad text the test goes on with whatever the parser left.
    EXPECT_TRUE(cvwebtools::json::Parse(text, value)) << text;
    return value;
}

/// A car-dealer placement with the same rules for every player.
Json::Value CarDealerConfig(const std::string& limitType, int frequency)
{
    // A -1 sets no level bound. The same text serves both player groups below, so the outcome does
    // not hang on whether the player counts as paying.
    const std::string settings = R"({"is_active": true, "min_level": -1, "max_level": -1, "limits": {"limit_type": ")" +
                                 limitType + R"(", "limit_frequency": )" + std::to_string(frequency) + "}}";
    return Parse(R"({"car_dealer": {"is_active": true, "non_paying_player_settings": )" + settings +
                 R"(, "paying_player_settings": )" + settings + "}}");
}

/// Enters the car dealer from the main menu; true when an interstitial showed.
bool VisitCarDealer(CAdPointCutManager& ads, FakeAdPlatform& platform)
{
    // Comparing with the count before the visit keeps earlier shows out of the answer. Going back
    // to the main menu makes the next visit a fresh change into the dealer.
    const int before = platform.interstitials;
    ads.onMenuChanged(kMainMenu, kCarDealer);
    ads.onMenuChanged(kCarDealer, kMainMenu);
    return platform.interstitials > before;
}

/// What the save file keeps of the profile's document, read back by the next launch.
Json::Value Saved(const Json::Value& document)
{
    // Writing and parsing again loses whatever JSON text cannot carry, so the next launch gets no
    // more than a file could hold.
    return Parse(cvwebtools::json::Write(document));
}

TEST(AdPlacements, ADailyLimitHoldsAcrossRestartsOfTheGame)
{
    FakeAdServices::Disk disk;
    const uint32_t first = 1'700'000'000;
    {
        FakeAdServices services(&disk);
        FakeAdPlatform platform;
        services.now = first;
        CAdPointCutManager ads(&services, &platform);
        ads.loadPlacements(CarDealerConfig("day", 2));
        EXPECT_TRUE(VisitCarDealer(ads, platform));
        services.now += 600;
        EXPECT_TRUE(VisitCarDealer(ads, platform));
        // The shows at +0 and +600 seconds fill the limit of 2, so the visit at +1200 is refused.
        services.now += 600;
        EXPECT_FALSE(VisitCarDealer(ads, platform));
        disk.pointcut = Saved(services.pointcut);
    }
    {
        FakeAdServices services(&disk);
        FakeAdPlatform platform;
        services.now = first + 3600;
        CAdPointCutManager ads(&services, &platform);
        ads.loadPlacements(CarDealerConfig("day", 2));
        EXPECT_FALSE(VisitCarDealer(ads, platform)) << "the restart remembers both shows";
        services.now = first + kDay;
        EXPECT_FALSE(VisitCarDealer(ads, platform)) << "a show exactly a day old still counts";
        // At 86401 seconds the first show falls out of the window and only the one from +600
        // counts. That leaves room for one show, after which the next visit finds two again.
        services.now = first + kDay + 1;
        EXPECT_TRUE(VisitCarDealer(ads, platform)) << "a day after the first show one is allowed again";
        EXPECT_FALSE(VisitCarDealer(ads, platform));
        // The show from +600 is now 86401 seconds old and drops out, while the one made at +86401
        // stays: one counted, one allowed.
        services.now = first + kDay + 601;
        EXPECT_TRUE(VisitCarDealer(ads, platform));
        EXPECT_NE(std::find(platform.calls.begin(), platform.calls.end(), "showInterstitial 0 SPH2"),
                  platform.calls.end());
    }
}

TEST(AdPlacements, ASessionLimitStartsAgainAfterARestart)
{
    FakeAdServices::Disk disk;
    // Both launches use the same disk, so a session show that had been stored would make the first
    // visit of the second launch fail.
    for (int launch = 0; launch < 2; ++launch)
    {
        SCOPED_TRACE(launch);
        FakeAdServices services(&disk);
        FakeAdPlatform platform;
        CAdPointCutManager ads(&services, &platform);
        ads.loadPlacements(CarDealerConfig("session", 1));
        EXPECT_TRUE(VisitCarDealer(ads, platform));
        // Ten days would empty a day or a week window, so the refusal that follows shows that a
        // session limit does not depend on the clock.
        services.now += 10 * kDay;
        EXPECT_FALSE(VisitCarDealer(ads, platform));
        // Indexing a non-const Json::Value adds a missing member as null, so this holds for an
        // absent entry and for a null one.
        EXPECT_TRUE(services.pointcut["interstitials"]["car_dealer"].isNull()) << "session shows are never stored";
        disk.pointcut = Saved(services.pointcut);

        // A new configuration replaces the placement, which then starts its session again.
        ads.loadPlacements(CarDealerConfig("session", 1));
        EXPECT_TRUE(VisitCarDealer(ads, platform));
    }
}

TEST(AdPlacements, PlacementsKeptFromAnOlderConfigurationAreNotCountedTwice)
{
    FakeAdServices services;
    FakeAdPlatform platform;
    CAdPointCutManager ads(&services, &platform);
    ads.loadPlacements(CarDealerConfig("week", 3));
    EXPECT_TRUE(VisitCarDealer(ads, platform));
    // A configuration that names only another screen keeps the car dealer's placement and its one show.
    ads.loadPlacements(Parse(R"({"level_up": {"is_active": true}})"));
    // Loaded a second time because times appended again on a load would make the list grow; its
    // size must still be 1 below.
    ads.loadPlacements(Parse(R"({"level_up": {"is_active": true}})"));
    // ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(ads.getInterstitial(kCarDealer), nullptr);
    EXPECT_EQ(ads.getInterstitial(kCarDealer)->getShowTimes().size(), 1u);
    // The kept show and these two make 3, the week's limit, so the visit after them is refused.
    // Had the kept show been counted twice, the second of these would already fail.
    EXPECT_TRUE(VisitCarDealer(ads, platform));
    EXPECT_TRUE(VisitCarDealer(ads, platform));
    EXPECT_FALSE(VisitCarDealer(ads, platform));
}

TEST(AdPlacements, TheTutorialAndTheRulesDecide)
{
    FakeAdServices services;
    FakeAdPlatform platform;
    CAdPointCutManager ads(&services, &platform);
    ads.loadPlacements(CarDealerConfig("day", 5));

    services.tutorialDone = false;
    EXPECT_FALSE(VisitCarDealer(ads, platform));
    EXPECT_TRUE(ads.getInterstitial(kCarDealer)->getShowTimes().empty());
    // Unlike operator[], isMember does not create the entry it asks about.
    EXPECT_FALSE(services.pointcut["interstitials"].isMember("car_dealer")) << "nothing is saved before the tutorial";

    // A refused show still saves the counters of an eligible player.
    services.tutorialDone = true;
    // A limit of 0 refuses even the first show, which separates saving from showing: the entry
    // must appear although nothing was shown.
    ads.loadPlacements(CarDealerConfig("day", 0));
    EXPECT_FALSE(VisitCarDealer(ads, platform));
    EXPECT_TRUE(services.pointcut["interstitials"].isMember("car_dealer"));
}

TEST(AdPlacements, RuleChecks)
{
    struct Case
    {
        const char* settings;
        int32_t level;
        int shows;  // shows allowed in one second of server time
    };
    // The lower bound is inclusive: with min_level 5, level 5 passes and level 4 does not. A
    // missing max_level acts as 0, not as -1, so level 1 is refused and level 0 passes. An unknown
    // limit type still holds to its frequency, here 2, and members of the wrong type give no show
    // instead of an error.
    const Case cases[] = {
        {R"({"is_active": true, "min_level": 5, "max_level": -1, "limits": {"limit_type": "day", "limit_frequency": 9}})",
         5, 9},
        {R"({"is_active": true, "min_level": 5, "max_level": -1, "limits": {"limit_type": "day", "limit_frequency": 9}})",
         4, 0},
        {R"({"is_active": true, "min_level": -1, "limits": {"limit_type": "day", "limit_frequency": 9}})", 1, 0},
        {R"({"is_active": true, "min_level": -1, "limits": {"limit_type": "day", "limit_frequency": 9}})", 0, 9},
        {R"({"is_active": true, "min_level": -1, "max_level": -1, "limits": {"limit_type": "none", "limit_frequency": 1}})",
         3, 1},
        {R"({"is_active": true, "min_level": -1, "max_level": -1, "limits": {"limit_type": "odd", "limit_frequency": 2}})",
         3, 2},
        {R"({"is_active": false, "min_level": -1, "max_level": -1, "limits": {"limit_type": "day", "limit_frequency": 9}})",
         3, 0},
        {R"({"is_active": "yes", "min_level": [1], "max_level": {}, "limits": 7})", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.settings);
        CAdPointCut placement(AD_POINT_CUT_INTERSTITIAL, "car_dealer");
        // Only the non-paying settings are present, and the 0 passed to canShow as its third
        // argument goes with them.
        placement.read(Parse(std::string(R"({"is_active": true, "non_paying_player_settings": )") + c.settings + "}"));
        int shows = 0;
        // Twelve tries exceed the largest limit, 9, so the sum stops at the limit and not at the
        // end of the loop. canShow itself counts the show it grants; without that the later tries
        // would pass too.
        for (int i = 0; i < 12; ++i)
            shows += placement.canShow(1000, c.level, 0, 1);
        EXPECT_EQ(shows, c.shows);
    }

    // A "none" limit allows one show per second of server time, and stores nothing.
    CAdPointCut none(AD_POINT_CUT_INTERSTITIAL, "level_up");
    none.read(CarDealerConfig("none", 1)["car_dealer"]);
    EXPECT_EQ(none.canShow(1000, 1, 1, 1), 1);
    EXPECT_EQ(none.canShow(1000, 1, 1, 1), 0);
    EXPECT_EQ(none.canShow(1001, 1, 1, 1), 1);
    EXPECT_TRUE(none.saveTimes(1001, 1).isNull());

    // Stored times: an array of numbers; anything else is ignored.
    CAdPointCut stored(AD_POINT_CUT_INTERSTITIAL, "car_dealer");
    stored.read(CarDealerConfig("hour", 5)["car_dealer"]);
    // The object leaves no times behind. In the array the text "x" keeps its place as 0, so the
    // list has three entries.
    stored.loadTimes(Parse(R"({"a": 1})"));
    stored.loadTimes(Parse(R"([100, "x", 5000])"));
    EXPECT_EQ(stored.getShowTimes(), (std::vector<uint32_t>{100, 0, 5000}));
    // Saving at 5000 with an hour limit drops the entries older than 3600 seconds: 100 is 4900 old
    // and 0 is 5000 old, which leaves only 5000.
    EXPECT_EQ(cvwebtools::json::Write(stored.saveTimes(5000, 0)), "[5000]\n");

    // A name that stands for no screen gives 0.
    EXPECT_EQ(AdPlacementMenuFromName("shop"), 0);
    EXPECT_EQ(AdPlacementMenuFromName("leaderboards"), 56);
    EXPECT_EQ(AdPlacementNameFromMenu(29), "race_loading");
    // A banner placement made from a screen number may show without any settings having been read.
    EXPECT_EQ(CAdPointCut(AD_POINT_CUT_BANNER, 10).canShow(0, 0, 0, 0), 1);
}

TEST(AdPlacements, BannersFollowTheScreens)
{
    FakeAdServices services;
    FakeAdPlatform platform;
    platform.language = 11;
    CAdPointCutManager ads(&services, &platform);
    ads.onMenuChanged(10, 11);
    EXPECT_TRUE(platform.calls.empty()) << "between two banner screens nothing changes";
    ads.onMenuChanged(0, 11);
    ads.onMenuChanged(11, 11);
    ads.onMenuChanged(11, 23);
    // The whole list is compared, so the changes so far may ask for the banner only once.
    EXPECT_EQ(platform.calls, std::vector<std::string>{"showBanner 0"});
    ads.onMenuChanged(23, 29);
    ads.onMenuChanged(29, 30);
    EXPECT_EQ(platform.calls.back(), "hideBanner");
    // The step from 29 to 30 must not hide the banner a second time.
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), "hideBanner"), 1);
}

TEST(AdPlacements, StartRefreshAndTheFreeCashView)
{
    FakeAdServices services;
    FakeAdPlatform platform;
    platform.language = 11;
    platform.screen = 18;
    CAdPointCutManager ads(&services, &platform);
    ads.update();
    EXPECT_TRUE(platform.calls.empty()) << "nothing before the start";
    ads.start();
    // The second start must add nothing, as the list below is compared whole and in order.
    // Language 11 reaches checkFreeCash unchanged, while the welcome screen is given 0.
    ads.start();
    EXPECT_EQ(platform.calls, (std::vector<std::string>{
                                  "initAdServer", "setInterstitialCallback", "checkFreeCash 11 SPH2", "showBanner 0",
                                  "initInGameBrowser 2.0.1 0", "setWelcomeScreenLanguage 0", "restartCrm"}));

    // Cleared so that the next comparison holds only what update does. It reacts to a change of
    // showingFreeCash: turning true suspends the sound, turning false resumes it.
    platform.calls.clear();
    platform.showingFreeCash = true;
    ads.update();
    platform.showingFreeCash = false;
    ads.update();
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"suspendSound", "resumeSound"}));

    // Neither call is given a manager or a platform, so both depend on state shared outside this
    // test. State 0 leaves the sound suspended and state 2 lets it run again.
    CAdPointCutManager::onInterstitialOpened();
    AdInterstitialStateChanged(0);
    EXPECT_EQ(platform.sound, AdPlatform::SoundState::Suspended);
    AdInterstitialStateChanged(2);
    EXPECT_EQ(platform.sound, AdPlatform::SoundState::Running);
}

TEST(AdPlacements, PlatformCallsReachTheGameThreadThroughTheQueue)
{
    FakeAdServices services;
    FakeAdPlatform platform;
    CAdPointCutManager ads(&services, &platform);
    std::thread platformThread([] {
        CreditMediationReward(25);
        CreditMediationReward(0);
        AdPointCutRefreshRewards("adcolony");
    });
    // Joining first means the read of cash cannot race with the thread, and that the credit is
    // still waiting after the thread has ended.
    platformThread.join();
    EXPECT_EQ(services.cash, 0u) << "nothing happens off the game thread";
    ads.update();
    EXPECT_EQ(services.cash, 25u);
    // The reward of 0 adds neither cash nor an event, so the 25 accounts for the single event.
    ASSERT_EQ(services.events.size(), 1u);
    EXPECT_EQ(services.events[0].second["provider"].asInt(), kProviderMediation);

    // On this thread the credits take effect at once, without an update. The -3 adds nothing, and
    // 7 takes the cash from 25 to 32.
    CreditVideoReward(-3);
    CreditHouseOfferReward(7);
    EXPECT_EQ(services.cash, 32u);
    EXPECT_EQ(services.events.back().second["provider"].asInt(), kProviderHouseOffer);
    EXPECT_EQ(services.events.back().second["total_cash_earned"].asUInt(), 32u);
}

}  // namespace

namespace
{

TEST(AdPlacements, ADamagedSaveIsReadAsEmpty)
{
    // The damage sits at a different depth in each text: the members themselves, the entries
    // inside them, and the document as a whole.
    for (const char* saved :
         {R"({"interstitials": "junk", "credited_rewards": 5})",
          R"({"interstitials": {"car_dealer": {"a": 1}}, "credited_rewards": {"adcolony": "x"}})", R"([1, 2])"})
    {
        SCOPED_TRACE(saved);
        FakeAdServices services;
        FakeAdPlatform platform;
        services.pointcut = Parse(saved);
        CAdPointCutManager ads(&services, &platform);
        ads.loadPlacements(CarDealerConfig("day", 1));
        // With a limit of 1, the first visit shows that no earlier show was read out of the junk,
        // and the second that the new show was recorded in its place.
        EXPECT_TRUE(VisitCarDealer(ads, platform));
        EXPECT_FALSE(VisitCarDealer(ads, platform));
        EXPECT_EQ(cvwebtools::json::ArraySize(services.pointcut["interstitials"]["car_dealer"]), 1u);

        services.addresses["cvlive-ope"] = "https://127.0.0.1:1/ope/";
        // An empty list lets the fetchers run against the damaged credited_rewards with nothing to
        // pay.
        services.handler = [](const SentRequest&) { return std::pair<int, std::string>(200, R"({"items": []})"); };
        ads.start();
        ads.update();
        EXPECT_EQ(services.requests.size(), 2u) << "the ad space and the video fetchers asked";
    }
}

}  // namespace
