#pragma once

// The main menu's callbacks, by the screen they serve. `MenuMain::RegisterCallbacks` registers them by name. A
// callback that needs the main menu's movie sets no result while it is not loaded, and builds its objects in that
// movie's player.

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/object/ASValue.h"

#include <string>

class MenuMain;

namespace swfplayer
{
class ASArray;
struct FunctionCall;
}  // namespace swfplayer

namespace mainmenu
{

using swfplayer::FunctionCall;

/// A new object of the main menu's player, whose members are set by name in the order of the calls.
class ScriptObject
{
public:
    explicit ScriptObject(swfplayer::Player* player);

    ScriptObject& Set(const char* name, const swfplayer::ASValue& value);
    ScriptObject& Set(const char* name, int32_t value)
    {
        return Set(name, swfplayer::ASValue(static_cast<double>(value)));
    }
    ScriptObject& Set(const char* name, bool value) { return Set(name, swfplayer::ASValue(value)); }
    ScriptObject& Set(const char* name, const std::string& text);
    swfplayer::ASObject* Get() const { return m_object; }

private:
    swfplayer::ASObject* m_object = nullptr;
};

/// A new array of the same player, filled from index 0.
swfplayer::ASArray* NewArray(swfplayer::Player* player);
/// The player of the loaded main menu; null when it is not loaded.
swfplayer::Player* MenuPlayer();
/// A text of the game data by its running index; "" when there is none.
std::string FindText(int32_t index);
/// A fixed text of the interface by its packed id; "" when there is none.
std::string GetText(int32_t packedId);
/// The argument as the menus take a number: NaN and undefined give 0.
int32_t IntArg(const FunctionCall& call, int index);
/// The id and tier of the car at the profile's current car index; both -1 without one.
struct CurrentCar
{
    int32_t id = -1;
    int32_t tier = -1;
};
CurrentCar GetCurrentCar();

// The home screen and the car summary.
void GetMainMenuData(const FunctionCall& call);
void OpenCVLive(const FunctionCall& call);
void GetSidebarData(const FunctionCall& call);
void GetUnlockedCars(const FunctionCall& call);
void IsCarBrandNew(const FunctionCall& call);

// The championships.
void EnterCampaign(const FunctionCall& call);
void ExitCampaign(const FunctionCall& call);
void GetCampaignChampionshipData(const FunctionCall& call);
void GetCampaignChampionshipBottomMessageData(const FunctionCall& call);
void GetCarBracketsData(const FunctionCall& call);
void SetCurrentChampionshipOrderById(const FunctionCall& call);
void SetCurrentChampionshipByOrder(const FunctionCall& call);
void GetCurrentChampionshipByOrder(const FunctionCall& call);
void GetProfileAndCurrentCarData(const FunctionCall& call);

// The brackets.
void GetChampionshipBrackets(const FunctionCall& call);
void GetBracketEventData(const FunctionCall& call);
void GetBracketData(const FunctionCall& call);
void GetBracketPreviewData(const FunctionCall& call);

// The events and the race start.
void SelectEventID(const FunctionCall& call);
void SelectBracketID(const FunctionCall& call);
void StartEventRace(const FunctionCall& call);
void IsEventUnlocked(const FunctionCall& call);
void IsBracketUnlocked(const FunctionCall& call);
void IsNewEventUnlocked(const FunctionCall& call);
void IsCurrentCarDamaged(const FunctionCall& call);
void OpenCarDealerWithBracketFilter(const FunctionCall& call);
void RepairCurrentCarDamage(const FunctionCall& call);
void GetLastPlayedEventASIndex(const FunctionCall& call);
void SetLastPlayedEventASIndex(const FunctionCall& call);
void SetLastPlayedBracket(const FunctionCall& call);
void TryToUnlockBracketWithCash(const FunctionCall& call);
void SelectToUnlockBracketWithCash(const FunctionCall& call);
void ClosePopUpToUnlockBracketWithCash(const FunctionCall& call);
void GetLastSelectedChampionship(const FunctionCall& call);
void SetLastSelectedChampionship(const FunctionCall& call);
void SetBracketScene(const FunctionCall& call);
void ChangeCarCameraNode(const FunctionCall& call);
void ShowBracketCarSelect(const FunctionCall& call);

// The daily race's position, the promoted car and the save-file conflict.
void GetCurrentDailyRaceIndex(const FunctionCall& call);
void GetMMCarPromotionStatus(const FunctionCall& call);
void MainMenuPromoShowCar(const FunctionCall& call);
void CheckHaveSaveFileConflict(const FunctionCall& call);
void UseOnlineSaveSameDevice(const FunctionCall& call);

// The crew and its boosts.
void GetCrewData(const FunctionCall& call);
void RetrieveCrewItem(const FunctionCall& call);
void GetBoostCount(const FunctionCall& call);
void SetMaxBoostCountOnTrackLoad(const FunctionCall& call);
void CanHireFriend(const FunctionCall& call);
void IsCrewItemBought(const FunctionCall& call);
void HasCrewItem(const FunctionCall& call);

// The daily races.
void GetDailyRaceData(const FunctionCall& call);
/// Pays the tab's entry and sets the next race up as that daily race; false when it cannot start.
void StartDailyRace(const FunctionCall& call);
void CanPlayDailyMission(const FunctionCall& call);
void GetTimeRemainingForDailyRace(const FunctionCall& call);
void GetTimeRemainingForDailyRaceReroll(const FunctionCall& call);

// The time-limited events: the running one, its groups and races, and its three prizes. Only "CBHasCurrentTLE"
// and "CBSetSetTLECamera" answer while the main menu is not loaded.
void GetTimeLimitedEventData(const FunctionCall& call);
void GetTLEStatus(const FunctionCall& call);
void GetPrevTLEStatus(const FunctionCall& call);
void GetEventData(const FunctionCall& call);
void GetTLECarData(const FunctionCall& call);
void GetTLEVisualsData(const FunctionCall& call);
void GetTLERewardStatus(const FunctionCall& call);
/// Pays a prize that waits when the movie moves it on: the car, or its price in coins when the fourth argument asks.
void SetTLERewardStatus(const FunctionCall& call);
/// Pays a prize that waits and saves the profile.
void ClaimTLEAward(const FunctionCall& call);
void ShareTLEAward(const FunctionCall& call);
/// The event whose race comes next, and that race, as "CBSelectEventID" selects one.
void SelectTLEEventID(const FunctionCall& call);
void HasCurrentTLE(const FunctionCall& call);
/// 1 turns the camera to the event's races, 0 to its car.
void SetSetTLECamera(const FunctionCall& call);

// The account, the device and the screen.
void UseDeviceSaveSameDevice(const FunctionCall& call);
void ShouldShowPopUpOnOnlineProfileSelection(const FunctionCall& call);
void GetPromotionTimeRemaining(const FunctionCall& call);
void DoNothing(const FunctionCall& call);
void ShowNativeGameCenterView(const FunctionCall& call);
void GetLogedInUserWithFacebook(const FunctionCall& call);
void GetLogedInUserWithGameCenter(const FunctionCall& call);
void IsLoggedIntoFacebook(const FunctionCall& call);
void IsLoggedIntoGameCenter(const FunctionCall& call);
void GetGameVersion(const FunctionCall& call);
void GetScreenSize(const FunctionCall& call);
void UnloadBGTexture(const FunctionCall& call);
void LoginPopUpCloseButtonPressed(const FunctionCall& call);
void GetAutoShareFacebookValue(const FunctionCall& call);
void SetAutoShareFacebookValue(const FunctionCall& call);

}  // namespace mainmenu
