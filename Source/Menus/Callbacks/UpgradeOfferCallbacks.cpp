// An upgrade on offer: what it is, its price in its own currency and in cash, the mechanics' time for it, and what
// skipping a wait costs. Nothing changes.

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/HidenItemsManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/Callbacks/UpgradePricing.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/Race/MenuHUD.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"
#include "swfplayer/core/object/ASObject.h"

namespace
{

using namespace menu_callbacks;

/// arg 2, the car, counts only in a call of exactly three arguments; otherwise the current car is meant.
void GetUpgrade(const FunctionCall& fn)
{
    const auto category = static_cast<UpgradeType>(IntArg(fn, 0));
    const int stage = IntArg(fn, 1);
    const int carId = fn.nargs == 3 ? IntArg(fn, 2) : GetCurrentProfile().GetCurrentCarId();
    const GameDataManager& data = GameDataManager::GetInstance();
    const CTemplateUpgrade& upgrade = data.GetUpgrade(category, stage);
    const UpgradePriceInfo price = data.GetUpgradePriceInfo(category, stage, carId);
    const int jobSeconds = UpgradeJobSeconds(upgrade, carId);

    swfplayer::ASObject* answer = Answer(fn);
    answer->setMember("id", upgrade.m_id);
    answer->setMember("upgrType", static_cast<int>(upgrade.m_upgradeType));
    answer->setMember("stage", upgrade.m_stage);
    answer->setMember("name", FindTextOrEmpty(upgrade.m_nameTextId).c_str());
    answer->setMember("price", price.price);
    answer->setMember("oldPrice", price.basePrice);
    answer->setMember("priceDiscount", price.discountPercent);
    answer->setMember("timeRemainingPromotion", PriceManager::GetInstance().GetPromotionSecondsLeft(upgrade.m_id));
    answer->setMember("priceInCashFromCoins", CashPriceWithSurcharge(price.price));
    answer->setMember("realPriceType", static_cast<int>(price.priceType));
    answer->setMember("relatedCarId", carId);
    answer->setMember("formatedTimeToUpgrade", FormatTimeSeconds(jobSeconds).c_str());
}

/// A tier of 0 or less is that of the current car.
void GetNeededTimeToUpgrade(const FunctionCall& fn)
{
    int tier = IntArg(fn, 3);
    if (tier <= 0)
        tier = CarManager::GetInstance().GetCar(GetCurrentProfile().GetCurrentCarId()).m_tier;
    *fn.result = GameDataManager::GetInstance().GetMechanicsManager().GetNeededTimeToUpgrade(
        IntArrayArg(fn, 0), IntArg(fn, 1), IntArg(fn, 2), tier);
}

/// In cash.
void GetSkipMaintainTimeCashPrice(const FunctionCall& fn)
{
    *fn.result = GameDataManager::GetInstance().ComputePriceCurve(IntArg(fn, 0));
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGGetUpgrade", GetUpgrade},
    {"CBGGetNeededTimeToUpgrade", GetNeededTimeToUpgrade},
    {"CBGGetSkipMaintainTimeCashPrice", GetSkipMaintainTimeCashPrice},
};

}  // namespace

void RegisterMenuUpgradeOfferCallbacks()
{
    Register(kCallbacks);
}
