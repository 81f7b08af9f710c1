#include "Game/Online/OnlineTest.h"

#include "Online/GameIdentification.h"
#include "Online/OnlineRequestRouter.h"

#include <thread>

using testing::ElementsAre;

namespace
{

using Error = COnlineManager::ENetworkError;

constexpr int32_t kCannotConnect = static_cast<int32_t>(0x80000105u);
constexpr int64_t kServerTime = 1800000000;  // 2027-01-15 08:00:00 UTC

}  // namespace

TEST_F(ProfileTest, OfflineStartMakesNoClientAndSettlesTheTimeAtOnce)
{
    COnlineManager& online = COnlineManager::GetInstance();
    EXPECT_EQ(online.getClient(), nullptr);
    EXPECT_EQ(online.getLoginState(), COnlineManager::LoginState::Failed);
    EXPECT_TRUE(online.isServerTimeDone());
    EXPECT_TRUE(online.isServerTimeAnswered());
    EXPECT_FALSE(online.isServerTimeRequestActive());

    std::vector<int32_t> told;
    online.setSecondListener([&](int32_t code, int32_t value) { told.push_back(code + value); });
    online.requestServerTime();
    EXPECT_THAT(told, ElementsAre(COnlineManager::kServerTimeEvent));
    EXPECT_TRUE(online.isServerTimeDone());
    EXPECT_FALSE(COnlineManager::isNetworkReachable());
}

TEST(OnlineRouter, ConnectionFailuresAreTheThreeConnectCodes)
{
    for (const uint32_t code : {0x80000104u, 0x80000105u, 0x80000106u})
        EXPECT_TRUE(IsConnectionFailure(static_cast<int32_t>(code))) << std::hex << code;
    for (const uint32_t code : {0x80000103u, 0x80000107u, 0x80000008u, 0u, 404u, 606u})
        EXPECT_FALSE(IsConnectionFailure(static_cast<int32_t>(code))) << std::hex << code;
}

TEST(OnlineRouter, HandsRepliesOverInTheOrderTheyFinished)
{
    OnlineRequestRouter router;
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&router, t] {
            for (int i = 0; i < kEach; ++i)
            {
                Json::Value params(Json::objectValue);
                params["n"] = i;
                OnlineReply reply;
                reply.opCode = 1000 + t;
                router.MakeCompletion(RouterCallback::Social, &router, params)(std::move(reply));
            }
        });
    for (std::thread& worker : workers)
        worker.join();

    std::vector<int> next(kThreads, 0);
    size_t count = 0;
    for (const OnlineRequestRouter::Finished& finished : router.TakeFinished())
    {
        const int thread = finished.reply.opCode - 1000;
        EXPECT_EQ(finished.reply.params["n"].asInt(), next[thread]++);
        EXPECT_EQ(finished.reply.userData, &router);
        EXPECT_EQ(finished.callback, RouterCallback::Social);
        ++count;
    }
    EXPECT_EQ(count, size_t{kThreads * kEach});
    EXPECT_TRUE(router.TakeFinished().empty());
}

TEST(OnlineRouter, DropsRepliesOnceTheGameStopsAndOutlivesNoReply)
{
    OnlineCompletion late;
    {
        OnlineRequestRouter router;
        late = router.MakeCompletion(RouterCallback::Main, nullptr, Json::Value());
        OnlineRequestRouter::SetGameRunning(false);
        late(OnlineReply());
        EXPECT_TRUE(router.TakeFinished().empty());
        OnlineRequestRouter::SetGameRunning(true);
    }
    late(OnlineReply());  // the router is gone; the reply lands in memory that the completion still holds
}

TEST_F(OnlineTest, UnreachableServerFailsTheStartAndSettlesTheTime)
{
    EXPECT_EQ(clientsMade, 1);
    EXPECT_EQ(Online().getLoginState(), COnlineManager::LoginState::Initialising);
    EXPECT_FALSE(Online().isServerTimeDone());

    ASSERT_TRUE(client->Finish(OnlineOp::kInitialize, kCannotConnect));
    EXPECT_EQ(Online().getLoginState(), COnlineManager::LoginState::Initialising) << "nothing before the update";
    Frame();
    EXPECT_EQ(Online().getLoginState(), COnlineManager::LoginState::Failed);
    EXPECT_TRUE(Online().isServerTimeDone());
    EXPECT_THAT(Online().getNetworkErrors(), ElementsAre(Error::Init));
}

