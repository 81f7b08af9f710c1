// Buying one of the three computer crew members of the crew hire list.

#include "Data/GameDataManager.h"
#include "Data/MiscItemsManager.h"
#include "Menus/Freemium/FreemiumCallbacks.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuManager.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CTrackingManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Sound/SoundManager.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <json/value.h>

#include <array>
#include <string_view>

namespace
{

// Sells a computer crew member at the price of the item list and reports the sale. BuyBot looks
// the movie's credential up in kBots, takes price and currency from MiscItemsManager and lets the
// profile's TrySpendAmount decide. Only a successful payment plays the sound and reaches
// ReportPurchase, while the boolean answer, the save and the refresh of the bar's balances follow
// in every case.
struct Bot
{
    std::string_view credential;
    MiscItem item;
    int32_t trackingItem;
};

constexpr std::array<Bot, 3> kBots = {{
    {"bot:bot1", MiscItem::Bot1, 120327},
    {"bot:bot2", MiscItem::Bot2, 120328},
    {"bot:bot3", MiscItem::Bot3, 120329},
}};

constexpr int32_t kItemCategoryBoost = 108667;
constexpr int32_t kSpendActionBuy = 111547;

// Compares whole strings, so "bot:bot2" gives the second row and a text that differs in any
// character gives null. The pointer leads into the constant table and stays valid for the whole
// run.
const Bot* FindBot(std::string_view credential)
{
    for (const Bot& bot : kBots)
        if (bot.credential == credential)
            return &bot;
    return nullptr;
}

// Must run only after the payment has gone through, as it tests nothing itself. The two reports
// are independent: if one receiver is missing, the other is still told.
void ReportPurchase(const Bot& bot)
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        const int carId = GetCurrentProfile().GetCurrentCarId();
        const GameDataManager& data = GameDataManager::GetInstance();
        const MenuManager* menus = MenuManager::Instance();
        Json::Value parameters(Json::objectValue);
        parameters["item_categ"] = kItemCategoryBoost;
        parameters["item_name"] = bot.trackingItem;
        parameters["item_number"] = 1;
        parameters["spend_action"] = kSpendActionBuy;
        parameters["price_discount"] = 0;
        // A car id of -1 means no current car; both car values are then reported as 0 and the game
        // data is not asked about it.
        parameters["car_name"] = carId == -1 ? 0 : data.GetCarTrackingId(carId);
        parameters["car_power"] = carId == -1 ? 0 : data.GetCarPowerWithRacemod(carId);
        parameters["purchase_location"] =
            CTrackingManager::getLocationIdForMenu(menus ? ToInt(menus->GetCurrentMenuId()) : 0);
        tracking->setPendingParams(parameters);
    }
    if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["item"] = MiscItemsManager::GetInstance().GetItem(bot.item).m_priceName;
        parameters["quantity"] = 1;
        parameters["store"] = "offline";
        crm->pushEvent("purchase", parameters);
    }
}

}  // namespace

namespace freemium
{

void BuyBot(const swfplayer::FunctionCall& call)
{
    // Comes before ReportPurchase sets the parameters of this purchase, which this call would
    // otherwise act on as well.
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->keepPendingParams({"redirection"});

    // The price list sets what a bot costs, whatever the movie shows; a credential that names no bot buys nothing.
    const swfplayer::ASValue& credential = call.arg(2);
    // The text is only needed during the lookup, because the result points into the table and not
    // into the credential. An argument that is not a string is looked up as an empty text, which
    // matches no row.
    const Bot* bot = FindBot(credential.isString() ? credential.getString().c_str() : "");
    bool paid = false;
    if (bot)
    {
        const MiscItemsManager& items = MiscItemsManager::GetInstance();
        const int price = items.GetItemPrice(bot->item);
        const bool inCoins = items.GetItemPriceType(bot->item) == ePriceType::Coins;
        // The sign is tested before the cast, since a price of -1 would turn into 4294967295 as a
        // uint32_t. A negative price leaves paid false and the balance untouched.
        paid = price >= 0 && GetCurrentProfile().TrySpendAmount(static_cast<uint32_t>(price), inCoins);
    }
    if (paid)
    {
        SoundManager::GetInstance().PlaySound("ev_sfx_menu_buy_upgrade");
        ReportPurchase(*bot);
    }
    call.result->setBool(paid);
    ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
    MenuFreemium::SetFreemiumBarData();
}

}  // namespace freemium
