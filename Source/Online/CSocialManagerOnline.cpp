// The social manager's part of the online log-in: the anonymous account and the player's own online profile.

#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Online/SocialNetwork.h"
#include "Online/SocialServices.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/TutorialStep.h"
#include "cvwebtools/Json.h"

namespace
{

// Logs in anonymously, then loads the player's own online profile and settles what to do with the
// result. A loaded document is applied to myProfile and announced to m_thirdListener; an
// incomplete or not found one is filled from the local player. Other failures ask again up to this
// limit, after which the log-in state becomes Failed.
constexpr int32_t kProfileLoadRetries = 3;
constexpr int32_t kProfileAppliedEvent = 0x80001;
constexpr int32_t kProfileLoadedEvent = 0x80000;

}  // namespace

void CSocialManager::loginAnonymous()
{
    COnlineManager& online = COnlineManager::GetInstance();
    // The type is stored in the manager as well as sent, because the profile and account requests
    // read it from there.
    online.setCredentialType(COnlineManager::kAnonymousCredential);
    Json::Value params(Json::objectValue);
    params["credential_type"] = COnlineManager::kAnonymousCredential;
    params["scope"] = "auth";
    online.sendRequest(OnlineOp::kLogin, std::move(params), RouterCallback::Main, &online);
}

void CSocialManager::onOnlineLogin()
{
    m_loggedInOnline = true;
    // Game Center signs in only once the tutorial has passed its step; until then the race's reading starts it.
    startSocialSession(GetCurrentProfile().IsTutorialDone(TutorialStep::GameCenter));
}

void CSocialManager::loadMyProfile()
{
    COnlineManager& online = COnlineManager::GetInstance();
    Json::Value params(Json::objectValue);
    params["credential_type"] = online.getCredentialType();
    online.sendRequest(OnlineOp::kLoadMyProfile, std::move(params), RouterCallback::Main, this);
    // Each new request marks the profile as not fetched; applyMyProfileDocument sets the mark
    // again when a document arrives.
    online.setOwnProfileFetched(false);
}

void CSocialManager::onMyProfileLoaded(const Json::Value& document)
{
    // Applying sends the listener kProfileAppliedEvent first, so a listener that stays set sees
    // 0x80001 and then 0x80000 for one load.
    applyMyProfileDocument(document);
    if (m_thirdListener)
        m_thirdListener(kProfileLoadedEvent, 1);
}

void CSocialManager::onMyProfileLoadFailed(int32_t resultCode)
{
    // Not found is an answer rather than a failure: it uses up no retry, and the profile is built
    // from the local player, starting from a null document.
    if (resultCode == OnlineResult::kNotFound)
    {
        Json::Value none;
        completeMyProfile(none);
        return;
    }
    retryLoadMyProfile();
}

void CSocialManager::retryLoadMyProfile()
{
    ++m_myProfileLoadFailures;
    // The counter rises before the test. Starting from 0, failures 1, 2 and 3 each send the
    // request again and the fourth gives up, so four requests go out in all.
    if (m_myProfileLoadFailures <= kProfileLoadRetries)
    {
        loadMyProfile();
        return;
    }
    COnlineManager& online = COnlineManager::GetInstance();
    online.addNetworkError(COnlineManager::ENetworkError::MyProfile);
    online.setLoginState(COnlineManager::LoginState::Failed);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->trackOnlineLogin(false);
}

// Clears the earlier error, stores the document and tells the listener and tracking before looking
// at completeness, so an incomplete profile still counts as a successful log-in.
void CSocialManager::applyMyProfileDocument(const Json::Value& document)
{
    COnlineManager& online = COnlineManager::GetInstance();
    online.removeNetworkError(COnlineManager::ENetworkError::MyProfile);
    online.setOwnProfileFetched(true);
    online.closeErrorDialogWhenFetched();
    myProfile->setDocument(document);
    if (m_thirdListener)
        m_thirdListener(kProfileAppliedEvent, 1);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->trackOnlineLogin(true);
    // Only a complete profile goes on to the inventory sync and the menu refresh; an incomplete
    // one is filled from the local player first.
    if (myProfile->isComplete())
    {
        COnlineManager::GetInstance().syncInventory();
        if (SocialServices* menus = services())
            menus->RefreshMainMenu();
    }
    else
        completeMyProfile(myProfile->getDocument());
}

// Writes through the reference it is given, so the caller's document must outlive the call. The
// name comes from the local profile and the credential type from the online manager.
void CSocialManager::completeMyProfile(Json::Value& document)
{
    COnlineManager& online = COnlineManager::GetInstance();
    online.removeNetworkError(COnlineManager::ENetworkError::MyProfile);
    CPlayerProfileOnline::buildFromLocalPlayer(online.getCredentialType(), GetCurrentProfile().GetName(), document);
}

void CSocialManager::applyBanFlags()
{
    // The local flag is updated even without an online manager; only the dialogs need one.
    GetCurrentProfile().bannedFromGame = myProfile->isBannedFromGame();
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().showBanDialogs(myProfile->isBannedFromGame() ? 1 : 0,
                                                     myProfile->isBannedFromSocial() ? 1 : 0);
}

void CSocialManager::requestMyAccountInfo()
{
    COnlineManager& online = COnlineManager::GetInstance();
    Json::Value params(Json::objectValue);
    params["credential"] =
        std::string(GetSocialNetworkName(FromCredentialType(online.getCredentialType()))) + ':' + online.getUserName();
    online.sendRequest(OnlineOp::kReadAccount, std::move(params), RouterCallback::Social, this);
}
