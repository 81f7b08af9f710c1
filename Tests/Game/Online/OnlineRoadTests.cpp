#include "Game/Online/OnlineTest.h"
#include "Online/NimbarOnlineClient.h"
#include "Online/Support/ReferenceService.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace
{

/// The reference service and the real client of its services, set up before the game starts.
struct RealServer
{
    explicit RealServer(std::vector<std::string> arguments = {}, OnlineClientFactory client = &MakeNimbarOnlineClient)
        : service(std::move(arguments))
    {
        service.ExportSettings();
        host::SetReachability(std::nullopt);
        COnlineManager::forgetReachability();
        SetOnlineClientFactory(std::move(client));
        COnlineManager::SetServices(&screens);
    }

    ~RealServer()
    {
        unsetenv("SPEEDHALL_SERVER");
        unsetenv("SPEEDHALL_CA_FILE");
        SetOnlineClientFactory(nullptr);
        COnlineManager::SetServices(nullptr);
        COnlineManager::forgetReachability();
    }

    test::ReferenceService service;
    FakeOnlineGame screens;
};

}  // namespace

/// A new player's game against the service, whose frames run until something has arrived.
class OnlineGameTest : public RealServer, public ProfileTest
{
protected:
    explicit OnlineGameTest(std::vector<std::string> serviceArguments = {},
                            OnlineClientFactory client = &MakeNimbarOnlineClient)
        : RealServer(std::move(serviceArguments), std::move(client))
    {
    }

    COnlineManager& Online() { return COnlineManager::GetInstance(); }

    /// Runs frames until `done` holds; false when it did not within two minutes, however busy the machine.
    bool FramesUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    static bool Lists(const std::vector<COnlineManager::ENetworkError>& errors, COnlineManager::ENetworkError error)
    {
        return std::ranges::find(errors, error) != errors.end();
    }

    CSocialManager social;
};

/// A new player whose game starts while the service is down.
using OnlineRoadTest = OnlineGameTest;

TEST_F(OnlineRoadTest, TheRetryOfTheConnectionErrorSignsInOnceTheServiceIsUp)
{
    // The first start met the service before it was stopped; the next one finds it down.
    service.Stop();
    COnlineManager::DestroyInstance();
    Online().initOnlineServices();
    ASSERT_TRUE(FramesUntil([this] { return Online().getLoginState() == COnlineManager::LoginState::Failed; }));
    EXPECT_TRUE(Lists(Online().getNetworkErrors(), COnlineManager::ENetworkError::Init));
    EXPECT_TRUE(Online().isServerTimeDone()) << "what waits for the time goes on offline";
    screens.stateId = 54;
    Online().showNetworkErrors();
    ASSERT_FALSE(screens.shown.empty());
    EXPECT_EQ(screens.shown.back().rfind("connection_error: ", 0), 0u) << screens.shown.back();

    service.Restart();
    const size_t before = service.Requests().size();
    Online().handleNetworkErrors();  // the pop-up's Retry
    ASSERT_TRUE(FramesUntil([this] { return Online().isOwnProfileFetched() && !Online().getUserName().empty(); }));
    EXPECT_EQ(Online().getLoginState(), COnlineManager::LoginState::Ready);
    EXPECT_TRUE(Online().getNetworkErrors().empty());
    std::vector<std::string> paths;
    for (const test::LoggedRequest& request : service.RequestsSince(before))
        paths.push_back(request.path);
    for (const char* road : {"/authorize", "/users/me", "/devices/mydevice", "/data/me/save_data"})
        EXPECT_NE(std::ranges::find(paths, road), paths.end()) << road;
}

