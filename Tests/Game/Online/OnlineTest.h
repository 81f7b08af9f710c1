#pragma once

#include "Game/Online/FakeOnlineClient.h"
#include "Game/Profile/ProfileTest.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/OnlineServices.h"
#include "host/Reachability.h"

#include <cstdlib>

/// The states and menus as the online manager sees them; notes the pop-ups it is asked to show.
struct FakeOnlineGame : OnlineServices
{
    int32_t GetCurrentStateId() const override { return stateId; }
    std::string GetCurrentStateName() const override { return stateName; }
    bool IsInMenus() const override { return inMenus; }
    void ShowConnectionErrorPopUp(const std::string& text, const std::string&) override
    {
        shown.push_back("connection_error: " + text);
    }
    void RefreshConnectionErrorPopUp() override { shown.push_back("refresh"); }
    void CloseConnectionErrorPopUp() override { shown.push_back("close"); }
    void ShowNoInternetPopUp(const std::string&) override { shown.push_back("no_internet"); }
    void ShowSaveConflictPopUp(const std::string& text, const std::string&, const std::string&) override
    {
        shown.push_back("save_file_conflict: " + text);
    }
    void RefreshCurrencyBar() override { shown.push_back("bar"); }
    void ShowGameBanPopUp(const std::string& text, const std::string&) override
    {
        shown.push_back("banned_from_game: " + text);
    }
    void CloseGameBanPopUp() override { shown.push_back("close banned_from_game"); }
    void ShowSocialBanPopUp(const std::string& text, const std::string&, const std::string&) override
    {
        shown.push_back("banned_from_social: " + text);
    }

    int32_t stateId = 54;
    std::string stateName = "GS_MenuMain";
    bool inMenus = true;
    std::vector<std::string> shown;
};

/// A configured server whose client is scripted: set up before the game starts.
struct ScriptedServer
{
    ScriptedServer()
    {
        setenv("SPEEDHALL_SERVER", "127.0.0.1:9", 1);
        host::SetReachability(std::nullopt);
        COnlineManager::forgetReachability();
        SetOnlineClientFactory([this] {
            auto made = std::make_unique<FakeOnlineClient>();
            client = made.get();
            ++clientsMade;
            return made;
        });
        COnlineManager::SetServices(&screens);
    }

    ~ScriptedServer()
    {
        unsetenv("SPEEDHALL_SERVER");
        SetOnlineClientFactory(nullptr);
        COnlineManager::SetServices(nullptr);
        COnlineManager::forgetReachability();
    }

    FakeOnlineClient* client = nullptr;  ///< owned by the online manager
    int clientsMade = 0;
    FakeOnlineGame screens;
};

/// A new player against the scripted server, with the social manager that logs in anonymously.
class OnlineTest : public ScriptedServer, public ProfileTest
{
protected:
    COnlineManager& Online() { return COnlineManager::GetInstance(); }

    /// Hands the finished replies to the game thread.
    void Frame() { Online().update(kFrameMs); }

    static OnlineReply Reply(int32_t result = OnlineResult::kSuccess)
    {
        OnlineReply reply;
        reply.result = result;
        return reply;
    }

    /// From the start to the registered device; the online save and profile are then asked for.
    void LogIn()
    {
        if (!Online().isInitialized())
        {
            ASSERT_TRUE(client->Finish(OnlineOp::kInitialize, 0));
            Frame();
        }
        ASSERT_TRUE(client->Finish(OnlineOp::kLogin, 0));
        Frame();
        OnlineReply info = Reply();
        Json::Value account(Json::objectValue);
        account["credentials"].append("anonymous:u1");
        account["credentials"].append("facebook:77");
        info.responses.push_back(account);
        ASSERT_TRUE(client->Finish(OnlineOp::kUserInfo, info));
        Frame();
        ASSERT_TRUE(client->Finish(OnlineOp::kRegisterDevice, 0));
        Frame();
    }

    CSocialManager social;
};
