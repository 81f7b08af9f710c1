// Account links: the account of a social network that the player logs in to joins the player's online account,
// after the player has chosen between that account's online save and the device's.

#include "Online/COnlineManager.h"

#include "Online/CSocialManager.h"
#include "Online/OnlineServices.h"
#include "Online/SocialNetwork.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/Json.h"

#include <vector>

namespace
{

// retryLinkAccounts counts before it compares, so from a count of 0 the calls 1, 2 and 3 send the
// link again and the fourth gives up.
constexpr int32_t kLinkRetries = 3;
/// Marks the log-in that opens the pending account only to read its online save.
constexpr const char* kReadLinkedSave = "read_linked_save";

/// The menu events of the two global networks, by network: (logged in, logged out, its account has a save).
struct NetworkEvents
{
    int32_t login;
    int32_t logout;
    int32_t hasSave;
};

// Networks other than these two have no events, so the notifiers built on this send nothing for
// them.
std::optional<NetworkEvents> EventsOf(int32_t network)
{
    switch (static_cast<ESocialNetwork>(network))
    {
    case ESocialNetwork::Facebook: return NetworkEvents{0x120001, 0x120004, 0x120006};
    case ESocialNetwork::GameCenter: return NetworkEvents{0x120002, 0x120005, 0x120007};
    default: return std::nullopt;
    }
}

}  // namespace

// Keeps the account that waits for the player's choice. The link and log-in methods below read
// these fields instead of taking arguments, so they must be set before any of those run.
void COnlineManager::setPendingLink(int32_t network, const std::string& userName, const std::string& credential,
                                    const std::string& password)
{
    m_pendingLinkNetwork = network;
    m_pendingLinkUserName = userName;
    m_pendingLinkCredential = credential;
    m_pendingLinkPassword = password;
}

// Logs the pending network out again and tells the listener; the pending fields keep their values.
void COnlineManager::cancelPendingLink()
{
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->logout(static_cast<ESocialNetwork>(m_pendingLinkNetwork));
    if (m_listener)
        m_listener(kLinkCancelledEvent, 1);
}

// The current account's own fields stay untouched, because this log-in only opens the way to the
// other save. The reply comes back to onLoginCallback, which asks for the save.
void COnlineManager::confirmPendingLink()
{
    // The other account's save is private to it, so it is read with that account's own token: the account is
    // signed in first, and its save is asked for once that succeeds.
    Json::Value params(Json::objectValue);
    params["credential_type"] = ToCredentialType(m_pendingLinkNetwork);
    params["username"] = m_pendingLinkUserName;
    params["password"] = m_pendingLinkPassword;
    // The reply carries this mark back in its parameters; without it onLoginCallback would take
    // the success as a real change of account and link the previous one.
    params["purpose"] = kReadLinkedSave;
    sendRequest(OnlineOp::kLogin, std::move(params), RouterCallback::Login, this);
    if (m_listener)
        m_listener(kLinkInProgressEvent, 1);
}

void COnlineManager::notifyLoginStarted()
{
    if (m_listener)
        m_listener(kLinkInProgressEvent, 1);
}

void COnlineManager::notifyNetworkLogin(int32_t network)
{
    if (const std::optional<NetworkEvents> events = EventsOf(network); events && m_listener)
        m_listener(events->login, 1);
}

void COnlineManager::notifyNetworkLogout(int32_t network)
{
    if (const std::optional<NetworkEvents> events = EventsOf(network); events && m_listener)
        m_listener(events->logout, 1);
}

// The save is held in memory, still encoded, until the player chooses. writeOnlineSave then
// decodes it and puts it in place of the device's save.
void COnlineManager::onLinkedAccountSaveReceived(const std::string& data, int32_t size)
{
    m_linkedAccountSave = data;
    m_linkedAccountSaveSize = size;
    if (const std::optional<NetworkEvents> events = EventsOf(m_pendingLinkNetwork); events && m_listener)
        m_listener(events->hasSave, 1);
}

// With no save on the other account there is nothing to choose between, so the link goes ahead at
// once.
void COnlineManager::onLinkedAccountSaveMissing()
{
    if (m_listener)
        m_listener(kLinkInProgressEvent, 1);
    linkAccounts(m_pendingLinkNetwork, m_pendingLinkUserName, m_pendingLinkPassword, 0, false);
}

