// The log-in chain: log-in, the account's own information, the device registration, then the online save and
// profile; and the push endpoints of the messaging service.

#include "Online/COnlineManager.h"

#include "App/Text/Language.h"
#include "Online/CMessageManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Online/SocialNetwork.h"
#include "Platform/Platform.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/Json.h"
#include "host/Device.h"

#include <algorithm>

namespace
{

// onLoginFailed counts before it compares: failures 1, 2 and 3 send the log-in again and the
// fourth ends it, which makes four attempts in all.
constexpr int32_t kLoginRetries = 3;
constexpr int32_t kDeviceRegistered = 52014;
constexpr int32_t kConnectionFailed = 52015;
constexpr int32_t kFailureOther = 117656;
constexpr int32_t kPushTransport = 1;  ///< the platform's push service

// The numbers are passed to the client's GetCredentialDetail to select a part of the credential,
// so they must match what the client expects.
enum CredentialDetail : int32_t
{
    kUserName = 0,
    kPassword = 1,
    kCredentialText = 2,
};

/// The two-letter code of a profile's language; "en" for an index outside 1 to 12.
std::string LanguageIndexToCode(int32_t index)
{
    if (index < 1 || index > static_cast<int32_t>(Language::Arabic))
        return "en";
    return std::string(GetLanguageInfo(static_cast<Language>(index)).code);
}

}  // namespace

// Starts the next step of the chain, the user information, and removes the account's push
// endpoints.
void COnlineManager::onLoginSucceeded()
{
    queueConnectionStatus("auth", "HLV_AUTH_SUCCESS");
    removeNetworkError(ENetworkError::Login);
    m_loginRetries = 0;
    // These lists are emptied before the request, because onDeviceRegistered appends to the first
    // two and reads the front of the third; old entries would mix with those of the new account.
    m_linkedCredentials.clear();
    m_linkedNetworks.clear();
    m_userInfoReplies.clear();
    Json::Value params(Json::objectValue);
    params["credential_type"] = m_credentialType;
    sendRequest(OnlineOp::kUserInfo, std::move(params), RouterCallback::Main, this);
    unregisterPushEndpoints();
}

// Either sends the log-in again or ends in the Failed state with a pending error, which the player
// can retry through handleNetworkErrors.
void COnlineManager::onLoginFailed(int32_t resultCode)
{
    queueConnectionStatus("auth", IsConnectionFailure(resultCode) ? "HLV_AUTH_FAILED_CONNECT" : "HLV_AUTH_FAILED");
    ++m_loginRetries;
    // A refusal ends the attempts at the first failure, since the same credentials would be
    // refused again; other failures use up the retries first.
    if (resultCode == OnlineResult::kUnauthorized || m_loginRetries > kLoginRetries)
    {
        // A refused log-in is not retried, but it is a failure the player must be able to retry; it never leaves a
        // ready state with nobody logged in.
        m_loginState = LoginState::Failed;
        addNetworkError(ENetworkError::Login);
        return;
    }
    // The anonymous account logs in through the social manager; the others send their stored name
    // and password again.
    if (FromCredentialType(m_credentialType) == 0)
    {
        if (CSocialManager* social = CSocialManager::FindInstance())
            social->loginAnonymous();
        return;
    }
    Json::Value params(Json::objectValue);
    params["credential_type"] = m_credentialType;
    params["username"] = m_userName;
    params["password"] = m_password;
    sendRequest(OnlineOp::kLogin, std::move(params), RouterCallback::Main, this);
}

// The reply itself is read later, in onDeviceRegistered, from m_userInfoReplies; this step only
// moves the chain on.
void COnlineManager::onUserInfoReceived()
{
    removeNetworkError(ENetworkError::UserInfo);
    registerDevice();
}

void COnlineManager::onUserInfoFailed()
{
    m_loginState = LoginState::Failed;
    addNetworkError(ENetworkError::UserInfo);
}

// Runs after the user information and again as the recovery of a DeviceRegister error, so it reads
// the device and the profile afresh each time.
void COnlineManager::registerDevice()
{
    const host::DeviceInfo& device = host::Device();
    // A device without a country code is registered as "XX", so the field is not sent empty.
    const std::string country = device.locale.countryCode.empty() ? "XX" : device.locale.countryCode;
    Json::Value params(Json::objectValue);
    params["credential_type"] = m_credentialType;
    params["model"] = device.machine;
    params["carrier"] = device.carrierName;
    params["country"] = country;
    // The language is the one chosen in the profile, which may differ from the device's own.
    params["language"] = LanguageIndexToCode(static_cast<int32_t>(GetCurrentProfile().GetLanguage()));
    sendRequest(OnlineOp::kRegisterDevice, std::move(params), RouterCallback::Main, this);
}

