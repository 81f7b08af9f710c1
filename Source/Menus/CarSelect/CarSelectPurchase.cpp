/*
 * Builds the tracking parameters of a garage purchase, passes them to the shared menu callback
 * helpers, and reads from the shared menu values whether the log-in prompt was closed.
 */
#include "Menus/CarSelect/CarSelectPurchase.h"

#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/Callbacks/MenuValues.h"
#include "Online/CTrackingManager.h"

#include <json/value.h>

namespace
{

constexpr int32_t kSpendActionBuy = 111547;

}  // namespace

namespace carselect
{

void KeepPurchaseTracking()
{
    menu_callbacks::KeepPendingTrackingParams({"redirection", "oor_cash", "oor_currency"});
}

void SetPurchaseTracking(int32_t category, int32_t itemName, int32_t priceDiscount)
{
    // Without a tracking manager no parameters are built, and the pending ones stay as they were.
    if (!CTrackingManager::FindInstance())
        return;
    Json::Value parameters(Json::objectValue);
    parameters["item_categ"] = category;
    parameters["item_name"] = itemName;
    parameters["item_number"] = 1;
    parameters["spend_action"] = kSpendActionBuy;
    parameters["price_discount"] = priceDiscount;
    menu_callbacks::AddCarAndLocation(parameters);
    menu_callbacks::SetPendingTrackingParams(parameters);
}

bool IsConnectPopUpClosed()
{
    return GetMenuValues().connectPopUpClosed;
}

}  // namespace carselect
