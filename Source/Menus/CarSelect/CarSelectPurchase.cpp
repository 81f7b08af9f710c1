#include "Menus/CarSelect/CarSelectPurchase.h"

#include "Data/GameDataManager.h"
#include "Menus/Callbacks/MenuValues.h"
#include "Menus/MenuManager.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CTrackingManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"

#include <json/value.h>

namespace
{

constexpr int32_t kSpendActionBuy = 111547;

}  // namespace

namespace carselect
{

void KeepPurchaseTracking()
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->keepPendingParams({"redirection", "oor_cash", "oor_currency"});
}

void SetPurchaseTracking(int32_t category, int32_t itemName, int32_t priceDiscount)
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    if (!tracking)
        return;
    const int carId = GetCurrentProfile().GetCurrentCarId();
    const GameDataManager& data = GameDataManager::GetInstance();
    const MenuManager* menus = MenuManager::Instance();
    Json::Value parameters(Json::objectValue);
    parameters["item_categ"] = category;
    parameters["item_name"] = itemName;
    parameters["item_number"] = 1;
    parameters["spend_action"] = kSpendActionBuy;
    parameters["price_discount"] = priceDiscount;
    parameters["car_name"] = carId == -1 ? 0 : data.GetCarTrackingId(carId);
    parameters["car_power"] = carId == -1 ? 0 : data.GetCarPowerWithRacemod(carId);
    parameters["purchase_location"] =
        CTrackingManager::getLocationIdForMenu(menus ? ToInt(menus->GetCurrentMenuId()) : 0);
    tracking->setPendingParams(parameters);
}

void ReportOfflinePurchase(const std::string& item)
{
    CCrmEventQueue* crm = CCrmEventQueue::FindInstance();
    if (!crm)
        return;
    Json::Value parameters(Json::objectValue);
    parameters["item"] = item;
    parameters["quantity"] = 1;
    parameters["store"] = "offline";
    crm->pushEvent("purchase", parameters);
}

}  // namespace carselect

namespace carselect
{

bool IsConnectPopUpClosed()
{
    return GetMenuValues().connectPopUpClosed;
}

}  // namespace carselect
