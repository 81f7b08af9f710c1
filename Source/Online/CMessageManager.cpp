#include "Online/CMessageManager.h"

#include "Online/CChallengeManager.h"
#include "Online/CInboxGiftMessage.h"
#include "Online/COnlineManager.h"
#include "Online/MessageServices.h"
#include "Online/SocialNetwork.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/Json.h"

namespace json = cvwebtools::json;

namespace
{

CMessageManager* g_messageManager = nullptr;
MessageServices* g_services = nullptr;

/// Marks a kept gift as paid.
constexpr const char* kAppliedKey = "paid";

constexpr const char* kPushTypes[] = {"challenge_lost", "challenge_won", "best_lap_beaten", "friend_invitation"};

}  // namespace

CMessageManager::CMessageManager()
{
    g_messageManager = this;
}

CMessageManager::~CMessageManager()
{
    if (g_messageManager == this)
        g_messageManager = nullptr;
}

CMessageManager* CMessageManager::FindInstance()
{
    return g_messageManager;
}

void CMessageManager::SetServices(MessageServices* services)
{
    g_services = services;
}

void CMessageManager::update(int32_t dtMs)
{
    m_elapsed += dtMs;
    if (m_elapsed >= m_refreshPeriod)
    {
        m_elapsed = 0;
        m_retryCount = 0;
        retrieveInboxMessages();
        retrieveSecuredMessages();
    }
    processPendingGifts();
    if (m_saveRequested)
    {
        m_saveRequested = false;
        ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
    }
}

void CMessageManager::setRefreshPeriod(int32_t periodMs)
{
    m_refreshPeriod = periodMs;
    m_elapsed = periodMs;
}

void CMessageManager::readTransport(int32_t transport)
{
    // With no client nothing is asked: a refusal would only come back as a failed read to retry.
    COnlineManager& online = COnlineManager::GetInstance();
    if (!online.getClient())
        return;
    Json::Value params(Json::objectValue);
    params["accountType"] = online.getCredentialType();
    params["transport"] = transport;
    // A read that deletes would lose what it took whenever its reply is lost: a challenge of the inbox, a gift of
    // the secured transport. Each is deleted only once the game has kept it.
    params["delete"] = false;
    online.sendRequest(OnlineOp::kReadInbox, std::move(params), RouterCallback::Social, this);
}

void CMessageManager::retrieveInboxMessages()
{
    readTransport(kInbox);
}

void CMessageManager::retrieveSecuredMessages()
{
    readTransport(kSecured);
}

void CMessageManager::retrieveMessagesOnce()
{
    if (m_retryCount >= kRetryLimit)
        return;
    retrieveSecuredMessages();
    ++m_retryCount;
}

void CMessageManager::onRequestFinished(const OnlineReply& reply)
{
    if (reply.result == OnlineResult::kCancelled)
        return;
    if (reply.opCode == OnlineOp::kDeleteMessages)
    {
        if (reply.result == OnlineResult::kSuccess)
            forgetDeletedGifts(json::AsString(json::Member(reply.params, "msgids")));
        return;
    }
    if (reply.result != OnlineResult::kSuccess)
    {
        retrieveMessagesOnce();
        return;
    }
    const int32_t transport = json::AsInt(json::Member(reply.params, "transport"));
    std::string read;
    for (const Json::Value& message : reply.responses)
    {
        onMessageReceived(message, transport);
        if (const std::string id = json::AsString(json::Member(message, "id")); !id.empty())
            read += (read.empty() ? "" : ",") + id;
    }
    // Keep what arrived at once; then the service may forget the messages, which the save now holds.
    if (m_saveRequested)
    {
        m_saveRequested = false;
        ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
    }
    if (!read.empty())
    {
        COnlineManager& online = COnlineManager::GetInstance();
        Json::Value params(Json::objectValue);
        params["accountType"] = online.getCredentialType();
        params["transport"] = transport;
        params["msgids"] = read;
        online.sendRequest(OnlineOp::kDeleteMessages, std::move(params), RouterCallback::Social, this);
    }
}

