// Buying a car, a missed group of a time-limited event and a car's race mod. The answers tell the movie what happened.

#include "App/Game.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/MiscItemsManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/Race/MenuTutorial.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Scenes/MenuScene.h"
#include "States/Menu/GS_CarDealer.h"

#include <json/value.h>

namespace
{

using namespace menu_callbacks;

constexpr int kCategoryMissedEventGroup = 117037;
constexpr int kActionBuy = 109387;
constexpr int kSpendAction = 111547;

// Turns the price type into the flag that the profile's spending calls take; any type other than
// Coins counts as cash.
bool InCoins(ePriceType type)
{
    return type == ePriceType::Coins;
}

/// The parameters of the pending screen event that a purchase keeps; the others belong to other screens.
void KeepPurchaseTrackingParams(bool outOfResources)
{
    // BuyCar and BuyMissedEventGroup call this before they try the money, so the pending event is
    // trimmed even when the purchase then falls short.
    if (outOfResources)
        KeepPendingTrackingParams({"redirection", "oor_cash", "oor_currency"});
    else
        KeepPendingTrackingParams({"redirection"});
}

Json::Value SpendParams(int category, int itemName, int discount)
{
    Json::Value parameters(Json::objectValue);
    parameters["item_categ"] = category;
    parameters["item_name"] = itemName;
    parameters["item_number"] = 1;
    parameters["spend_action"] = kSpendAction;
    // A price above the base price reports no discount: a base of 500 and a price of 400 give 100,
    // while 400 and 500 give -100, which is sent as 0.
    parameters["price_discount"] = std::max(discount, 0);
    return parameters;
}

/// The first car bought ends the tutorial's step, and the interaction that tracking followed.
void CompleteBuyCarTutorial(PlayerProfile& profile)
{
    // The report is made while the step is still open, so it comes before the step is marked done.
    // Without a tracking manager there is nothing to report, but the step is closed all the same.
    if (!MenuTutorial::GetInstance().IsStepDone(TutorialStep::FirstCar) && CTrackingManager::FindInstance())
    {
        MenuTutorial::ReportInteraction(MenuTutorial::Interaction::BuyCar, false);
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
    }
    profile.SetTutorialDone(TutorialStep::FirstCar, true);
    // BuyCar makes no save call of its own, so this is the one that follows its changes to the
    // garage slot, the ownership and the current car. It therefore has to run for later cars too,
    // not just for the first.
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
}

/// An unknown car leaves the answer undefined. A car that the player owns already is only made current: nobody pays
/// twice for a car, nor gets a second garage slot for it.
void BuyCar(const FunctionCall& fn)
{
    const int carId = IntArg(fn, 0);
    const bool outOfResources = BoolArg(fn, 1);
    PlayerProfile& profile = GetCurrentProfile();
    PlayerProfile::CarsData* record = profile.GetCarData(carId);
    // Stands ahead of the charge, and makes the record usable without a null test in the rest of
    // the function.
    if (!CarManager::GetInstance().HasCar(carId) || !record)
        return;
    // This branch returns before the spend and before AddGarageSlot, which is what keeps both from
    // happening twice.
    if (record->St)
    {
        profile.SetCurrentCar(carId);
        AnswerPurchase(fn, PurchaseResult::Bought);
        return;
    }

    GameDataManager& data = GameDataManager::GetInstance();
    // Read once, so the amount charged, the currency named in a shortfall and the discount tracked
    // all come from the same price.
    const CarPriceInfo price = data.GetCarPriceInfo(carId);
    if (CTrackingManager::FindInstance())
        KeepPurchaseTrackingParams(outOfResources);
    // Tests and takes the money in one call; on a refusal the car's record and the garage are
    // still untouched.
    if (!profile.TrySpendAmount(static_cast<uint32_t>(price.price), InCoins(price.priceType)))
    {
        AnswerPurchase(fn, Shortfall(InCoins(price.priceType)));
        return;
    }

    if (CurrentStateName() == "GS_CarDealer")
    {
        MenuFreemium::DisableAllFreemiumBarButtons(true);
        if (GS_CarDealer* dealer = GS_CarDealer::GetCurrent())
            dealer->StartShowroomRotation();
    }
    PlayMenuSound("ev_sfx_menu_purchase_car");
    PushPurchaseEvent(PriceManager::GetInstance().GetNameForId(carId));
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().addCarToInventory(carId);
    if (CTrackingManager::FindInstance())
    {
        Json::Value parameters =
            SpendParams(TrackingCategoryCar, data.GetCarTrackingId(carId), price.basePrice - price.price);
        parameters["car_name"] = data.GetCarTrackingId(carId);
        parameters["car_power"] = data.GetCarPowerWithRacemod(carId);
        parameters["purchase_location"] = CTrackingManager::getLocationIdForMenu(CurrentMenuId());
        // These values are not sent here but wait for the pending event, whereas the item action
        // further down goes out at once through addEvent.
        SetPendingTrackingParams(parameters);
    }

    profile.AddGarageSlot(carId);
    record->St = true;
    profile.SetCurrentCar(carId);
    CompleteBuyCarTutorial(profile);
    // Has to come after SetCurrentCar, since the showroom is matched to the profile. Without a
    // game, or with a scene of another type, the pointer is null and the step is skipped.
    if (CurrentStateName() == "GS_Bracket")
        if (MenuScene* scene = g_game ? dynamic_cast<MenuScene*>(g_game->GetCurrentScene()) : nullptr)
            scene->SyncShowroomWithProfile();

    RefreshCurrencyBar();
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->postBuyCar(carId);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["item_action"] = kActionBuy;
        parameters["item_categ"] = TrackingCategoryCar;
        parameters["item_name"] = data.GetCarTrackingId(carId);
        tracking->addEvent(TrackingItemAction, parameters);
    }
    AnswerPurchase(fn, PurchaseResult::Bought);
}

