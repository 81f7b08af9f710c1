// The paint screen: the paints that the car's template offers, a preview on the showroom car, and the repaint.

#include "Data/CarManager.h"
#include "Data/MiscItemsManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/CarSelect/CarSelectCallbacks.h"
#include "Menus/CarSelect/CarSelectPurchase.h"
#include "Menus/CarSelect/CarSelectShowroom.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Sound/SoundManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <algorithm>

namespace
{

// Offers the paints of the car on show, previews one and sells it. The showroom holds the choice
// between calls: Paint has it preview a colour, and BuyPaint later asks it which paint to charge
// for and store, so the purchase itself takes no colour from the movie. The price belongs to one
// repaint item and is the same for any paint or car. Callbacks that need a car go through
// ShowroomWithCar, whose null covers both a missing showroom and an empty one.
constexpr MiscItem kRepaint = MiscItem::CustomPaint;

/// The showroom, when a car stands in it.
CarSelectShowroom* ShowroomWithCar()
{
    CarSelectShowroom* showroom = GetCarSelectShowroom();
    return showroom && showroom->GetShowroomCarId() != -1 ? showroom : nullptr;
}

}  // namespace

namespace carselect
{

void GetMenuCustomColor(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = MoviePlayer();
    if (!player)
        return;
    ScriptObject menu(*player);
    // The result is set before the showroom is checked, so that without a car the movie gets an
    // empty object. The Set calls at the end fill this same object.
    call.result->setObject(menu.Get());
    CarSelectShowroom* showroom = ShowroomWithCar();
    if (!showroom)
        return;

    const int carId = showroom->GetShowroomCarId();
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCarData(carId);
    const int active = record ? record->Clr : 0;
    const MiscItemsManager& items = MiscItemsManager::GetInstance();
    const PriceManager& prices = PriceManager::GetInstance();
    const int itemId = items.GetItem(kRepaint).m_id;
    const ePriceType type = items.GetItemPriceType(kRepaint);
    // The current price and the base price take their types from different managers, so both types
    // are sent and the movie can show each amount in its own currency.
    const ePriceType baseType = prices.GetPriceType(itemId);

    auto* colours = new swfplayer::ASArray(player);
    const std::vector<CContainerColor>& paints = CarManager::GetInstance().GetCar(carId).m_colors;
    for (size_t index = 0; index < paints.size(); ++index)
    {
        const ByteColor& body = paints[index].m_body;
        // A paint is identified by its position in the template's list, so reordering m_colors
        // would change the meaning of stored indices.
        const int colourIndex = static_cast<int>(index);
        colours->push(ScriptObject(*player)
                          .Set("colorIdx", colourIndex)
                          .Set("redVal", body.red)
                          .Set("greenVal", body.green)
                          .Set("blueVal", body.blue)
                          .Set("activeStatus", colourIndex == active ? 1 : 0)
                          .Get());
    }
    menu.Set("activeColorIdx", active)
        .Set("price", items.GetItemPrice(kRepaint))
        .Set("priceType", static_cast<int>(type))
        .Set("oldPrice", prices.GetBasePrice(itemId, baseType))
        .Set("oldPriceType", static_cast<int>(baseType))
        .Set("percentDiscount", prices.GetDiscountPercent(itemId, type))
        .Set("arr", colours);
}

void Paint(const swfplayer::FunctionCall& call)
{
    // The spray sound plays even when there is no car to preview on.
    SoundManager::GetInstance().PlaySound("ev_sfx_menu_spray_paint");
    if (CarSelectShowroom* showroom = ShowroomWithCar())
        showroom->PreviewPaint(call.arg(0).toInt());
}

// Charges for the repaint, writes the paint to the car's record and the showroom, then saves the
// profile. The result tells the movie whether the purchase went through.
void BuyPaint(const swfplayer::FunctionCall& call)
{
    const MiscItemsManager& items = MiscItemsManager::GetInstance();
    const int price = items.GetItemPrice(kRepaint);
    const int previousPrice = items.GetItemPreviousPrice(kRepaint);
    const bool inCoins = items.GetItemPriceType(kRepaint) == ePriceType::Coins;
    CarSelectShowroom* showroom = ShowroomWithCar();
    PlayerProfile& profile = GetCurrentProfile();

    KeepPurchaseTracking();
    // Without a car on show there is nothing to paint, so nothing is charged.
    const bool paid = showroom && price >= 0 && profile.CanAffordAmount(static_cast<uint32_t>(price), inCoins);
    call.result->setBool(paid);
    if (paid)
    {
        profile.TrySpendAmountSilently(static_cast<uint32_t>(price), inCoins);
        SoundManager::GetInstance().PlaySound("ev_sfx_menu_buy_upgrade");
        menu_callbacks::PushPurchaseEvent("Apply Paint");
        // The paint is the one the showroom reports now. The record keeps it in a single byte, so
        // an index has to fit into 0 to 255.
        const int paint = showroom->GetShowroomPaint();
        if (PlayerProfile::CarsData* record = profile.GetCarData(showroom->GetShowroomCarId()))
            record->Cr = static_cast<uint8_t>(paint);
        showroom->StorePaint(paint);
        // Saved only after the payment and the new paint are both in the profile, so that neither
        // is stored without the other.
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
        // The saving is the previous price less the current one, 300 - 200 = 100 for example, and
        // never below 0.
        SetPurchaseTracking(kItemCategoryPaint, kItemNamePaint, std::max(previousPrice - price, 0));
    }
    // The bar is refreshed after a refused purchase too.
    MenuFreemium::SetFreemiumBarData();
}

void HasRepaintPricePromotion(const swfplayer::FunctionCall& call)
{
    const MiscItemsManager& items = MiscItemsManager::GetInstance();
    // A promotion is recognised by the two prices being different; there is no separate flag.
    call.result->setBool(items.GetItemPrice(kRepaint) != items.GetItemPreviousPrice(kRepaint));
}

}  // namespace carselect