TEST_F(OnlineTest, ConnectionErrorPopUpOpensOnceAndItsRetryStartsAgain)
{
    ASSERT_TRUE(client->Finish(OnlineOp::kInitialize, kCannotConnect));
    Frame();
    Online().showNetworkErrors();
    Online().showNetworkErrors();
    ASSERT_EQ(screens.shown.size(), 1u);
    EXPECT_NE(screens.shown[0].find("1"), std::string::npos) << screens.shown[0];

    Online().handleNetworkErrors();
    EXPECT_EQ(client->PendingCount(OnlineOp::kInitialize), 1u);
    ASSERT_TRUE(client->Finish(OnlineOp::kInitialize, kCannotConnect));
    Frame();
    Online().showNetworkErrors();
    EXPECT_THAT(screens.shown, ElementsAre(screens.shown[0], "refresh"))
        << "a repeated error refreshes the open pop-up";

    Online().handleNetworkErrors();
    ASSERT_TRUE(client->Finish(OnlineOp::kInitialize, 0));
    Frame();
    EXPECT_TRUE(Online().isInitialized());
    Online().showNetworkErrors();
    EXPECT_EQ(screens.shown.back(), "close");
}

TEST_F(OnlineTest, NoPopUpWhileTheNetworkIsUnreachable)
{
    host::SetReachability(host::Reachability::NotReachable);
    COnlineManager::forgetReachability();
    ASSERT_TRUE(client->Finish(OnlineOp::kInitialize, kCannotConnect));
    Frame();
    Online().showNetworkErrors();
    EXPECT_TRUE(screens.shown.empty());
    host::SetReachability(std::nullopt);
}

TEST_F(OnlineTest, LogsInInTheOrderOfTheChain)
{
    ASSERT_TRUE(client->Finish(OnlineOp::kInitialize, 0));
    Frame();
    EXPECT_THAT(client->History(),
                ElementsAre(OnlineOp::kInitialize, OnlineOp::kServerTime, OnlineOp::kGetAsset, OnlineOp::kLocateService,
                            OnlineOp::kLocateService, OnlineOp::kLocateService, OnlineOp::kLocateService,
                            OnlineOp::kLocateService, OnlineOp::kLogin));
    EXPECT_EQ(client->PendingParams(OnlineOp::kLogin)["credential_type"].asInt(), 16);
    EXPECT_EQ(client->PendingParams(OnlineOp::kLogin)["scope"].asString(), "auth");
    EXPECT_EQ(Online().getLoginState(), COnlineManager::LoginState::Ready);

    client->ClearHistory();
    LogIn();
    EXPECT_THAT(client->History(),
                ElementsAre(OnlineOp::kUserInfo, OnlineOp::kUnregisterEndpoints, OnlineOp::kRegisterDevice,
                            OnlineOp::kReadItem, OnlineOp::kLoadMyProfile, OnlineOp::kReadAccount));
    EXPECT_EQ(client->PendingParams(OnlineOp::kReadItem)["credential"].asString(), "me");
    EXPECT_EQ(client->PendingParams(OnlineOp::kReadAccount)["credential"].asString(), "anonymous:u1");
    EXPECT_EQ(Online().getUserName(), "u1");
    EXPECT_EQ(Online().getCredential(), "anonymous:u1");
    EXPECT_TRUE(Online().isOwnCredential("facebook:77"));
    EXPECT_FALSE(Online().isOwnCredential("facebook:7"));
    EXPECT_TRUE(Online().hasLinkedNetwork(2));
    EXPECT_FALSE(Online().isLoggedInToAnyNetwork());
    EXPECT_TRUE(social.isLoggedInOnline());
}

