/*
 * Reports a confirmed team creation to tracking, and settles a restored one by asking the clan
 * manager whether the player has a team.
 */
#include "Profile/Economy/CRequestPurchaseTeamCreate.h"

#include "Online/CClanManager.h"
#include "Online/CTrackingManager.h"

#include <algorithm>

namespace
{

constexpr int32_t kRefundText = 197053;
constexpr int32_t kCategory = 113405;
constexpr int32_t kItem = 113404;
constexpr int32_t kSpendAction = 111547;

}  // namespace

CRequestPurchaseTeamCreate::CRequestPurchaseTeamCreate()
{
    m_refundTextId = kRefundText;
}

void CRequestPurchaseTeamCreate::OnConfirmed()
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    if (!tracking)
        return;
    Json::Value spend(Json::objectValue);
    spend["item_categ"] = kCategory;
    spend["item_name"] = kItem;
    spend["item_number"] = 1;
    spend["spend_action"] = kSpendAction;
    // An old price of 500 and a price of 400 report 100; an old price of 0 reports 0 instead of a
    // negative discount.
    spend["price_discount"] = std::max(GetPriceOld() - GetPrice(), 0);
    spend["car_name"] = 0;
    spend["car_power"] = 0;
    spend["purchase_location"] = CTrackingManager::getLocationIdForMenu(m_menuLocation);
    tracking->setPendingParams(spend);
}

void CRequestPurchaseTeamCreate::ResolveRestored()
{
    const CClanManager& clans = CClanManager::GetInstance();
    // The state stays PURCHASE_RESTORED, so the next Update asks again.
    if (!clans.isInitialized() || clans.isMyClanRequested())
        return;
    m_state = clans.hasMyClan() ? PURCHASE_CONFIRMED : PURCHASE_REFUSED;
    // Settles at once instead of waiting for another update.
    Update();
}
