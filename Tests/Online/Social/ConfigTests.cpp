/*
 * Checks how the JSON configuration decides which networks are served, which keys they get and
 * what happens to requests without it. The tests build a facade from a configuration text and then
 * read static sets of `ClientSNSInterface`, read the network keys, or run requests to their
 * reports. What the device offers also counts, so fake clients and the system version are set
 * before the facade is made.
 */
#include "Online/Social/SocialFixture.h"

#include "Online/Social/FakeAddressBook.h"

#include "sociallib/FakeGameCenter.h"

using sociallib::ClientSNSInterface;

namespace
{

class SocialConfig : public test::SocialTest
{
protected:
    // The Game Center client is global, so the fake that one test installs is removed before the
    // next test runs.
    ~SocialConfig() override { sociallib::setGameCenterClient(nullptr); }

    // The set is static, so this shows the outcome of the latest `MakeFacade`.
    std::set<int32_t> Served() const { return ClientSNSInterface::supportedNetworks; }
};

}  // namespace

TEST_F(SocialConfig, ServesTheNetworksOfTheIPhoneEntry)
{
    struct Case
    {
        const char* config;
        std::set<int32_t> iPhone;
        std::set<int32_t> android;
    };
    // Names are matched with their case, so "facebook" is not served, while the value's type is
    // ignored: 1 and null still give {2, 3}. An entry counts for its own device alone, and some
    // names count on one device only: GameAPI gives 13 for Android and nothing for iPhone. Broken
    // JSON, or a list in place of the entry, serves nothing.
    const Case cases[] = {
        // Game Center counts only where the device has it.
        {R"({"snsConfig": {"iPhone": {"Facebook": {}, "GameCenter": {}}}})", {4}, {}},
        {R"({"snsConfig": {"iPhone": {"GameAPI": {}}, "Android": {"GameAPI": {}}}})", {}, {13}},
        {R"({"snsConfig": {"iPhone": {"CVLive": {}, "XboxLIVE": {}}}})", {14}, {}},
        {R"({"snsConfig": {"iPhone": {"facebook": {}, "Test": 1, "Ldap": null}}})", {2, 3}, {}},
        {R"({"snsConfig": {"iPhone": {"VK": 1, "Twitter": "x", "Kakao": [], "SinaWeibo": {}, "Renren": {}}}})",
         {7, 10, 11, 12, 15},
         {}},
        // The address books need a device that sends mail and text messages.
        {R"({"snsConfig": {"iPhone": {"EmailPhonebook": {}, "NumberPhonebook": {}}}})", {}, {}},
        {R"({"snsConfig": {"Android": {"Facebook": {}}}})", {}, {4}},
        {R"({"other": {}})", {}, {}},
        {R"({"snsConfig": {"iPhone": )", {}, {}},
        {R"({"snsConfig": {"iPhone": ["Facebook"]}})", {}, {}},
    };
    for (const Case& row : cases)
    {
        // Rows that expect empty sets follow rows that filled them, so a new facade must replace
        // the sets and not add to them.
        MakeFacade(row.config);
        EXPECT_EQ(Served(), row.iPhone) << row.config;
        EXPECT_EQ(ClientSNSInterface::deviceNetworks[sociallib::SNS_DEVICE_ANDROID], row.android) << row.config;
    }
}

TEST_F(SocialConfig, CountsGameCenterAndTheAddressBooksWhereTheDeviceHasThem)
{
    // Both clients have to be in place before the facade is made, since the served set is read
    // straight afterwards.
    sociallib::setGameCenterClient(std::make_shared<sociallib::FakeGameCenter>());
    sociallib::setAddressBookClient(std::make_shared<test::FakeAddressBook>());
    MakeFacade(R"({"snsConfig": {"iPhone": {"GameCenter": {}, "EmailPhonebook": {}, "NumberPhonebook": {}}}})");
    EXPECT_EQ(Served(), (std::set<int32_t>{5, 8, 9}));
    sociallib::setAddressBookClient(nullptr);

    sociallib::SocialPlatform platform;
    // The fake Game Center is still installed here, so the system version alone takes the network
    // out.
    platform.systemVersion = [] { return std::string("4.0"); };
    sociallib::setSocialPlatform(platform);
    MakeFacade(R"({"snsConfig": {"iPhone": {"GameCenter": {}}}})");
    EXPECT_TRUE(Served().empty());
}

