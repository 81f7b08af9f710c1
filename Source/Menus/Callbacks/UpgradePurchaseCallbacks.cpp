// Buying an upgrade of the current car, installed at once or as a job for hired mechanics, and the mechanics'
// assignments.

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/HidenItemsManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/Callbacks/MenuValues.h"
#include "Menus/Callbacks/UpgradePricing.h"
#include "Menus/MenuCallbacks.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"

#include <json/value.h>

#include <algorithm>

namespace
{

using namespace menu_callbacks;

constexpr int kCategoryInstantUpgrade = 119413;
constexpr int kCategoryMechanicUpgrade = 108666;
constexpr int kSpendActionUpgrade = 111548;

/// The template of a stage that the movie may offer for the current car, or null: the category must be one of the
/// four, the stage must exist, and the player must not have bought it already.
const CTemplateUpgrade* FindOfferedUpgrade(const PlayerProfile::CarsData& record, int category, int stage)
{
    if (category < 0 || category >= kUpgradePartCount || stage < 1)
        return nullptr;
    const CTemplateUpgrade& upgrade =
        GameDataManager::GetInstance().GetUpgrade(static_cast<UpgradeType>(category), stage);
    const bool exists = upgrade.m_stage == stage && static_cast<int>(upgrade.m_upgradeType) == category;
    return exists && static_cast<uint32_t>(stage) > record.Unl[static_cast<size_t>(category)] ? &upgrade : nullptr;
}

/// The movie's mechanic ids, each once, when every one names a hired mechanic who is free; otherwise none.
std::vector<int> FreeMechanics(std::vector<int> ids)
{
    const MechanicsManager& mechanics = GameDataManager::GetInstance().GetMechanicsManager();
    std::ranges::sort(ids);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());  // clang 14 cannot take the ranges form
    const bool allFree = std::ranges::all_of(ids, [&](int id) {
        const Mechanic* mechanic = mechanics.FindMechanic(id);
        return mechanic && mechanic->mIdle;
    });
    return allFree ? ids : std::vector<int>();
}

float CurrentCarJobFactor()
{
    const int carId = GetCurrentProfile().GetCurrentCarId();
    return GameDataManager::GetInstance().GetTierFloat2(CarManager::GetInstance().GetCar(carId).m_tier);
}

void ReportUpgradePurchase(const CTemplateUpgrade& upgrade, bool instant, int discount)
{
    PushPurchaseEvent(PriceManager::GetInstance().GetNameForId(upgrade.m_id));
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->postBuyUpgrade(upgrade.m_id);
    if (!CTrackingManager::FindInstance())
        return;
    Json::Value parameters(Json::objectValue);
    parameters["item_categ"] = instant ? kCategoryInstantUpgrade : kCategoryMechanicUpgrade;
    parameters["item_name"] = upgrade.m_value14;
    parameters["item_number"] = 1;
    parameters["spend_action"] = kSpendActionUpgrade;
    parameters["price_discount"] = std::max(discount, 0);
    AddCarAndLocation(parameters);
    SetPendingTrackingParams(parameters);
}

