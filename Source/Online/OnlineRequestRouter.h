#pragma once

#include "Online/OnlineClient.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

/// The completion callbacks with which the game's requests are sent; each names the reply handlers that apply.
enum class RouterCallback : int32_t
{
    Main,               ///< `COnlineManager::onRequestFinished`
    Social,             ///< `COnlineManager::onSocialRequestFinished`
    Login,              ///< `COnlineManager::onLoginCallback`
    SnsLogin,           ///< `COnlineManager::onSnsLoginCallback`
    LinkCredential,     ///< `COnlineManager::onLinkCredentialFinished`
    ServiceUrlLocated,  ///< `COnlineManager::onServiceUrlLocated`
    OpponentProfiles,   ///< `CSocialManager::onOpponentProfilesFinished`
    GameCenterLogin,    ///< `CSocialManager::onGameCenterLoginFinished`
    Challenge,          ///< `CChallengeManager::onRequestFinished`
};

/// True for the three web-tools codes of a connection that could not be made: host not resolved, cannot connect,
/// secure connection failed. A time-out is a general failure.
bool IsConnectionFailure(int32_t result);

/// Hands finished requests from the client's threads to the game thread. A completion only queues the reply;
/// `COnlineManager::update` drains the queue and the reply handlers run there, in the order the requests finished.
class OnlineRequestRouter
{
public:
    /// One finished request and the callback it was sent with.
    struct Finished
    {
        RouterCallback callback = RouterCallback::Main;
        OnlineReply reply;
    };

    OnlineRequestRouter();

    /// The completion to send a request with. Safe to call from any thread; drops the reply once the game has
    /// stopped running.
    OnlineCompletion MakeCompletion(RouterCallback callback, const void* userData, const Json::Value& params);

    /// Takes every reply queued so far. Game thread.
    std::deque<Finished> TakeFinished();

    /// Cleared first when the application is destroyed; from then on no reply is queued or handled.
    static void SetGameRunning(bool running);
    static bool IsGameRunning();

private:
    struct Inbox
    {
        std::mutex mutex;
        std::deque<Finished> finished;  ///< guarded by the mutex
    };

    std::shared_ptr<Inbox> m_inbox;
};
