// Pending network errors: the one connection-error pop-up, and the recovery that its retry button runs.

#include "Online/COnlineManager.h"
#include "Online/OnlineText.h"

#include "App/Text/TextUtils.h"
#include "Online/CSocialManager.h"
#include "Online/OnlineServices.h"
#include "Online/SocialNetwork.h"

#include <algorithm>

namespace
{

constexpr int kConnectionErrorText = 393386;
constexpr int kConnectionErrorOkText = 82;

}  // namespace

// The list holds each code at most once, in the order the errors were raised. Nothing is shown
// here: showNetworkErrors turns the list and its flags into pop-ups later.
void COnlineManager::addNetworkError(ENetworkError code)
{
    if (hasNetworkError(code))
    {
        // A repeat matters only while the pop-up is open, for instance when a retry has failed
        // again; showNetworkErrors then refreshes the pop-up instead of opening a second one.
        if (m_errorDialogShown)
            m_networkErrorRepeated = true;
        return;
    }
    m_networkErrors.push_back(code);
}

void COnlineManager::removeNetworkError(ENetworkError code)
{
    // Removing from an empty list must not set the cleared flag, or every successful request would
    // ask showNetworkErrors to close a pop-up.
    if (m_networkErrors.empty())
        return;
    std::erase(m_networkErrors, code);
    if (m_networkErrors.empty())
        m_networkErrorsCleared = true;
}

bool COnlineManager::hasNetworkError(ENetworkError code) const
{
    return std::find(m_networkErrors.begin(), m_networkErrors.end(), code) != m_networkErrors.end();
}

// Without a network it returns before touching the flags, so closing, refreshing and opening wait
// for a later call that finds the network reachable.
void COnlineManager::showNetworkErrors()
{
    if (!isNetworkReachable())
        return;
    OnlineServices* game = services();
    // The cleared flag is handled before the loop: if the list emptied and a new error came since
    // the last call, the old pop-up closes first and the loop can open a new one with the new
    // number.
    if (m_networkErrorsCleared)
    {
        if (game)
            game->CloseConnectionErrorPopUp();
        m_errorDialogShown = false;
        m_networkErrorsCleared = false;
    }
    if (m_networkErrorRepeated)
    {
        if (game)
            game->RefreshConnectionErrorPopUp();
        m_networkErrorRepeated = false;
    }
    for (const ENetworkError code : m_networkErrors)
    {
        const int32_t number = static_cast<int32_t>(code);
        // A social ban goes to the listener on each call for as long as it stays in the list, and
        // it does not open the connection pop-up.
        if (code == ENetworkError::SocialBan)
            notifyListener(kSocialBanEvent, 1);
        else if (number >= 1 && number <= 9 && !m_errorDialogShown)
        {
            // Setting the flag inside the loop lets the first code from 1 to 9 win: with codes 2
            // and 4 pending, the text shows 2 and 4 opens nothing.
            m_errorDialogShown = true;
            std::string text = OnlineText(kConnectionErrorText);
            ReplaceFirst(text, "%error_code%", std::to_string(number));
            if (game)
                game->ShowConnectionErrorPopUp(text, OnlineText(kConnectionErrorOkText));
        }
    }
}

// Each pending error restarts its own step. The codes stay in the list here and leave it when the
// step succeeds, as onLoginSucceeded does for Login.
void COnlineManager::handleNetworkErrors()
{
    // A recovery may raise or remove errors, so it walks a copy.
    const std::vector<ENetworkError> pending = m_networkErrors;
    for (const ENetworkError code : pending)
    {
        switch (code)
        {
        case ENetworkError::Init: initOnlineServices(); break;
        case ENetworkError::Login:
            if (FromCredentialType(m_credentialType) == 0)
            {
                if (CSocialManager* social = CSocialManager::FindInstance())
                    social->loginAnonymous();
            }
            else
            {
                // A retry by the player gets a fresh set of automatic attempts in onLoginFailed.
                m_loginRetries = 0;
                Json::Value params(Json::objectValue);
                params["credential_type"] = m_credentialType;
                params["username"] = m_userName;
                params["password"] = m_password;
                sendRequest(OnlineOp::kLogin, std::move(params), RouterCallback::Main, this);
            }
            break;
        case ENetworkError::UserInfo: {
            Json::Value params(Json::objectValue);
            params["credential_type"] = m_credentialType;
            sendRequest(OnlineOp::kUserInfo, std::move(params), RouterCallback::Main, this);
            break;
        }
        case ENetworkError::DeviceRegister: registerDevice(); break;
        // These three codes share one recovery, which asks again for whichever of the online save
        // and the own profile has not arrived yet.
        case ENetworkError::OnlineSave:
        case ENetworkError::Unused6:
        case ENetworkError::MyProfile:
            if (!m_onlineSaveFetched)
                requestOnlineSave("me");
            if (!m_ownProfileFetched)
                if (CSocialManager* social = CSocialManager::FindInstance())
                    social->loadMyProfile();
            break;
        case ENetworkError::SaveUpload: uploadSave(); break;
        case ENetworkError::ProfileMerge: mergeStoredProfile(); break;
        case ENetworkError::SocialBan: break;
        }
    }
}

// Both downloads must have arrived before the pop-up closes, so the order in which they finish
// does not matter.
void COnlineManager::closeErrorDialogWhenFetched()
{
    if (!m_onlineSaveFetched || !m_ownProfileFetched || !m_errorDialogShown)
        return;
    m_errorDialogShown = false;
    if (OnlineServices* game = services())
        game->CloseConnectionErrorPopUp();
}

void COnlineManager::showBanDialogs(int32_t bannedFromGame, int32_t bannedFromSocial)
{
    constexpr int kSupportText = 0x300D3;
    constexpr int kGameBanText = 0x301CB;
    constexpr int kSocialBanText = 0x301CA;
    constexpr int kOkText = 0x30000;
    OnlineServices* game = services();
    if (bannedFromGame == 1)
    {
        const std::string message = getConfigMessage(0);
        // A message from the configuration takes precedence; the built-in text stands in when it
        // is empty.
        if (game)
            game->ShowGameBanPopUp(message.empty() ? OnlineText(kGameBanText) : message, OnlineText(kSupportText));
    }
    else if (game)
        game->CloseGameBanPopUp();

    if (bannedFromSocial != 1)
    {
        removeNetworkError(ENetworkError::SocialBan);
        return;
    }
    addNetworkError(ENetworkError::SocialBan);
    CSocialManager* social = CSocialManager::FindInstance();
    // Each network from 0 to 4 that is still logged in gets the pop-up and is logged out; without
    // a social manager the loop does not run, though the error stays pending.
    for (int32_t network = 0; social && network <= 4; ++network)
    {
        const auto id = static_cast<ESocialNetwork>(network);
        if (!social->isLoggedIn(id))
            continue;
        if (game)
            game->ShowSocialBanPopUp(OnlineText(kSocialBanText), OnlineText(kOkText), OnlineText(kSupportText));
        social->logout(id);
    }
}