// Links the pending account to the current one without touching the save held in memory.
void COnlineManager::linkPendingNetwork()
{
    if (m_listener)
        m_listener(kLinkInProgressEvent, 1);
    linkAccounts(m_pendingLinkNetwork, m_pendingLinkUserName, m_pendingLinkPassword, 0, false);
}

// Makes the pending account the current one. When its log-in succeeds, onLoginCallback finds no
// purpose mark and links the previous account to it.
void COnlineManager::loginWithPendingNetwork()
{
    if (m_listener)
        m_listener(kLinkInProgressEvent, 1);
    // Network 0 has no stored credentials to send, so the social manager performs the anonymous
    // log-in and the current account's fields stay as they are.
    if (m_pendingLinkNetwork == 0)
    {
        if (CSocialManager* social = CSocialManager::FindInstance())
            social->loginAnonymous();
        return;
    }
    // The fields change before the request goes out, so that later requests and retries of the
    // log-in use the new account.
    m_credentialType = ToCredentialType(m_pendingLinkNetwork);
    m_userName = m_pendingLinkUserName;
    m_password = m_pendingLinkPassword;
    m_loginRetries = 0;
    Json::Value params(Json::objectValue);
    params["credential_type"] = m_credentialType;
    params["username"] = m_userName;
    params["password"] = m_password;
    sendRequest(OnlineOp::kLogin, std::move(params), RouterCallback::Login, this);
}

// Adds the credential of one network to the account of another, where linkToNetwork 0 stands for
// the anonymous account. The relink flag changes nothing in the request; it selects the callback
// that receives the reply.
void COnlineManager::linkAccounts(int32_t network, const std::string& credential, const std::string& password,
                                  int32_t linkToNetwork, bool relink)
{
    std::string userName;
    if (network == static_cast<int32_t>(ESocialNetwork::GameCenter) && linkToNetwork == 0)
    {
        // A Game Center name is kept whole, even with a colon in it, and remembered so that
        // onAccountLinked can store it in the profile.
        userName = credential;
        m_gameCenterLinkId = credential;
    }
    else
    {
        // A credential gives the text after its colon; a bare user name stands as it is.
        userName = credential.find(':') == std::string::npos ? credential : GetCredentialUserId(credential);
    }
    Json::Value params(Json::objectValue);
    params["username"] = userName;
    // Game Center credentials are sent with an empty password, whatever the caller passed.
    params["password"] = network == static_cast<int32_t>(ESocialNetwork::GameCenter) ? std::string() : password;
    params["credential_type"] = ToCredentialType(network);
    params["credentialsToLinkTo"] = ToCredentialType(linkToNetwork);
    // Asks the service to move a credential that already belongs to another account instead of
    // refusing it.
    params["if_exists"] = "relink";
    sendRequest(OnlineOp::kAddCredential, std::move(params),
                relink ? RouterCallback::LinkCredential : RouterCallback::Social, this);
}

// The direction is reversed here: the anonymous credential of the earlier account joins the
// pending network's account. The previous name and password survive loginWithPendingNetwork, but
// the next onDeviceRegistered overwrites them, so this must run before that.
void COnlineManager::linkPreviousAccount()
{
    linkAccounts(0, m_previousUserName, m_previousPassword, m_pendingLinkNetwork, true);
}

void COnlineManager::notifyLoginCallbackFailed()
{
    if (m_listener)
        m_listener(kLinkFailedEvent, 1);
}

// Only a Game Center link leaves a time and an identifier in the profile, which is then marked for
// saving at once. For each network the credential joins the list that isOwnCredential searches.
void COnlineManager::onAccountLinked()
{
    if (m_pendingLinkNetwork == static_cast<int32_t>(ESocialNetwork::GameCenter))
    {
        PlayerProfile& profile = GetCurrentProfile();
        profile.online.GCLinkTime = getServerTime();
        profile.gameCenter = m_gameCenterLinkId;
        m_saveProfileNow = true;
    }
    addLinkedCredential(m_pendingLinkCredential);
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->showLoggingIn(static_cast<ESocialNetwork>(m_pendingLinkNetwork), true);
}

