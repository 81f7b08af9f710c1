// Game Center's player signs in online with the token that the network gives, after the anonymous log-in.

#include "Game/Online/OnlineTest.h"
#include "Game/Online/SocialTest.h"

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

}  // namespace