TEST_F(OnlineTest, RepliesBeforeTheStartAreDroppedButTheClockIsNot)
{
    Online().sendRequest(OnlineOp::kLogin, Json::Value(Json::objectValue), RouterCallback::Main, &Online());
    ASSERT_TRUE(client->Finish(OnlineOp::kLogin, 0));
    Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kUserInfo), 0u) << "a log-in before the start is dropped";
    // So are the replies of the other callbacks, whose failures would tell the menus that a link failed.
    std::vector<int32_t> told;
    Online().setListener([&](int32_t code, int32_t) { told.push_back(code); });
    for (const auto& [opCode, callback] : {std::pair{OnlineOp::kLogin, RouterCallback::Login},
                                           std::pair{OnlineOp::kAddCredential, RouterCallback::LinkCredential}})
    {
        Online().sendRequest(opCode, Json::Value(Json::objectValue), callback, &Online());
        ASSERT_TRUE(client->Finish(opCode, 500));
        Frame();
    }
    EXPECT_TRUE(told.empty()) << told.size() << " events from replies before the start";

    Online().requestServerTime();
    OnlineReply time = Reply();
    time.serverTime = kServerTime;
    ASSERT_TRUE(client->Finish(OnlineOp::kServerTime, time));
    Frame();
    EXPECT_TRUE(Online().isServerTimeSynced());
    EXPECT_NEAR(static_cast<double>(Online().getServerTime()), static_cast<double>(kServerTime), 1.0);
    EXPECT_EQ(Profile().online.TimeDiff, Online().getServerTimeOffset());
}

TEST_F(OnlineTest, ServerTimeWithoutADateIsAFailureAndTheFourthGivesUp)
{
    std::vector<int32_t> told;
    Online().setSecondListener([&](int32_t code, int32_t value) { told.push_back(code + value); });
    Online().requestServerTime();
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        OnlineReply noDate = Reply();  // a locate reply without a usable Date header
        ASSERT_TRUE(client->Finish(OnlineOp::kServerTime, noDate)) << attempt;
        Frame();
    }
    EXPECT_EQ(client->PendingCount(OnlineOp::kServerTime), 0u);
    EXPECT_THAT(told, ElementsAre(COnlineManager::kServerTimeEvent));
    EXPECT_TRUE(Online().isServerTimeDone());
    EXPECT_FALSE(Online().isServerTimeSynced());
    EXPECT_LT(std::abs(Online().getServerTimeOffset()), 2) << "no time near 1970";
}

TEST_F(OnlineTest, FailedLogInsAreRetriedThreeTimesAndARefusalFailsAtOnce)
{
    ASSERT_TRUE(client->Finish(OnlineOp::kInitialize, 0));
    Frame();
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        ASSERT_TRUE(client->Finish(OnlineOp::kLogin, 500));
        Frame();
        EXPECT_EQ(client->PendingCount(OnlineOp::kLogin), 1u) << attempt;
    }
    ASSERT_TRUE(client->Finish(OnlineOp::kLogin, 500));
    Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kLogin), 0u);
    EXPECT_EQ(Online().getLoginState(), COnlineManager::LoginState::Failed);
    EXPECT_THAT(Online().getNetworkErrors(), ElementsAre(Error::Login));

    Online().handleNetworkErrors();
    ASSERT_TRUE(client->Finish(OnlineOp::kLogin, OnlineResult::kUnauthorized));
    Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kLogin), 0u);
    EXPECT_THAT(Online().getNetworkErrors(), ElementsAre(Error::Login));
}

TEST_F(OnlineTest, ErrorsKeepTheirOrderAndRetryRunsEachRecovery)
{
    Online().removeNetworkError(Error::Login);
    Online().addNetworkError(Error::UserInfo);
    Online().addNetworkError(Error::DeviceRegister);
    Online().addNetworkError(Error::UserInfo);
    EXPECT_THAT(Online().getNetworkErrors(), ElementsAre(Error::UserInfo, Error::DeviceRegister));
    client->ClearHistory();
    Online().handleNetworkErrors();
    EXPECT_THAT(client->History(), ElementsAre(OnlineOp::kUserInfo, OnlineOp::kRegisterDevice));

    Online().showNetworkErrors();
    EXPECT_NE(screens.shown.at(0).find('3'), std::string::npos) << "the first raised is shown";
    Online().addNetworkError(Error::SocialBan);
    std::vector<int32_t> told;
    Online().setListener([&](int32_t code, int32_t) { told.push_back(code); });
    Online().showNetworkErrors();
    EXPECT_THAT(told, ElementsAre(COnlineManager::kSocialBanEvent));
}