// Sends the same link again until the retries are used up, then logs Game Center out and reports
// the failure to the listener.
void COnlineManager::retryLinkAccounts()
{
    ++m_linkRetries;
    if (m_linkRetries > kLinkRetries)
    {
        if (CSocialManager* social = CSocialManager::FindInstance())
            social->logoutGameCenter();
        if (m_listener)
            m_listener(kLinkFailedEvent, 1);
        return;
    }
    linkAccounts(m_pendingLinkNetwork, m_pendingLinkUserName, m_pendingLinkPassword, 0, false);
}

void COnlineManager::onRelinkSucceeded()
{
    m_dropClanInfo = true;
    m_profileUploadNow = true;
    if (m_listener)
        m_listener(kRelinkedEvent, 1);
}

void COnlineManager::notifyLinkFailed()
{
    if (m_listener)
        m_listener(kLinkFailedEvent, 1);
}

// Replaces the device's save with the one held from the linked account, then restarts the online
// session on it. The steps after the decoding run even when it fails, so the conflict is settled
// either way.
void COnlineManager::writeOnlineSave()
{
    std::vector<uint8_t> bytes;
    // Checked as a save when it arrived; one that no longer decodes leaves the device's save.
    if (DecodeOnlineSave(m_linkedAccountSave, m_linkedAccountSaveSize, bytes))
        writeSaveFile(bytes, false);
    // The held copy is dropped once it has been used, so a later choice cannot write it a second
    // time.
    m_linkedAccountSave.clear();
    m_linkedAccountSaveSize = 0;
    m_saveConflictPending = false;
    ProfileSaveManager& saves = ProfileSaveManager::GetInstance();
    // The slot is reloaded after the file has been written; in the other order the profile in
    // memory would come from the old file.
    saves.MarkSlotUnloaded(ProfileSaveManager::kDeviceSlot);
    saves.SelectSlot(ProfileSaveManager::kDeviceSlot);
    if (OnlineServices* game = services())
        game->RefreshCurrencyBar();
    // Both settings ask for the upload without waiting for the usual countdown.
    m_saveUploadCountdownMs = 0;
    m_saveUploadNow = true;
    // The old session ends before onServicesReady runs, so the services start again with nobody
    // logged in.
    if (m_client)
        m_client->Logout();
    onServicesReady();
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->showLoggingIn(static_cast<ESocialNetwork>(m_pendingLinkNetwork), false);
}

void COnlineManager::setConnectedToSns(int32_t network)
{
    // The number becomes an index below, so a negative one or one past the end has to be turned
    // away first.
    if (network < 0 || network >= static_cast<int32_t>(m_loggedInNetworks.size()))
        return;
    Json::Value& local = GetCurrentProfile().profile;
    // JsonCpp accepts a key only on an object or a null value, so anything else is replaced by an
    // empty object before the write.
    if (!local.isObject())
        local = Json::Value(Json::objectValue);
    local["_is_connected_to_sns"] = 1;
    m_profileChanged = true;
    m_loggedInNetworks[static_cast<size_t>(network)] = true;
    Json::Value params(Json::objectValue);
    params["credential_type"] = ToCredentialType(m_pendingLinkNetwork);
    params["username"] = m_pendingLinkUserName;
    params["password"] = m_pendingLinkPassword;
    sendRequest(OnlineOp::kLogin, std::move(params), RouterCallback::SnsLogin, this);
}

// The router's callbacks of the links

void COnlineManager::onLoginCallback(const OnlineReply& reply)
{
    const bool success = reply.result == OnlineResult::kSuccess;
    // The mark is tested before the result, since a log-in made to read the save must not link
    // accounts, whether it succeeded or failed.
    if (cvwebtools::json::AsString(cvwebtools::json::Member(reply.params, "purpose")) == kReadLinkedSave)
    {
        if (success)
            requestOnlineSave(m_pendingLinkCredential);
        else if (m_listener)
            m_listener(kLinkSaveUnreadableEvent, 1);
        return;
    }
    if (success)
        linkPreviousAccount();
    else
        notifyLoginCallbackFailed();
}

void COnlineManager::onLinkCredentialFinished(const OnlineReply& reply)
{
    // Replies to other operations are ignored, so that they cannot be taken for the outcome of the
    // link.
    if (reply.opCode != OnlineOp::kAddCredential)
        return;
    if (reply.result == OnlineResult::kSuccess)
        onRelinkSucceeded();
    else
        notifyLinkFailed();
}
