// The social log-in's pop-ups and the player's choice of save: the account links go through the online manager, the
// Facebook log-in and log-out through the social manager.

#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/MenuManager.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "States/eMenus.h"

#include <json/value.h>

namespace
{

using namespace menu_callbacks;

constexpr int32_t kDeviceSaveChosenEvent = 0x120008;
// Shared by the Facebook log-in, which passes it to the connect call, and the Game Center button,
// which passes it to the tracking hook; a new value changes both.
constexpr int32_t kConnectionLocation = 52018;
// Both bounds belong to the range: ids 54 and 68 count as multiplayer screens, 53 and 69 do not.
constexpr int32_t kFirstMultiplayerScreen = 54;
constexpr int32_t kLastMultiplayerScreen = 68;

/// Whether a friends list that offers hiring and invitations is on show; nothing else reads it.
bool g_hireInviteFriendsListShown = false;

void ShowMessageOnPopUpOnSnsLogIn(const FunctionCall&)
{
    MenuFreemium::ShowSnsMessagePopUp("MESSAGE");
}

void HideLoadingPopUpOnSnsLogIn(const FunctionCall&)
{
    MenuFreemium::CloseSnsLoggingPopUp();
}

void ShowLoadingPopUpOnSnsLogIn(const FunctionCall&) {}

void LoginSnsCanceled(const FunctionCall&)
{
    // Without an online manager there is no link to cancel, and the check keeps this call from
    // asking for one.
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().cancelPendingLink();
}

void LoginSnsConfirmed(const FunctionCall&)
{
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().confirmPendingLink();
}

void UseOnlineSave(const FunctionCall&)
{
    COnlineManager::GetInstance().loginWithPendingNetwork();
}

void UseDeviceSave(const FunctionCall&)
{
    // The choice only goes out as an event to the manager's listener; the network is not linked
    // here, unlike in UseDeviceSaveIrreversable.
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().notifyListener(kDeviceSaveChosenEvent, 1);
}

void UseDeviceSaveDeclineIrreversable(const FunctionCall&)
{
    // Declining closes the question and nothing more: the pending network is neither linked nor
    // cancelled by this call.
    MenuFreemium::ClosePopUp("sns_logging_irreversable");
}

/// The device's save stays, and the network joins the account as it is.
void UseDeviceSaveIrreversable(const FunctionCall&)
{
    MenuFreemium::ClosePopUp("sns_logging_irreversable");
    COnlineManager& online = COnlineManager::GetInstance();
    // The link comes before the look-up of the tracking manager, so a game without tracking still
    // links the network and only the event is dropped.
    online.linkPendingNetwork();
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    if (!tracking)
        return;
    const std::string& name = GetCurrentProfile().GetName();
    Json::Value parameters(Json::objectValue);
    parameters["userid"] = online.getUserName();
    // A player without a name is reported as the number 0, not as an empty string, so the field is
    // always present but its type varies.
    parameters["username"] = name.empty() ? Json::Value(0) : Json::Value(name);
    tracking->addEvent(TrackingDeviceSaveKept, parameters);
}

void SnsLoginSuccessOkPressed(const FunctionCall&)
{
    // A separate pop-up from "sns_logging_irreversable", which the two answers to the irreversible
    // choice close.
    MenuFreemium::ClosePopUp("sns_logging");
}

// Asks the online manager about all networks together, while the Facebook callbacks below ask the
// social manager about Facebook alone.
void IsLoggedIn(const FunctionCall& fn)
{
    *fn.result = COnlineManager::GetInstance().isLoggedInToAnyNetwork();
}

void LoginFacebook(const FunctionCall&)
{
    CSocialManager* social = CSocialManager::FindInstance();
    // A second press while logged in does nothing, as does a press before the social manager
    // exists.
    if (social && !social->isLoggedIn(ESocialNetwork::Facebook))
        social->connectFacebook(kConnectionLocation);
}

void LogoutFacebook(const FunctionCall&)
{
    CSocialManager* social = CSocialManager::FindInstance();
    if (social && social->isLoggedIn(ESocialNetwork::Facebook))
        social->logoutFacebook();
}

/// Game Center signs in with the social session; its button only gives the networks a tracking hook.
void LoginGameCenter(const FunctionCall&)
{
    CSocialManager* social = CSocialManager::FindInstance();
    if (social && !social->isLoggedIn(ESocialNetwork::GameCenter))
        social->onTrackingEvent(kConnectionLocation, 0);
}

/// A player banned from the social features leaves the multiplayer screens, which need them.
void BannedFromSocialOk(const FunctionCall&)
{
    MenuFreemium::ClosePopUp("banned_from_social");
    MenuFreemium::ClosePopUp("connection_error");
    MenuFreemium::ClosePopUp("no_internet");
    // The pop-ups are already closed by now, so they go away on every screen; only the move to the
    // main menu depends on where the player is. Screen 60 leads there unless it is Multiplayer606,
    // which is exempt, and screen 40 stays.
    const int32_t screen = CurrentMenuId();
    if (screen < kFirstMultiplayerScreen || screen > kLastMultiplayerScreen ||
        screen == static_cast<int32_t>(eMenus::Multiplayer606))
        return;
    if (MenuManager* manager = MenuManager::Instance())
        manager->ShowMenuWithoutSound(eMenus::MainMenu101);
}

void HireInviteFriendsListShown(const FunctionCall&)
{
    g_hireInviteFriendsListShown = true;
}

void HireInviteFriendsListHiden(const FunctionCall&)
{
    g_hireInviteFriendsListShown = false;
}

// The strings are the names that the movies call, so they must keep their exact spelling, "Hiden"
// and "Irreversable" included. Some differ from their function's name, as
// CBSNSLoginSuccessOkBtnPressed does.
constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBShowMessageOnPopUpOnSnsLogIn", ShowMessageOnPopUpOnSnsLogIn},
    {"CBHideLoadingPopUpOnSnsLogIn", HideLoadingPopUpOnSnsLogIn},
    {"CBShowLoadingPopUpOnSnsLogIn", ShowLoadingPopUpOnSnsLogIn},
    {"CBLoginSNSCanceled", LoginSnsCanceled},
    {"CBLoginSNSConfirmed", LoginSnsConfirmed},
    {"CBUseOnlineSave", UseOnlineSave},
    {"CBUseDeviceSave", UseDeviceSave},
    {"CBUseDeviceSaveDeclineIrreversable", UseDeviceSaveDeclineIrreversable},
    {"CBUseDeviceSaveIrreversable", UseDeviceSaveIrreversable},
    {"CBSNSLoginSuccessOkBtnPressed", SnsLoginSuccessOkPressed},
    {"CBIsLoggedIn", IsLoggedIn},
    {"CBLoginFacebook", LoginFacebook},
    {"CBLogoutFacebook", LogoutFacebook},
    {"CBLoginGameCenter", LoginGameCenter},
    {"CBBannedFromSocialBtnOk", BannedFromSocialOk},
    {"CBHireInviteFriendsListShown", HireInviteFriendsListShown},
    {"CBHireInviteFriendsListHiden", HireInviteFriendsListHiden},
};

}  // namespace

void RegisterMenuSocialCallbacks()
{
    Register(kCallbacks);
}