/// Only a group that was missed, and has not been bought back, can be bought; for any other the answer stays
/// undefined.
void BuyMissedEventGroup(const FunctionCall& fn)
{
    const int group = IntArg(fn, 0);
    const bool outOfResources = BoolArg(fn, 1);
    const TimeLimitedEventManager& events = TimeLimitedEventManager::GetInstance();
    const int eventId = events.GetCurrentEventId();
    PlayerProfile& profile = GetCurrentProfile();
    // An event id of -1 stands for no current event and gives a null record, which is turned away
    // below together with a group number outside the list.
    PlayerProfile::TimeLimitedEventData* data = eventId == -1 ? nullptr : profile.FindTimeLimitedEventData(eventId);
    if (!data || group < 0 || group >= static_cast<int>(data->TLgroups.size()))
        return;
    PlayerProfile::TimeLimitedEventGroup& record = data->TLgroups[static_cast<size_t>(group)];
    // TLmiss marks a missed group and TLcoins one that was bought back. TLmiss stays set after the
    // purchase, so it is TLcoins that stops a second charge.
    if (!record.TLmiss || record.TLcoins)
        return;

    const MiscItemsManager& items = MiscItemsManager::GetInstance();
    const int price = items.GetItemPrice(MiscItem::MissedEventGroup);
    const ePriceType type = items.GetItemPriceType(MiscItem::MissedEventGroup);
    if (CTrackingManager::FindInstance())
        KeepPurchaseTrackingParams(outOfResources);
    if (!profile.CanAffordAmount(static_cast<uint32_t>(price), InCoins(type)))
    {
        AnswerPurchase(fn, Shortfall(InCoins(type)));
        return;
    }

    profile.TrySpendAmountSilently(static_cast<uint32_t>(price), InCoins(type));
    record.TLcoins = true;
    // Saved after both the spend and the flag, so that one save holds the payment together with
    // what it bought.
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    RefreshCurrencyBar();
    AnswerPurchase(fn, PurchaseResult::Bought);
    PlayMenuSound("ev_sfx_menu_purchase_generic");
    if (CTrackingManager::FindInstance())
    {
        const CComponentTimeLimitedEvent* event = events.FindEvent(static_cast<int32_t>(data->TLid));
        // The manager may not know the event of the record; the item name is then 0.
        Json::Value parameters = SpendParams(kCategoryMissedEventGroup, event ? event->m_itemId : 0, 0);
        AddCarAndLocation(parameters);
        SetPendingTrackingParams(parameters);
    }
}

/// -1 is the current car. A car without a race mod leaves the answer undefined, and one whose race mod is fitted
/// already costs nothing more.
void BuyRacemod(const FunctionCall& fn)
{
    PlayerProfile& profile = GetCurrentProfile();
    const int carId = IntArg(fn, 0) == -1 ? profile.GetCurrentCarId() : IntArg(fn, 0);
    const bool instant = BoolArg(fn, 1);
    PlayerProfile::CarsData* record = profile.GetCarData(carId);
    // An empty m_altModelName is how a car without a race mod is told apart. The record is tested
    // first, so a car without one is not looked up.
    if (!record || CarManager::GetInstance().GetCar(carId).m_altModelName.empty())
        return;
    if (record->IsRacemodEnabled())
    {
        AnswerPurchase(fn, PurchaseResult::Bought);
        return;
    }

    const CTemplateUpgrade& upgrade = GameDataManager::GetInstance().GetRacemodUpgrade(carId);
    const ePriceType type = upgrade.m_priceType;
    // The price is asked in the upgrade's own currency, the same one that is spent below.
    const auto price = static_cast<uint32_t>(PriceManager::GetInstance().GetPrice(upgrade.m_id, type));
    if (!profile.CanAffordAmount(price, InCoins(type)))
        AnswerPurchase(fn, PurchaseResult::CashShort);
    else if (instant)
    {
        // The instant way sets both flags at once, while the mechanic's job below sets only Bo.
        record->Eq = record->Bo = true;
        record->Clr = 0;
        profile.TrySpendAmountSilently(price, InCoins(type));
        AnswerPurchase(fn, PurchaseResult::Bought);
    }
    else if (!MechanicsManager::CanStartRacemodJob())
        AnswerPurchase(fn, PurchaseResult::NoMechanicFree);
    else if (!MechanicsManager::StartRacemodJob())
        AnswerPurchase(fn, PurchaseResult::RacemodJobNotStarted);
    else
    {
        // Reached only when a job could start and did, so a job that fails to start is not paid
        // for.
        record->Bo = true;
        profile.TrySpendAmountSilently(price, InCoins(type));
        AnswerPurchase(fn, PurchaseResult::Bought);
    }
    // Runs for each outcome of the chain above, refusals included; only the early returns skip it.
    RefreshCurrencyBar();
}

// The movies know these purchases by the names given here, so a function that is not in the table
// cannot be called from a movie by way of this file.
constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGBuyCar", BuyCar},
    {"CBGBuyMissedEventGroup", BuyMissedEventGroup},
    {"CBGBuyRacemod", BuyRacemod},
};

}  // namespace

void RegisterMenuPurchaseCallbacks()
{
    Register(kCallbacks);
}
