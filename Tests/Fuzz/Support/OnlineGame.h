#pragma once

#include "App/Text/StringManager.h"
#include "Game/Support/GameDataOwners.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Online/CChallengeManager.h"
#include "Online/CClanManager.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CLeaderboardManager.h"
#include "Online/CMessageManager.h"
#include "Online/COnlineManager.h"
#include "Online/OnlineClient.h"
#include "Online/OnlineServices.h"
#include "cvwebtools/Json.h"
#include "nimbar/services/ServiceFrontEnd.h"

#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>

/// The game's online side for the fuzzers of the services' replies: a new player whose client is scripted, logged in
/// once, with the managers that take the replies. Nothing leaves the process: every request waits in the client until
/// a fuzzer answers it.
namespace fuzz
{

/// An online client whose requests wait, oldest first, until they are answered or dropped.
class ScriptedClient final : public OnlineClient
{
public:
    bool IsInitialized() const override { return true; }
    void Send(OnlineCall call, OnlineCompletion done) override
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back({call.opCode, std::move(call.params), std::move(done)});
    }
    std::string GetStatusInfo() const override { return "none"; }
    std::string GetCredentialDetail(int32_t, int32_t what) const override
    {
        return what == 0 ? "u1" : what == 2 ? "anonymous:u1" : "anonymous";
    }
    std::string GetAccessToken(int32_t) const override { return "token"; }
    std::string GetServiceUrl(const std::string&) const override { return {}; }
    void Logout() override {}
    void Shutdown() override { Drop(); }

    /// Answers the oldest waiting request with the reply, given its operation and parameters; false when none waits.
    bool AnswerOldest(OnlineReply reply)
    {
        Waiting waiting;
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty())
                return false;
            waiting = std::move(m_pending.front());
            m_pending.pop_front();
        }
        reply.opCode = waiting.opCode;
        reply.params = waiting.params;
        waiting.done(std::move(reply));
        return true;
    }

    /// Forgets the waiting requests without answering them, so that they do not pile up from one input to the next.
    void Drop()
    {
        std::lock_guard lock(m_mutex);
        m_pending.clear();
    }

private:
    struct Waiting
    {
        int32_t opCode = 0;
        Json::Value params;
        OnlineCompletion done;
    };

    std::mutex m_mutex;
    std::deque<Waiting> m_pending;
};

/// The screens as the online manager sees them: always the main menu, and every pop-up goes unseen.
struct QuietScreens final : OnlineServices
{
    int32_t GetCurrentStateId() const override { return 54; }
    std::string GetCurrentStateName() const override { return "GS_MenuMain"; }
    bool IsInMenus() const override { return true; }
    void ShowConnectionErrorPopUp(const std::string&, const std::string&) override {}
    void RefreshConnectionErrorPopUp() override {}
    void CloseConnectionErrorPopUp() override {}
    void ShowNoInternetPopUp(const std::string&) override {}
    void ShowSaveConflictPopUp(const std::string&, const std::string&, const std::string&) override {}
    void ShowGameBanPopUp(const std::string&, const std::string&) override {}
    void CloseGameBanPopUp() override {}
    void ShowSocialBanPopUp(const std::string&, const std::string&, const std::string&) override {}
    void RefreshCurrencyBar() override {}
};

/// Made once, in a fuzzer's `setUp`, and never destroyed.
struct OnlineGame
{
    OnlineGame()
    {
        // The game has its texts from the start; here no pack is loaded, and every text reads as missing.
        StringManager::Create(*texts);
        setenv("SPEEDHALL_SERVER", "127.0.0.1:9", 1);
        SetOnlineClientFactory([this] {
            auto made = std::make_unique<ScriptedClient>();
            client = made.get();
            return made;
        });
        COnlineManager::SetServices(&screens);
        ProfileSaveManager::GetInstance().SelectSlot(0);
        COnlineManager& online = COnlineManager::GetInstance();
        online.initOnlineServices();
        // The start-up's requests, each answered as a service that knows the player would.
        OnlineReply account;
        Json::Value credentials(Json::objectValue);
        credentials["credentials"].append("anonymous:u1");
        account.responses.push_back(credentials);
        for (int request = 0; request < 16 && client && client->AnswerOldest(account); ++request)
            Frame();
        client->Drop();
    }

    void Frame() { COnlineManager::GetInstance().update(100); }

    /// A reply as the client makes it of a service's body: its text, its bytes, and the documents of its reply list.
    static OnlineReply Reply(int32_t result, std::string_view body)
    {
        OnlineReply reply;
        reply.result = result;
        reply.text = body;
        reply.data.assign(body.begin(), body.end());
        std::vector<nimbar::BaseJSONServiceResponse> list;
        if (nimbar::ParseReplyList(reply.text, list, 0) == 0)
            for (const nimbar::BaseJSONServiceResponse& response : list)
                reply.responses.push_back(response.GetJSONMessage());
        return reply;
    }

    boost::intrusive_ptr<test::MemoryFileSystem> texts = ombrel::makeCounted<test::MemoryFileSystem>();
    QuietScreens screens;
    ScriptedClient* client = nullptr;  ///< owned by the online manager
    GameDataOwners owners;
    CLeaderboardManager leaderboards;
    CMessageManager messages;
    CCrmEventQueue crm;
};

}  // namespace fuzz