TEST_F(SocialConfig, HandsTheServedEntrysKeysToTheNetworks)
{
    // The entries cover a key in two platforms, a missing key, an empty one and a number where
    // text is expected. The last three all read as an empty string: `appSecret` 5 gives "".
    MakeFacade(R"({"snsConfig": {
        "iPhone": {"VK": {"appID": "vk-phone"}, "Twitter": {"consumerKey": "ck"}, "Renren": {"appID": ""},
                   "SinaWeibo": {"appID": "weibo", "appSecret": 5}, "Kakao": {"appID": "kakao", "appSecret": "ks"}},
        "Android": {"VK": {"appID": "vk-android"}, "Twitter": {"consumerKey": "other"}}}})");
    const sociallib::NetworkKeys keys = sociallib::getNetworkKeys();
    EXPECT_EQ(keys.vkAppId, "vk-phone");  // another platform's entry does not replace it
    EXPECT_EQ(keys.twitterConsumerKey, "ck");
    EXPECT_EQ(keys.twitterApiKey, "");
    EXPECT_EQ(keys.renrenAppId, "");
    EXPECT_EQ(keys.sinaWeiboAppId, "weibo");
    EXPECT_EQ(keys.sinaWeiboAppSecret, "");
    EXPECT_EQ(keys.kakaoClientId, "kakao");
    EXPECT_EQ(keys.kakaoClientSecret, "ks");
}

// Without the file every request of every network fails with the text for a network that is not marked supported,
// and nothing waits.
TEST_F(SocialConfig, WithoutTheFileEveryRequestFailsCleanly)
{
    // The three texts are no content, content that does not parse, and valid JSON without the
    // expected entry. All must behave alike.
    for (const char* config : {"", "not json at all", "{}"})
    {
        ClientSNSInterface& facade = MakeFacade(config);
        for (int network = sociallib::CLIENT_SNS_TEST; network < sociallib::kNetworkCount; ++network)
        {
            facade.initNetwork(network);
            facade.login(network);
            facade.getFriends(network, 2, {});
            facade.getAvatar(network, 0);
            // These two answer at once and queue nothing, so they do not add to the count below.
            EXPECT_FALSE(facade.isLoggedIn(network));
            EXPECT_EQ(facade.getSessionToken(network), "");
        }
        int reported = 0;
        while (const auto next = NextReported(facade, 2))
        {
            EXPECT_EQ(next->status, 4);
            EXPECT_EQ(next->text, "ERROR: You didn't mark SNS " + sociallib::getNetworkName(next->network) +
                                      " in snsconfig.json as being supported!\n");
            ++reported;
        }
        // Four calls per network are queued: initialisation, log-in, friends and avatar. The total
        // matches only if every one was reported and none was dropped.
        EXPECT_EQ(reported, 4 * (sociallib::kNetworkCount - sociallib::CLIENT_SNS_TEST)) << config;
    }
}

// The test networks answer end to end through the facade.
TEST_F(SocialConfig, TheTestNetworkAnswersThroughTheFacade)
{
    ClientSNSInterface& facade = MakeFacadeFor(R"("Test": {})");
    facade.initNetwork(sociallib::CLIENT_SNS_TEST);
    ASSERT_TRUE(NextReported(facade));
    EXPECT_TRUE(facade.isInitialized(sociallib::CLIENT_SNS_TEST));
    facade.getUid(sociallib::CLIENT_SNS_TEST);
    // Queued behind the uid request, which `NextReported` takes out of the queue, so the next
    // update can start this one.
    facade.getFriends(sociallib::CLIENT_SNS_TEST, 0, {});
    const auto uid = NextReported(facade);
    ASSERT_TRUE(uid);
    EXPECT_EQ(uid->text, "TesterMan");
    ASSERT_EQ(facade.update(), 0);  // hands the friends request over
    ASSERT_EQ(facade.update(), 1);
    // Read while the request is still at the front; the removal on the next line ends access to
    // its result.
    EXPECT_EQ(facade.retrieveFriends().size(), 4u);
    EXPECT_EQ(facade.removeCurrentRequest(), 1);
}
