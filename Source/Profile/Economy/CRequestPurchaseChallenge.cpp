/*
 * Adds the challenge's details to the basic purchase and reports them to tracking when the entry
 * is confirmed. The car and the kind of challenge are captured in Init and saved with the request.
 * A restored request never reaches OnConfirmed by itself, since ResolveRestored turns it into a
 * refusal.
 */
#include "Profile/Economy/CRequestPurchaseChallenge.h"

#include "Online/CCrmEventQueue.h"
#include "Online/CTrackingManager.h"
#include "cvwebtools/Json.h"

namespace
{

namespace json = cvwebtools::json;

constexpr int32_t kRefundText = 197052;
constexpr int32_t kProSocialEvent = 109389;
constexpr int32_t kSocialEvent = 109390;
constexpr int32_t kCategory = 113378;
constexpr int32_t kProItem = 113376;
constexpr int32_t kItem = 113377;
constexpr int32_t kSpendAction = 111547;

}  // namespace

CRequestPurchaseChallenge::CRequestPurchaseChallenge()
{
    // Read by the base class's Refund for the text of the alert.
    m_refundTextId = kRefundText;
}

void CRequestPurchaseChallenge::Save(Json::Value& element) const
{
    // The base part must be written too: its "OPRId" is what tells the loader which class to
    // create.
    CRequestPurchaseBase::Save(element);
    element["OPRIsProChallenge"] = m_isProChallenge;
    element["OPRCarNameId"] = m_carNameId;
    element["OPRCarPower"] = m_carPower;
}

void CRequestPurchaseChallenge::Load(const Json::Value& element)
{
    CRequestPurchaseBase::Load(element);
    m_isProChallenge = json::AsBool(json::Member(element, "OPRIsProChallenge"));
    m_carNameId = json::AsInt(json::Member(element, "OPRCarNameId"));
    m_carPower = json::AsInt(json::Member(element, "OPRCarPower"));
}

void CRequestPurchaseChallenge::Init(int32_t id, int32_t menuLocation, int32_t price, int32_t priceOld,
                                     int32_t priceType, bool isFromNECP, bool isProChallenge, int32_t carNameId,
                                     int32_t carPower)
{
    CRequestPurchaseBase::Init(id, menuLocation, price, priceOld, priceType, isFromNECP);
    m_isProChallenge = isProChallenge;
    m_carNameId = carNameId;
    m_carPower = carPower;
}

void CRequestPurchaseChallenge::OnConfirmed()
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    // Without the tracking manager nothing is reported at all, not even the purchase event below,
    // although that one goes to a different queue.
    if (!tracking)
        return;
    tracking->setEventSummaryParam("social_primary_event", m_isProChallenge ? kProSocialEvent : kSocialEvent);
    if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
    {
        Json::Value purchase(Json::objectValue);
        purchase["item"] = "Challenge_Percent_Price";
        purchase["quantity"] = 1;
        purchase["store"] = "offline";
        crm->pushEvent("purchase", purchase);
    }
    Json::Value spend(Json::objectValue);
    spend["item_categ"] = kCategory;
    spend["item_name"] = m_isProChallenge ? kProItem : kItem;
    spend["item_number"] = 1;
    spend["spend_action"] = kSpendAction;
    spend["price_discount"] = 0;
    // These are the values given at purchase time, so a change of car while the request was
    // pending does not alter the report.
    spend["car_name"] = m_carNameId;
    spend["car_power"] = m_carPower;
    spend["purchase_location"] = CTrackingManager::getLocationIdForMenu(m_menuLocation);
    tracking->setPendingParams(spend);
}

void CRequestPurchaseChallenge::ResolveRestored()
{
    m_state = PURCHASE_REFUSED;
    // Runs nested in the Update that found the request restored. The inner call refunds and sets
    // PURCHASE_DONE, and the outer one then leaves its switch without touching the state, so the
    // refund happens once.
    Update();
}
