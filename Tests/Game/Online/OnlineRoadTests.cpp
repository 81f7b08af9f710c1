#include "Game/Online/OnlineTest.h"
#include "Online/NimbarOnlineClient.h"
#include "Online/Support/ReferenceService.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace
{

/// The reference service and the real client of its services, set up before the game starts.
struct RealServer
{
    explicit RealServer(std::vector<std::string> arguments = {}) : service(std::move(arguments))
    {
        service.ExportSettings();
        host::SetReachability(std::nullopt);
        COnlineManager::forgetReachability();
        SetOnlineClientFactory(&MakeNimbarOnlineClient);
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

/// A new player whose game starts while the service is down.
class OnlineRoadTest : public RealServer, public ProfileTest
{
protected:
    COnlineManager& Online() { return COnlineManager::GetInstance(); }

    /// Runs frames until `done` holds; false when it did not within the time.
    bool FramesUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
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

/// The real time at which the chain's first document ends; the service and the game then both take the second.
std::time_t g_chainEnds = 0;

/// A chain whose first document ends at `g_chainEnds`, when the second takes over.
std::vector<std::string> ChainArguments()
{
    g_chainEnds = std::time(nullptr) + 45;
    const std::time_t ends = g_chainEnds;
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

}  // namespace

class ConfigChainTest : public RealServer, public ProfileTest
{
protected:
    ConfigChainTest() : RealServer(ChainArguments()) {}

    bool PricedAt(int32_t coins)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (run->prices.GetPrice(1, ePriceType::Coins) != coins)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    CSocialManager social;
};

TEST_F(ConfigChainTest, TheChainPricesByItsExpiriesThenTheCacheDoesWithoutTheService)
{
    ASSERT_TRUE(PricedAt(640)) << "the current document's prices";
    ASSERT_LT(std::time(nullptr), g_chainEnds) << "the start took longer than the first document lasts";
    // The first document ends, and the refresh an hour later is answered "not modified".
    while (std::time(nullptr) <= g_chainEnds)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t before = service.Requests().size();
    clock.AdvanceMilliseconds(2 * 3600 * 1000);
    ASSERT_TRUE(PricedAt(720)) << "the look-ahead document's prices";
    // The refresh that pruned the chain is answered "not modified", which keeps the look-ahead's prices.
    const auto answered = [&] {
        for (const test::LoggedRequest& request : service.RequestsSince(before))
            if (request.path == "/configs/users/me")
                return request.status;
        return 0;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (answered() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
