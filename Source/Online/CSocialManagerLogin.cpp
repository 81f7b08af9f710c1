// The social manager's part of the online log-in: the anonymous account and the player's own online profile.

#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/SocialNetwork.h"

// Sends the online log-in, profile and account requests through the online manager and notes when
// the log-in has succeeded. The log-in's credential type is stored in the manager first, and the
// two later requests read it back from there.
void CSocialManager::loginAnonymous()
{
    COnlineManager& online = COnlineManager::GetInstance();
    online.setCredentialType(COnlineManager::kAnonymousCredential);
    Json::Value params(Json::objectValue);
    params["credential_type"] = COnlineManager::kAnonymousCredential;
    params["scope"] = "auth";
    // The reply target is the online manager here, while the profile and account requests name
    // this object.
    online.sendRequest(OnlineOp::kLogin, std::move(params), RouterCallback::Main, &online);
}

void CSocialManager::onOnlineLogin()
{
    m_loggedInOnline = true;
}

void CSocialManager::loadMyProfile()
{
    COnlineManager& online = COnlineManager::GetInstance();
    Json::Value params(Json::objectValue);
    params["credential_type"] = online.getCredentialType();
    online.sendRequest(OnlineOp::kLoadMyProfile, std::move(params), RouterCallback::Main, this);
}

void CSocialManager::requestMyAccountInfo()
{
    COnlineManager& online = COnlineManager::GetInstance();
    Json::Value params(Json::objectValue);
    // The credential joins network and user name with a colon, as in "network:user", so the user
    // name must already be known.
    params["credential"] =
        std::string(GetSocialNetworkName(FromCredentialType(online.getCredentialType()))) + ':' + online.getUserName();
    online.sendRequest(OnlineOp::kReadAccount, std::move(params), RouterCallback::Social, this);
}
