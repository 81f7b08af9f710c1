// The upgrade that the movies may suggest for the current car, and the boost that they may sell on the spot.

#include "App/Game.h"
#include "App/Text/StringManager.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/HidenItemsManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Online/CTrackingManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"
#include "swfplayer/core/object/ASObject.h"

#include <json/value.h>

#include <algorithm>
#include <cstdlib>

namespace
{

using namespace menu_callbacks;

constexpr int kNoUpgradeTier = 1;

/// The game's random sequence, seeded once at start-up, so that a run with a set seed repeats.
int Draw()
{
    return std::rand();
}

void ShouldSuggestBoost(const FunctionCall& fn)
{
    *fn.result = false;
}

void ShouldSuggestUpgrade(const FunctionCall& fn)
{
    const int chance = HidenItemsManager::GetInstance().GetItemPrice(HidenItem::UpgradeSuggestionChance);
    const bool drawn = Draw() % 100 < chance;
    PlayerProfile& profile = GetCurrentProfile();
    if (!drawn || profile.GetCurrentCarId() == -1 || (g_game && g_game->m_dailyRace))
    {
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
            TrackInstantUpgradeNotOffered(*tracking);
        *fn.result = false;
        return;
    }
    const int raceCarId = g_game ? g_game->GetCarSettings(0).carId : profile.GetCurrentCarId();
    const CTemplateRaceCar& car = CarManager::GetInstance().GetCar(raceCarId);
    const bool upgradable = profile.CanUpgradeCar(profile.GetCurrentCarId()) || !car.m_altModelName.empty();
    *fn.result = upgradable && car.m_tier != kNoUpgradeTier;
}

/// A random category of the current car that can still be raised, at its next stage. A car with none leaves the
/// answer undefined.
void SuggestBoostOrUpgradeData(const FunctionCall& fn)
{
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCurrentCarData();
    const int category = record ? PickRaisableCategory(record->Upg, &Draw) : -1;
    if (category < 0)
        return;

    const int stage = static_cast<int>(record->Upg[static_cast<size_t>(category)]) + 1;
    const CTemplateUpgrade& upgrade =
        GameDataManager::GetInstance().GetUpgrade(static_cast<UpgradeType>(category), stage);
    swfplayer::ASObject* answer = Answer(fn);
    answer->setMember("upgrName", GetTextOrEmpty(kUpgradeCategoryNameTexts[category]).c_str());
    answer->setMember("stage", stage);
    answer->setMember("upgrType", category);
    answer->setMember("promoDescription", FindTextOrEmpty(upgrade.m_value13).c_str());
    answer->setMember("upgrDescription", FindTextOrEmpty(upgrade.m_nameTextId).c_str());
}

/// arg 0: the crew item. The price is the price list's for the boost that the hire brings, whatever the movie
/// shows; arg 1 and 2, the movie's price and its currency, are not trusted. An item that brings no boost leaves the
/// answer undefined.
void BuySuggestedBoost(const FunctionCall& fn)
{
    const int crewItemId = IntArg(fn, 0);
    CrewManager& crew = GameDataManager::GetInstance().GetCrewManager();
    const CTemplateBoost* boost = crew.GetCrewItem(crewItemId) ? crew.GetNextBoost(crewItemId) : nullptr;
    if (!boost)
        return;
    PlayerProfile& profile = GetCurrentProfile();
    const PriceManager& prices = PriceManager::GetInstance();
    const ePriceType type = prices.GetPriceType(boost->m_id);
    const bool inCoins = type == ePriceType::Coins;
    int64_t price = prices.GetPrice(boost->m_id, type);
    if (inCoins && price >= 0)
        price += int64_t{boost->m_priceFactor} * (int64_t{profile.career.Lvl} - 1);
    const auto amount = static_cast<uint32_t>(std::clamp<int64_t>(price, -1, INT32_MAX));

    if (!profile.CanAffordAmount(amount, inCoins))
    {
        AnswerPurchase(fn, Shortfall(inCoins));
        return;
    }
    profile.TrySpendAmountSilently(amount, inCoins);
    crew.HireCrewMember(crewItemId, CrewManager::kBought, "");
    PushPurchaseEvent(prices.GetNameForId(boost->m_id));
    AnswerPurchase(fn, PurchaseResult::Bought);
}

void ClearBoosts(const FunctionCall&) {}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGClearBoosts", ClearBoosts},
    {"CBGBuySuggestedBoost", BuySuggestedBoost},
    {"CBGShouldSuggestUpgrade", ShouldSuggestUpgrade},
    {"CBGShouldSuggestBoost", ShouldSuggestBoost},
    {"CBSuggestBoostOrUpgradeData", SuggestBoostOrUpgradeData},
};

}  // namespace

void RegisterMenuSuggestionCallbacks()
{
    Register(kCallbacks);
}