namespace
{

/// A price document of the configuration: car 1 for that many coins.
std::string OfflineStore(int coins)
{
    return R"({"prices": [{"item": "car1", "billing_methods": [{"price": [{"currency": "coins", "price": )" +
           std::to_string(coins) + "}]}]}]}";
}

/// A chain whose first document ends an hour after the start, by the service's clock, when the second takes over.
std::vector<std::string> ChainArguments()
{
    const std::time_t ends = std::time(nullptr) + 3600;
    std::tm utc{};
    gmtime_r(&ends, &utc);
    char expiry[32];
    std::strftime(expiry, sizeof expiry, "%Y-%m-%d %H:%M:%S", &utc);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("speedhall-chain-" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << R"([{"expiry": ")" << expiry << R"(", "offline_store": )" << OfflineStore(640)
                        << R"(}, {"expiry": null, "offline_store": )" << OfflineStore(720) << "}]";
    return {"--config-chain", path.string()};
}

/// The configuration requests that the game has sent and whose replies have not been queued for it yet.
std::atomic<int> g_configRequestsRunning{0};

/// The real client, counting the configuration requests on their way.
class ConfigCountingClient final : public OnlineClient
{
public:
    ConfigCountingClient() : m_client(MakeNimbarOnlineClient()) {}

    bool IsInitialized() const override { return m_client->IsInitialized(); }
    void Send(OnlineCall call, OnlineCompletion done) override
    {
        if (call.opCode != OnlineOp::kGetConfig)
            return m_client->Send(std::move(call), std::move(done));
        ++g_configRequestsRunning;
        m_client->Send(std::move(call), [done = std::move(done)](OnlineReply reply) {
            done(std::move(reply));
            --g_configRequestsRunning;
        });
    }
    std::string GetStatusInfo() const override { return m_client->GetStatusInfo(); }
    std::string GetCredentialDetail(int32_t type, int32_t what) const override
    {
        return m_client->GetCredentialDetail(type, what);
    }
    std::string GetAccessToken(int32_t type) const override { return m_client->GetAccessToken(type); }
    std::string GetServiceUrl(const std::string& name) const override { return m_client->GetServiceUrl(name); }
    void Logout() override { m_client->Logout(); }
    void Shutdown() override { m_client->Shutdown(); }

private:
    std::unique_ptr<OnlineClient> m_client;
};

}  // namespace

class ConfigChainTest : public OnlineGameTest
{
protected:
    ConfigChainTest()
        : OnlineGameTest(ChainArguments(), [] { return std::unique_ptr<OnlineClient>(new ConfigCountingClient); })
    {
    }

    bool PricedAt(int32_t coins)
    {
        return FramesUntil([this, coins] { return run->prices.GetPrice(1, ePriceType::Coins) == coins; });
    }

    /// Runs frames until the chain holds `entries` documents and no configuration request is on its way: a request
    /// that the service answers after a clock has moved is answered for the other time.
    bool ChainSettledAt(Json::ArrayIndex entries)
    {
        return FramesUntil([this, entries] {
            if (g_configRequestsRunning != 0)
                return false;
            RunFrames(1);  // the replies that came since the last frame
            return g_configRequestsRunning == 0 && Online().getConfigChain().size() == entries;
        });
    }
};

TEST_F(ConfigChainTest, TheChainPricesByItsExpiriesThenTheCacheDoesWithoutTheService)
{
    ASSERT_TRUE(PricedAt(640)) << "the current document's prices";
    ASSERT_TRUE(ChainSettledAt(2)) << "the look-ahead document";
    const std::string lookAheadTag = cvwebtools::json::AsString(Online().getConfigChain()[1]["quorraEtag"]);
    ASSERT_FALSE(lookAheadTag.empty());
    // Two hours later, by the service's clock and the game's alike, the first document has ended.
    const size_t before = service.Requests().size();
    service.SetClockOffset(2 * 3600);
    clock.AdvanceMilliseconds(2 * 3600 * 1000);
    ASSERT_TRUE(PricedAt(720)) << "the look-ahead document's prices";
    // The request that follows the pruned chain sends the look-ahead's tag, and is answered "not modified", which
    // keeps the look-ahead's prices.
    const auto answered = [&] {
        for (const test::LoggedRequest& request : service.RequestsSince(before))
            if (const auto tag = request.headers.find("If-None-Match");
                request.path == "/configs/users/me" && tag != request.headers.end() && tag->second == lookAheadTag)
                return request.status;
        return 0;
    };
    ASSERT_TRUE(FramesUntil([&] { return answered() != 0; })) << "no request sent the look-ahead's tag";
    EXPECT_EQ(answered(), 304);
    RunFrames(10);
    EXPECT_EQ(run->prices.GetPrice(1, ePriceType::Coins), 720);

    // The next start finds no service and prices from the cached chain.
    service.Stop();
    COnlineManager::DestroyInstance();
    Restart();
    RunFrames(1);
    EXPECT_EQ(run->prices.GetPrice(1, ePriceType::Coins), 720);
}
