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

using Call = swfplayer::FunctionCall;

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
int32_t IntArg(const Call& call, int index);
/// The id and tier of the car at the profile's current car index; both -1 without one.
struct CurrentCar
{
    int32_t id = -1;
    int32_t tier = -1;
};
CurrentCar GetCurrentCar();

// The home screen and the car summary.
void GetMainMenuData(const Call& call);
void OpenCVLive(const Call& call);
void GetSidebarData(const Call& call);
void GetUnlockedCars(const Call& call);
void IsCarBrandNew(const Call& call);

// The championships.
void EnterCampaign(const Call& call);
void ExitCampaign(const Call& call);
void GetCampaignChampionshipData(const Call& call);
void GetCampaignChampionshipBottomMessageData(const Call& call);
void GetCarBracketsData(const Call& call);
void SetCurrentChampionshipOrderById(const Call& call);
void SetCurrentChampionshipByOrder(const Call& call);
void GetCurrentChampionshipByOrder(const Call& call);
void GetProfileAndCurrentCarData(const Call& call);

// The brackets.
void GetChampionshipBrackets(const Call& call);
void GetBracketEventData(const Call& call);
void GetBracketData(const Call& call);
void GetBracketPreviewData(const Call& call);

// The events and the race start.
void SelectEventID(const Call& call);
void SelectBracketID(const Call& call);
void StartEventRace(const Call& call);
void IsEventUnlocked(const Call& call);
void IsBracketUnlocked(const Call& call);
void IsNewEventUnlocked(const Call& call);
void IsCurrentCarDamaged(const Call& call);
void OpenCarDealerWithBracketFilter(const Call& call);
void RepairCurrentCarDamage(const Call& call);
void GetLastPlayedEventASIndex(const Call& call);
void SetLastPlayedEventASIndex(const Call& call);
void SetLastPlayedBracket(const Call& call);
void TryToUnlockBracketWithCash(const Call& call);
void SelectToUnlockBracketWithCash(const Call& call);
void ClosePopUpToUnlockBracketWithCash(const Call& call);
void GetLastSelectedChampionship(const Call& call);
void SetLastSelectedChampionship(const Call& call);
void SetBracketScene(const Call& call);
void ChangeCarCameraNode(const Call& call);
void ShowBracketCarSelect(const Call& call);

// The daily race's position, the promoted car and the save-file conflict.
void GetCurrentDailyRaceIndex(const Call& call);
void GetMMCarPromotionStatus(const Call& call);
void MainMenuPromoShowCar(const Call& call);
void CheckHaveSaveFileConflict(const Call& call);
void UseOnlineSaveSameDevice(const Call& call);

// The crew and its boosts.
void GetCrewData(const Call& call);
void RetrieveCrewItem(const Call& call);
void GetBoostCount(const Call& call);
void SetMaxBoostCountOnTrackLoad(const Call& call);
void CanHireFriend(const Call& call);
void IsCrewItemBought(const Call& call);
void HasCrewItem(const Call& call);

// The daily races.
void GetDailyRaceData(const Call& call);
/// Pays the tab's entry and sets the next race up as that daily race; false when it cannot start.
void StartDailyRace(const Call& call);
void CanPlayDailyMission(const Call& call);
void GetTimeRemainingForDailyRace(const Call& call);
void GetTimeRemainingForDailyRaceReroll(const Call& call);

// The account, the device and the screen.
void UseDeviceSaveSameDevice(const Call& call);
void ShouldShowPopUpOnOnlineProfileSelection(const Call& call);
void GetPromotionTimeRemaining(const Call& call);
void DoNothing(const Call& call);
void ShowNativeGameCenterView(const Call& call);
void GetLogedInUserWithFacebook(const Call& call);
void GetLogedInUserWithGameCenter(const Call& call);
void IsLoggedIntoFacebook(const Call& call);
void IsLoggedIntoGameCenter(const Call& call);
void GetGameVersion(const Call& call);
void GetScreenSize(const Call& call);
void UnloadBGTexture(const Call& call);
void LoginPopUpCloseButtonPressed(const Call& call);
void GetAutoShareFacebookValue(const Call& call);
void SetAutoShareFacebookValue(const Call& call);

}  // namespace mainmenu