TEST_F(OnlineTest, CompletionsFromWorkerThreadsChangeNothingUntilTheUpdate)
{
    ASSERT_TRUE(client->Finish(OnlineOp::kInitialize, 0));
    Frame();
    std::thread login([this] { client->Finish(OnlineOp::kLogin, 0); });
    std::thread time([this] {
        OnlineReply reply;
        reply.result = 0;
        reply.serverTime = kServerTime;
        client->Finish(OnlineOp::kServerTime, reply);
    });
    login.join();
    time.join();
    EXPECT_FALSE(Online().isServerTimeSynced());
    EXPECT_EQ(client->PendingCount(OnlineOp::kUserInfo), 0u);
    Frame();
    EXPECT_TRUE(Online().isServerTimeSynced());
    EXPECT_EQ(client->PendingCount(OnlineOp::kUserInfo), 1u);
}

TEST_F(OnlineTest, LocatedAddressesAreTakenOverHttpsOnly)
{
    ASSERT_TRUE(client->Finish(OnlineOp::kInitialize, 0));
    Frame();
    const auto locate = [this](const std::string& service, const std::string& answer) {
        ASSERT_EQ(client->PendingParams(OnlineOp::kLocateService)["service"].asString(), service);
        OnlineReply reply = Reply();
        reply.text = answer;
        ASSERT_TRUE(client->Finish(OnlineOp::kLocateService, reply));
        Frame();
    };
    locate("tapjoy", "127.0.0.1:4431");
    locate("game_portal", "127.0.0.1:4432");
    EXPECT_EQ(Online().getGameServiceBaseUrl(), "https://127.0.0.1:4432/");
    locate("statetrackers", "127.0.0.1:4433");
    locate("pricelist", "127.0.0.1:4434");
    EXPECT_TRUE(run->prices.IsPriceListRequestInFlight()) << "the first address asks for the list";
}

TEST(LocatedService, IsReachedOverHttpsOnly)
{
    const struct
    {
        const char* located;
        const char* url;
    } cases[] = {
        {"127.0.0.1:4432", "https://127.0.0.1:4432/pricelist"},
        {"https://portal.test:8443/games", "https://portal.test:8443/games"},
        {"http://portal.test:80/", ""},
        {"ftp://portal.test/", ""},
        {"", ""},
    };
    for (const auto& item : cases)
        EXPECT_EQ(GetLocatedServiceUrl(item.located, "/pricelist"), item.url) << item.located;
}

TEST_F(OnlineTest, ExitDuringRequestsEndsTheClientBeforeTheManager)
{
    ASSERT_TRUE(client->Finish(OnlineOp::kInitialize, 0));
    Frame();
    EXPECT_GT(client->PendingCount(OnlineOp::kLocateService), 0u);
    // As the application's destruction does it: the flag first, then the client, then the managers.
    OnlineRequestRouter::SetGameRunning(false);
    Online().shutdownClient();
    EXPECT_EQ(Online().getClient(), nullptr);
    COnlineManager::DestroyInstance();
    OnlineRequestRouter::SetGameRunning(true);
}

TEST_F(OnlineTest, StatusReportsAreEscapedOrderedAndCapped)
{
    client->serviceUrls["auth"] = "auth.example.test:443";
    const std::string auth = Online().makeStatusQuery("auth", "HLV_AUTH_SUCCESS");
    EXPECT_EQ(auth.substr(0, auth.find("&domain")), "action=logConnectStatus&connectionstatus=HLV_AUTH_SUCCESS");
    EXPECT_NE(auth.find("&domain=auth.example.test&game_version="), std::string::npos) << auth;
    EXPECT_NE(auth.find("&port=443&type=auth&xjw="), std::string::npos) << auth;

    const std::string match = Online().makeStatusQuery("Matchmaking ", "OFFLINE_MATCHER_FAILED");
    EXPECT_NE(match.find("&type=Matchmaking%20&"), std::string::npos) << match;
    EXPECT_EQ(match.find("domain"), std::string::npos);

    for (int i = 0; i < 100; ++i)
        Online().queueConnectionStatus("data", std::to_string(i));
    EXPECT_EQ(Online().getQueuedStatusCount(), COnlineManager::kStatusQueueLimit);
}
