// Game Center's player signs in online with the token that the network gives, after the anonymous log-in.

#include "Game/Online/OnlineTest.h"
#include "Game/Online/SocialTest.h"
#include "sociallib/GameCenterCVSocialLib.h"

#include <map>

namespace
{

class SocialGameCenter : public OnlineTest
{
protected:
    ~SocialGameCenter() override
    {
        sociallib::CSingleton<sociallib::ClientSNSInterface>::DestroyInstance();
        sociallib::resetSocialPlatform();
        sociallib::setGameCenterClient(nullptr);
    }

    /// Game Center served by a fake network, started as the online log-in starts it.
    socialtest::FakeNetwork& StartGameCenter()
    {
        sociallib::setGameCenterClient(std::make_shared<sociallib::FakeGameCenter>());
        sociallib::CSingleton<sociallib::ClientSNSInterface>::DestroyInstance();
        sociallib::SocialPlatform platform;
        platform.readConfigFile = [](const std::string&) { return R"({"snsConfig": {"iPhone": {"GameCenter": {}}}})"; };
        sociallib::setSocialPlatform(platform);
        auto wrapper = std::make_unique<socialtest::FakeNetwork>(sociallib::CLIENT_SNS_GAME_CENTER);
        socialtest::FakeNetwork& network = *wrapper;
        network.uid = "G:77";
        sociallib::ClientSNSInterface::getInstance()->setWrapper(sociallib::CLIENT_SNS_GAME_CENTER, std::move(wrapper));
        CSocialManager::GetInstance().startSocialSession(true);
        Settle();
        return network;
    }

    void Settle()
    {
        for (int frame = 0; frame < 50 && sociallib::ClientSNSInterface::getInstance()->getRequestCount() > 0; ++frame)
            CSocialManager::GetInstance().handleSocialResponses();
    }
};

TEST_F(SocialGameCenter, ThePlayersIdSignsInOnlineWithTheNetworksToken)
{
    LogIn();
    StartGameCenter();
    const size_t before = client->PendingCount(OnlineOp::kLogin);
    CSocialManager::GetInstance().login(ESocialNetwork::GameCenter);
    Settle();
    ASSERT_EQ(client->PendingCount(OnlineOp::kLogin), before + 1);
    const Json::Value params = client->PendingParams(OnlineOp::kLogin);
    EXPECT_EQ(params["credential_type"].asInt(), 13);
    EXPECT_EQ(params["username"].asString(), "G:77");
    EXPECT_EQ(params["password"].asString(), "session-token");
    // A refused log-in prepares no match token, and nothing else changes.
    ASSERT_TRUE(client->Finish(OnlineOp::kLogin, 401));
    Frame();
    EXPECT_EQ(Online().getLoginState(), COnlineManager::LoginState::Ready);
}

// Game Center's own network over its fake: once the player's id has signed in online with the network's token, the
// token is kept in a turn-based match of his, where the next device that he signs in on finds the same token.
TEST_F(SocialGameCenter, AnOnlineLogInKeepsTheTokenInTheRecordMatch)
{
    LogIn();
    const auto center = std::make_shared<sociallib::FakeGameCenter>();
    center->signIn("G:77", "Racer");
    sociallib::setGameCenterClient(center);
    std::map<std::string, std::string> keychain;
    sociallib::CSingleton<sociallib::ClientSNSInterface>::DestroyInstance();
    sociallib::SocialPlatform platform;
    platform.readConfigFile = [](const std::string&) { return R"({"snsConfig": {"iPhone": {"GameCenter": {}}}})"; };
    platform.getSharedKeychainItem = [&keychain](const std::string& item) { return keychain[item]; };
    platform.setSharedKeychainItem = [&keychain](const std::string& item, const std::string& value) {
        keychain[item] = value;
        return true;
    };
    sociallib::setSocialPlatform(platform);
    const size_t before = client->PendingCount(OnlineOp::kLogin);
    CSocialManager::GetInstance().startSocialSession(true);
    Settle();
    ASSERT_TRUE(CSocialManager::GetInstance().isLoggedIn(ESocialNetwork::GameCenter));
    ASSERT_EQ(client->PendingCount(OnlineOp::kLogin), before + 1);
    const Json::Value params = client->PendingParams(OnlineOp::kLogin);
    EXPECT_EQ(params["credential_type"].asInt(), 13);
    EXPECT_EQ(params["username"].asString(), "G:77");
    const std::string token = params["password"].asString();
    EXPECT_EQ(token.rfind("G:77_", 0), 0u) << token;
    EXPECT_TRUE(center->matches().empty());  // nothing is written before the service has taken the token

    ASSERT_TRUE(client->Finish(OnlineOp::kLogin, 0));
    Frame();
    // Game Center's answers reach the record's writer as the social manager's frames go by, with no request queued.
    for (int frame = 0; frame < 10; ++frame)
        CSocialManager::GetInstance().handleSocialResponses();
    const std::string record = "CorvantiMatchSocial = " + token;
    EXPECT_EQ(keychain["GameCenterMatchData_G:77"], record);
    ASSERT_EQ(center->matches().size(), 1u);
    EXPECT_EQ(center->matches().begin()->second, record);

    // Another device: no keychain, the same Game Center player, the same token out of the match.
    keychain.clear();
    sociallib::GameCenterCVSocialLib::reset();
    sociallib::CSingleton<sociallib::ClientSNSInterface>::DestroyInstance();
    CSocialManager::GetInstance().startSocialSession(true);
    Settle();
    EXPECT_EQ(sociallib::ClientSNSInterface::getInstance()->getSessionToken(sociallib::CLIENT_SNS_GAME_CENTER), token);
    EXPECT_EQ(center->matches().size(), 1u);
    sociallib::GameCenterCVSocialLib::reset();
}

}  // namespace