/// arg 0 category, arg 1 stage, arg 2 instant. Instant: arg 3 pays in cash. By mechanics: arg 3 the mechanic ids,
/// arg 4 the time modifier, arg 5 the out-of-currency flag. A stage that cannot be bought, or mechanics who cannot
/// take the job, leave the answer undefined and cost nothing.
void BuyUpgrade(const FunctionCall& fn)
{
    GetMenuValues().connectPopUpClosed = false;
    const int category = IntArg(fn, 0);
    const int stage = IntArg(fn, 1);
    const bool instant = BoolArg(fn, 2);
    const bool inCash = instant && BoolArg(fn, 3);
    const std::vector<int> mechanicIds = instant ? std::vector<int>() : FreeMechanics(IntArrayArg(fn, 3));
    const bool outOfCurrency = !instant && BoolArg(fn, 5);

    PlayerProfile& profile = GetCurrentProfile();
    PlayerProfile::CarsData* record = profile.GetCurrentCarData();
    const CTemplateUpgrade* upgrade = record ? FindOfferedUpgrade(*record, category, stage) : nullptr;
    if (!upgrade || (!instant && mechanicIds.empty()))
        return;

    GameDataManager& data = GameDataManager::GetInstance();
    const UpgradePriceInfo offer =
        data.GetUpgradePriceInfo(static_cast<UpgradeType>(category), stage, profile.GetCurrentCarId());
    const int price = inCash ? CashPriceWithSurcharge(offer.price) : offer.price;
    const ePriceType priceType = inCash ? ePriceType::Cash : offer.priceType;
    const bool inCoins = priceType == ePriceType::Coins;

    if (outOfCurrency)
        KeepPendingTrackingParams({"redirection", "oor_cash", "oor_currency", "car_name"});
    else
        KeepPendingTrackingParams({"redirection", "oor_cash", "car_name"});
    if (!profile.CanAffordAmount(static_cast<uint32_t>(price), inCoins))
    {
        AnswerPurchase(fn, Shortfall(inCoins));
        return;
    }

    if (instant)
    {
        profile.TrySpendAmountSilently(static_cast<uint32_t>(price), inCoins);
        record->SetUpgradeStage(category, static_cast<uint32_t>(stage));
    }
    else
    {
        const int percent = HidenItemsManager::GetInstance().GetItemPrice(HidenItem::UpgradeJobTime);
        const auto scaled = static_cast<int64_t>(static_cast<float>(upgrade->m_baseTime) * CurrentCarJobFactor());
        const int seconds = static_cast<int>(std::clamp<int64_t>(scaled * percent / 100, 0, INT32_MAX));
        data.GetMechanicsManager().StartUpgradeJob(mechanicIds, category, stage, seconds,
                                                   data.GetLevelTimeSeconds(IntArg(fn, 4)));
        profile.TrySpendAmountSilently(static_cast<uint32_t>(price), inCoins);
    }
    record->Unl[static_cast<size_t>(category)] = static_cast<uint32_t>(stage);
    AnswerPurchase(fn, PurchaseResult::Bought);

    PlayMenuSound("ev_sfx_menu_buy_upgrade");
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    RefreshCurrencyBar();
    ReportUpgradePurchase(*upgrade, instant, offer.basePrice - price);
}

/// Mechanics install a stage that the player has bought and that the car lacks; no other job is free.
void AssignMechanicsToUpgrade(const FunctionCall& fn)
{
    const std::vector<int> mechanicIds = FreeMechanics(IntArrayArg(fn, 0));
    const int category = IntArg(fn, 1);
    const int stage = IntArg(fn, 2);
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCurrentCarData();
    const bool bought = record && category >= 0 && category < kUpgradePartCount && stage >= 1 &&
                        static_cast<uint32_t>(stage) <= record->Unl[static_cast<size_t>(category)] &&
                        static_cast<uint32_t>(stage) > record->Upg[static_cast<size_t>(category)];
    if (!bought || mechanicIds.empty())
    {
        *fn.result = false;
        return;
    }
    GameDataManager& data = GameDataManager::GetInstance();
    const CTemplateUpgrade& upgrade = data.GetUpgrade(static_cast<UpgradeType>(category), stage);
    const auto seconds = static_cast<int>(static_cast<float>(upgrade.m_baseTime) * CurrentCarJobFactor());
    data.GetMechanicsManager().StartUpgradeJob(mechanicIds, category, stage, std::max(seconds, 0), 0);
    *fn.result = true;
}

/// Repairs take no mechanic's time, so none is ever assigned.
void AssignMechanicToRepair(const FunctionCall& fn)
{
    *fn.result = MechanicsManager::AssignMechanicToRepair(IntArg(fn, 0));
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGBuyUpgrade", BuyUpgrade},
    {"CBGAssignMechanicsToUpgrade", AssignMechanicsToUpgrade},
    {"CBGAssignMechanicToRepair", AssignMechanicToRepair},
};

}  // namespace

void RegisterMenuUpgradePurchaseCallbacks()
{
    Register(kCallbacks);
}
