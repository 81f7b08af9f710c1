#include "Game/Online/OnlineTest.h"
#include "Online/NimbarOnlineClient.h"
#include "Online/Support/ReferenceService.h"

#include <chrono>
#include <functional>
#include <thread>

namespace
{

/// The reference service and the real client of its services, set up before the game starts.
struct RealServer
{
    RealServer()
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