void CMessageManager::forgetDeletedGifts(const std::string& ids)
{
    Json::Value& pending = GetCurrentProfile().ccgifts;
    if (!pending.isArray())
        return;
    const std::string list = "," + ids + ",";
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& gift : pending)
    {
        const std::string id = json::AsString(json::Member(gift, "id"));
        const bool deleted = !id.empty() && list.find("," + id + ",") != std::string::npos;
        if (!(deleted && json::AsBool(json::Member(gift, kAppliedKey))))
            kept.append(gift);
    }
    if (kept.size() == pending.size())
        return;
    pending.swap(kept);
    ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
}

void CMessageManager::onMessageReceived(const Json::Value& message, int32_t transport)
{
    if (message.isNull())
        return;
    m_saveRequested = true;
    const std::string type = json::AsString(json::Member(message, "type"));
    if (type == "gift")
    {
        // Anyone may write to a player's inbox; only the service writes "secured".
        const std::string to = json::AsString(json::Member(message, "to"));
        if (transport != kSecured || !COnlineManager::GetInstance().isOwnCredential(to))
            return;
        Json::Value& pending = GetCurrentProfile().ccgifts;
        if (!pending.isArray())
            pending = Json::Value(Json::arrayValue);
        // A gift read again, because the game ended before the service forgot it, is kept once.
        const std::string id = json::AsString(json::Member(message, "id"));
        for (const Json::Value& kept : pending)
            if (!id.empty() && json::AsString(json::Member(kept, "id")) == id)
                return;
        pending.append(message);
    }
    else if (type == "challenge")
        CChallengeManager::GetInstance().onChallengeMessage(message);
    else if (type == "revenge_notice")
        CChallengeManager::GetInstance().onRevengeNoticeMessage(message);
}

void CMessageManager::processPendingGifts()
{
    if (!g_services || !g_services->IsInMenus())
        return;
    if (COnlineManager::HasInstance() && COnlineManager::GetInstance().isSnsLoginInProgress())
        return;
    PlayerProfile& profile = GetCurrentProfile();
    if (!profile.ccgifts.isArray())
    {
        profile.ccgifts = Json::Value(Json::arrayValue);
        return;
    }
    // Each gift is marked paid as it is applied, and the next save writes the balances and the marks together, so
    // no gift is paid twice. A paid gift stays listed, and so known, until the service has forgotten it; one
    // without an id cannot be read again and goes at once.
    Json::Value pending(Json::arrayValue);
    pending.swap(profile.ccgifts);
    bool applied = false;
    for (Json::Value& message : pending)
    {
        if (json::AsBool(json::Member(message, kAppliedKey)))
            continue;
        CInboxGiftMessage gift;
        gift.parse(message);
        gift.apply();
        message[kAppliedKey] = true;
        applied = true;
    }
    for (const Json::Value& message : pending)
        if (!json::AsString(json::Member(message, "id")).empty())
            GetCurrentProfile().ccgifts.append(message);
    if (!applied)
    {
        GetCurrentProfile().ccgifts = pending;
        return;
    }
    ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
    m_saveRequested = false;
}

void CMessageManager::sendPushMessage(int32_t type, const std::string& credential, const std::string& body,
                                      const std::string& okText, const std::string& ignoreText)
{
    if (type < 0 || type >= static_cast<int32_t>(std::size(kPushTypes)))
        return;
    Json::Value payload(Json::objectValue);
    payload["aps"]["alert"]["body"] = body;
    payload["aps"]["alert"]["action-loc-key"] = okText;
    payload["type"] = kPushTypes[type];
    payload["button_ok"] = okText;
    payload["button_ignore"] = ignoreText;

    COnlineManager& online = COnlineManager::GetInstance();
    Json::Value params(Json::objectValue);
    params["accountType"] = online.getCredentialType();
    params["transport"] = kPush;
    params["username"] = GetCredentialUserId(credential);
    params["credential_type"] = ToCredentialType(GetSocialNetworkOfCredential(credential));
    params["payload"] = json::Write(payload);
    online.sendRequest(OnlineOp::kSendMessage, std::move(params), RouterCallback::Social, this);
}

void CMessageManager::showMessagePopup(const std::string& text, int32_t titleKind, bool returnToStart)
{
    m_returnToStart = returnToStart;
    if (g_services)
        g_services->ShowMessagePopup(text, titleKind);
}

void CMessageManager::onPopupClosed()
{
    if (m_returnToStart && g_services)
        g_services->ReturnToStart();
}

void CMessageManager::refreshCurrencyBar()
{
    if (g_services)
        g_services->RefreshCurrencyBar();
}
