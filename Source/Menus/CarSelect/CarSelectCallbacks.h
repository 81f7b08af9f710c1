#pragma once

// The callbacks that "Garage.swf" calls by name, grouped by the screen they serve, and the few helpers that they
// share. Only the car-select menu's files include this.

#include "Menus/ScriptObject.h"

#include <string>

namespace swfplayer
{
class ASObject;
class Player;
struct FunctionCall;
}  // namespace swfplayer

namespace carselect
{

/// The player of the car-select menu's movie; null when it is not loaded.
swfplayer::Player* MoviePlayer();

/// An array of four numbers.
swfplayer::ASObject* NumberArray(swfplayer::Player& player, const int (&values)[4]);

/// A car's brand and model texts.
std::string CarBrandText(int carId);
std::string CarModelText(int carId);

// The cars in the garage.
void CarRotatePressed(const swfplayer::FunctionCall& call);
void GarageGetCarData(const swfplayer::FunctionCall& call);
void GetPlayerCarsInGarage(const swfplayer::FunctionCall& call);

// Mechanics.
void GetAssignementTimeLeft(const swfplayer::FunctionCall& call);
void GetAssignementTimeLeftUnformated(const swfplayer::FunctionCall& call);
void GetAssignementTimeLeftById(const swfplayer::FunctionCall& call);
void GetCarIdWithLeastTimeRemaining(const swfplayer::FunctionCall& call);
void GetMechanicsData(const swfplayer::FunctionCall& call);
void AddNewMechanic(const swfplayer::FunctionCall& call);
void BuyNewMechanic(const swfplayer::FunctionCall& call);
void GetHiredFriendForMechanicCooldown(const swfplayer::FunctionCall& call);
void IncrementLogInPopUpPromptCount(const swfplayer::FunctionCall& call);
void ShouldPromptLogInPopUp(const swfplayer::FunctionCall& call);
void CanMechanicUpgradeOnCar(const swfplayer::FunctionCall& call);
void GetMechanicsCount(const swfplayer::FunctionCall& call);

// Paint.
void GetMenuCustomColor(const swfplayer::FunctionCall& call);
void BuyPaint(const swfplayer::FunctionCall& call);
void Paint(const swfplayer::FunctionCall& call);
void HasRepaintPricePromotion(const swfplayer::FunctionCall& call);

// The car list and the dealer.
void GetCarListData(const swfplayer::FunctionCall& call);
void ResetFilter(const swfplayer::FunctionCall& call);
void SetCarListMode(const swfplayer::FunctionCall& call);
void GetCarListMode(const swfplayer::FunctionCall& call);
void GetDealerCarData(const swfplayer::FunctionCall& call);
void CarDealerDisplayCar(const swfplayer::FunctionCall& call);
void CarDealerIsLoadingCar(const swfplayer::FunctionCall& call);
void CheckPlayerName(const swfplayer::FunctionCall& call);
void GetShowroomCarId(const swfplayer::FunctionCall& call);
void CarDealerToggleRacemod(const swfplayer::FunctionCall& call);
void CarDealerRedirectToChmpForT0Car(const swfplayer::FunctionCall& call);
void CarDealerIsZoomNearZero(const swfplayer::FunctionCall& call);
void CarDealerOnFocusIn(const swfplayer::FunctionCall& call);
void GetCurrentTleRewardCarId(const swfplayer::FunctionCall& call);
void GetCurrentTleTimeLeft(const swfplayer::FunctionCall& call);
void SetCarDealerFilter(const swfplayer::FunctionCall& call);
void ShowFreemiumBar(const swfplayer::FunctionCall& call);

// Upgrades.
void UpgradeGetCurrentCarAndProfileData(const swfplayer::FunctionCall& call);
void EquipUpgrade(const swfplayer::FunctionCall& call);
void GetEquipingUpgrade(const swfplayer::FunctionCall& call);
void UpgradesFormatTime(const swfplayer::FunctionCall& call);
void HasUpgradePromotionForCurrentCar(const swfplayer::FunctionCall& call);

}  // namespace carselect