// Last step of the chain: it records the account's credentials, then starts the downloads of the
// online save and the player's profile.
void COnlineManager::onDeviceRegistered()
{
    namespace json = cvwebtools::json;
    removeNetworkError(ENetworkError::DeviceRegister);
    // Without a stored reply the credentials are a null value instead of a read from the front of
    // an empty vector.
    const Json::Value& credentials = m_userInfoReplies.empty() ? Json::Value::nullSingleton()
                                                               : json::Member(m_userInfoReplies.front(), "credentials");
    Json::Value list(Json::arrayValue);
    for (const Json::Value& element : json::Elements(credentials))
    {
        const std::string text = json::AsString(element);
        // The two lists grow together here, but addLinkedCredential later extends the first alone,
        // so an index into one must not be used on the other.
        m_linkedCredentials.push_back(text);
        m_linkedNetworks.push_back(GetSocialNetworkOfCredential(text));
        list.append(text);
    }
    PlayerProfile& profile = GetCurrentProfile();
    if (!profile.profile.isObject())
        profile.profile = Json::Value(Json::objectValue);
    // The list in the local copy is replaced as a whole, so credentials that the account no longer
    // has disappear from it.
    profile.profile["_linked_credential_list"] = list;
    m_profileChanged = true;
    // The vector is indexed by network, not by credential type; at() throws for a number outside
    // it instead of writing past the end.
    m_loggedInNetworks.at(static_cast<size_t>(FromCredentialType(m_credentialType))) = true;

    const std::string userName = m_client ? m_client->GetCredentialDetail(m_credentialType, kUserName) : "";
    const std::string password = m_client ? m_client->GetCredentialDetail(m_credentialType, kPassword) : "";
    const std::string credential = m_client ? m_client->GetCredentialDetail(m_credentialType, kCredentialText) : "";
    Platform::SetBrowserAnonymousAccount(userName.c_str());
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["anonUUID"] = userName;
        parameters["connection_state"] = kDeviceRegistered;
        parameters["fail_reason"] = 0;
        tracking->addEvent(TrackingOnlineLogin, parameters);
    }
    m_credential = credential;
    // The previous name starts out equal to the current one. They part when
    // loginWithPendingNetwork changes the current one, and linkPreviousAccount relies on that
    // difference.
    m_userName = m_previousUserName = userName;
    m_password = m_previousPassword = password;

    CSocialManager* social = CSocialManager::FindInstance();
    if (social)
        social->onOnlineLogin();
    requestOnlineSave("me");
    m_saveFetchFailures = 0;
    if (social)
    {
        social->resetMyProfileLoadFailures();
        social->loadMyProfile();
        social->requestMyAccountInfo();
    }
    if (CMessageManager* messages = CMessageManager::FindInstance())
        messages->setRefreshPeriod(m_inboxRefreshPeriodMs);
}

// Ends the chain in the Failed state; the pending error lets a retry repeat the registration
// alone, without a new log-in.
void COnlineManager::onDeviceRegistrationFailed()
{
    m_loginState = LoginState::Failed;
    addNetworkError(ENetworkError::DeviceRegister);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["anonUUID"] = 0;
        parameters["connection_state"] = kConnectionFailed;
        parameters["fail_reason"] = kFailureOther;
        tracking->addEvent(TrackingOnlineLogin, parameters);
    }
}

void COnlineManager::unregisterPushEndpoints()
{
    Json::Value params(Json::objectValue);
    params["accountType"] = m_credentialType;
    params["transport"] = kPushTransport;
    sendRequest(OnlineOp::kUnregisterEndpoints, std::move(params), RouterCallback::Social, this);
}

// Network 0 stands for the account in use and takes its credential type; any other number is
// converted to the type of that network.
void COnlineManager::registerPushEndpoint(const std::string& endpoint, int32_t network)
{
    // An empty endpoint would name the collection of endpoints itself.
    if (endpoint.empty())
        return;
    Json::Value params(Json::objectValue);
    params["accountType"] = network != 0 ? ToCredentialType(network) : m_credentialType;
    params["endpoint"] = endpoint;
    params["transport"] = kPushTransport;
    sendRequest(OnlineOp::kRegisterEndpoint, std::move(params), RouterCallback::Social, this);
}

void COnlineManager::registerPushToken()
{
    const char* token = Platform::GetPushState();
    // The token may be null or empty, and then nothing is registered.
    if (token && *token)
        registerPushEndpoint(token, 0);
}

std::string COnlineManager::getAccessToken() const
{
    return m_client ? m_client->GetAccessToken(m_credentialType) : std::string();
}

// Answers from the list that the last device registration filled; a credential added since by
// addLinkedCredential does not count.
bool COnlineManager::hasLinkedNetwork(int32_t network) const
{
    return std::find(m_linkedNetworks.begin(), m_linkedNetworks.end(), network) != m_linkedNetworks.end();
}

bool COnlineManager::isOwnCredential(const std::string& text) const
{
    return std::find(m_linkedCredentials.begin(), m_linkedCredentials.end(), text) != m_linkedCredentials.end();
}

// The test keeps a credential from entering the list twice, for example when an account is linked
// again.
void COnlineManager::addLinkedCredential(const std::string& text)
{
    if (!isOwnCredential(text))
        m_linkedCredentials.push_back(text);
}

bool COnlineManager::isLoggedInToAnyNetwork() const
{
    // Index 0 is the anonymous account, which is skipped because it is not a social network; the
    // vector must therefore hold at least one element.
    return std::any_of(m_loggedInNetworks.begin() + 1, m_loggedInNetworks.end(), [](bool in) { return in; });
}
