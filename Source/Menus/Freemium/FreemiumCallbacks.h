#pragma once

// The callbacks that "FreemiumBar.swf" calls by name, grouped by what they serve. Only the currency bar's files
// include this.

#include "Menus/BaseMenuDeleayedActions.h"
#include "Menus/ScriptObject.h"

namespace swfplayer
{
struct FunctionCall;
}

namespace freemium
{

/// The achievements list shows the local player's own profile.
bool IsOwnProfileViewed();

// The bar itself.
void ShowNoInternetConnectionPopUp(const swfplayer::FunctionCall& call);
void GetFreemiumBarData(const swfplayer::FunctionCall& call);
void BackButtonClicked(const swfplayer::FunctionCall& call);
void AddCurrencyClicked(const swfplayer::FunctionCall& call);
void GetSuggestedUserName(const swfplayer::FunctionCall& call);
void SetPlayerName(const swfplayer::FunctionCall& call);
void CustomerCarePopUpOkClicked(const swfplayer::FunctionCall& call);
void CheckHasInternetConnection(const swfplayer::FunctionCall& call);
/// The main menu's movie relabels its connect buttons after a social log-in.
void SetInfoConnectBtnNamesOnSnsLogin(const swfplayer::FunctionCall& call);

// Requests passed on to other menus.
void HasCarsPromotion(const swfplayer::FunctionCall& call);
void IGMExit(const swfplayer::FunctionCall& call);
void UpdateWithNewUpgradeCategory(const swfplayer::FunctionCall& call);

// The achievements list.
void GetAchievementsListData(const swfplayer::FunctionCall& call);

// The computer crew members.
void BuyBot(const swfplayer::FunctionCall& call);

// The buttons of the game's pop-ups, and the signals from one movie to another.
void RetryNetworkError(const swfplayer::FunctionCall& call);
void CloseNetworkError(const swfplayer::FunctionCall& call);
void NoInternetPopUpClosed(const swfplayer::FunctionCall& call);
void MPNetworkErrorPopUpClosed(const swfplayer::FunctionCall& call);
void UpgradePopUpClosed(const swfplayer::FunctionCall& call);
void SnsPopUpOkButtonClicked(const swfplayer::FunctionCall& call);
void CRMCarGiftLeftButton(const swfplayer::FunctionCall& call);
void CRMCarGiftRightButton(const swfplayer::FunctionCall& call);
void CRMBoostGiftOkButton(const swfplayer::FunctionCall& call);
void NECPopupCallSignalFunction(const swfplayer::FunctionCall& call);
void AssignMechanicsToWork(const swfplayer::FunctionCall& call);

// The team pop-ups (FreemiumTeams.cpp); the creation's charge is the game's purchase callback.
void GetCreateTeamPrice(const swfplayer::FunctionCall& call);
void ClanCreate(const swfplayer::FunctionCall& call);
void ClanEdit(const swfplayer::FunctionCall& call);
void ClanRefreshData(const swfplayer::FunctionCall& call);
void TeamLogoUpdateByIdx(const swfplayer::FunctionCall& call);
void TeamLogoUpdateByObjId(const swfplayer::FunctionCall& call);
void InvitationAccept(const swfplayer::FunctionCall& call);
void InvitationIgnore(const swfplayer::FunctionCall& call);
void ClanLeave(const swfplayer::FunctionCall& call);
/// The social log-in's steps in the "sns_logging" pop-up, and the end of the invitation list's load. False for other
/// actions.
bool ExecuteSocialAction(const BaseMenuDeleayedActions::DelayedAction& action);

// The friends to hire as crew members and mechanics, and the friends to invite (FreemiumFriends.cpp).
void GetHireFriendsData(const swfplayer::FunctionCall& call);
void GetCrewFriendsCooldowns(const swfplayer::FunctionCall& call);
void RetrieveHireFriendData(const swfplayer::FunctionCall& call);
void GetClickedCrewItem(const swfplayer::FunctionCall& call);
void RefreshCrew(const swfplayer::FunctionCall& call);
void GetFriendsForMechanicData(const swfplayer::FunctionCall& call);
void GetMechanicFriendsCooldowns(const swfplayer::FunctionCall& call);
void HireFriendForMechanic(const swfplayer::FunctionCall& call);
void RefreshMechanic(const swfplayer::FunctionCall& call);
void InviteFriendsMenuShown(const swfplayer::FunctionCall& call);
void IsInviteFriendsDataLoaded(const swfplayer::FunctionCall& call);
void InitFriendItems(const swfplayer::FunctionCall& call);
void GetPlayerListData(const swfplayer::FunctionCall& call);
void IsFriendMarked(const swfplayer::FunctionCall& call);
void FriendItemClickedAtIndex(const swfplayer::FunctionCall& call);
void FriendItemsSelectAll(const swfplayer::FunctionCall& call);
void FriendItemsSelectNone(const swfplayer::FunctionCall& call);
void GetSelectedFriendsToInviteCount(const swfplayer::FunctionCall& call);
void AreAllFriendsSelectedForInvite(const swfplayer::FunctionCall& call);
void FriendInvite(const swfplayer::FunctionCall& call);
void OnFocusOutInviteFriendMenu(const swfplayer::FunctionCall& call);

/// The outcome of a team request: settles the team's purchase and tells the pop-up. False for other actions.
bool ExecuteTeamAction(const BaseMenuDeleayedActions::DelayedAction& action);

}  // namespace freemium
