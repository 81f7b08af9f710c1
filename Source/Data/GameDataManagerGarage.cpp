// Levels, tiers, upgrades and the prices of cars.

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/HidenItemsManager.h"
#include "Data/KeyedList.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"

namespace
{

constexpr int kSecondsPerMinute = 60;
// Below this tier a car's power is its plain base value, see GetCarPowerWithRacemod.
constexpr int kFirstRatedTier = 2;
constexpr int kRaceModPower = 10;

// Filled with -1 where the shared empty record would have 0, so an unknown tier can be told from
// one whose values are 0.
CTemplateTier MakeUnknownTier()
{
    CTemplateTier tier;
    tier.m_id = tier.m_value1 = tier.m_repairValue = -1;
    tier.m_upgradePriceFactor = tier.m_upgradeTimeFactor = tier.m_priceFactor2 = tier.m_statsFactor = -1.0f;
    return tier;
}

// The member to compare is a parameter, so one search serves parts, found by stage, and race mods,
// found by tier. The first match wins, and no match gives the empty record.
const CTemplateUpgrade& FindUpgrade(const std::vector<CTemplateUpgrade>& upgrades, UpgradeType type,
                                    int CComponentUpgradeComponent::*member, int value)
{
    const auto found = std::ranges::find_if(upgrades, [&](const CTemplateUpgrade& upgrade) {
        return upgrade.m_upgradeType == type && upgrade.*member == value;
    });
    return OrEmpty(found == upgrades.end() ? nullptr : &*found);
}

}  // namespace

const CTemplateExperience& GameDataManager::GetLevel(int level) const
{
    // Level 1 is at index 0. Level 0 or less becomes index -1 and gives the empty record, while a
    // level above the maximum gives the last level's record.
    return OrEmpty(ElementAt(m_levels, std::clamp(level, 0, GetMaxLevel()) - 1));
}

int GameDataManager::GetLevelXP(int level) const
{
    return GetLevel(level).m_xp;
}

int GameDataManager::GetLevelReward(int level) const
{
    return GetLevel(level).m_reward;
}

// Walks down from the top to the first level whose XP is not above the player's, which needs
// thresholds that rise with the level. Returns 0 when even level 1 is out of reach.
int GameDataManager::GetLevelForXP(int xp) const
{
    int level = GetMaxLevel();
    while (level > 0 && GetLevelXP(level) > xp)
        --level;
    return level;
}

// With thresholds of 100 and 300, 150 XP gives 50 * 100 / 200 = 25. At the top level GetLevel
// clamps level + 1 back to the same record, so low equals high; this reads as 100 and avoids
// dividing by zero. The 64-bit values keep the product from overflowing.
int GameDataManager::GetLevelProgressPercent(int xp) const
{
    const int level = GetLevelForXP(xp);
    const int64_t low = GetLevelXP(level);
    const int64_t high = GetLevelXP(level + 1);
    return low == high ? 100 : static_cast<int>((xp - low) * 100 / (high - low));
}

int GameDataManager::GetLevelTimeSeconds(int level) const
{
    if (level <= 0)
        return 0;
    // Looks the level up by its own m_level field, not by its place as GetLevel does. A level
    // without a record takes the time of the highest one.
    const CTemplateExperience* record = FindBy(m_levels, &CTemplateExperience::m_level, level);
    return kSecondsPerMinute * (record ? *record : GetLevel(GetMaxLevel())).m_minutes;
}

const CTemplateTier& GameDataManager::GetTier(int tier) const
{
    static const CTemplateTier unknown = MakeUnknownTier();
    const CTemplateTier* found = FindBy(m_tiers, &CTemplateTier::m_id, tier);
    return found ? *found : unknown;
}

const CTemplateUpgrade& GameDataManager::GetUpgrade(UpgradeType type, int stage) const
{
    return FindUpgrade(m_upgrades, type, &CTemplateUpgrade::m_stage, stage);
}

// An unknown id gives the first upgrade in the list, which is a real record; the empty one comes
// back only when there are no upgrades.
const CTemplateUpgrade& GameDataManager::GetUpgradeById(int id) const
{
    return OrEmpty(ElementOrFirst(m_upgrades, IndexBy(m_upgrades, &CTemplateUpgrade::m_id, id)));
}

// Race mods are told apart by tier and not by stage, so the car's tier picks the one that fits.
const CTemplateUpgrade& GameDataManager::GetRacemodUpgrade(int carId) const
{
    return FindUpgrade(m_upgrades, UpgradeType::RaceMod, &CTemplateUpgrade::m_tier,
                       CarManager::GetInstance().GetCar(carId).m_tier);
}

// The listed price type picks the calculation, and the car's tier supplies the factors for price
// and time. Only the cash branch sets priceType; coins and percent listings both leave it at its
// default.
UpgradePriceInfo GameDataManager::GetUpgradePriceInfo(UpgradeType type, int stage, int carId) const
{
    const PriceManager& prices = PriceManager::GetInstance();
    const CTemplateUpgrade& upgrade = GetUpgrade(type, stage);
    const CTemplateTier& tier = GetTier(CarManager::GetInstance().GetCar(carId).m_tier);

    UpgradePriceInfo info;
    const ePriceType listedType = prices.GetUpgradePriceType(upgrade.m_id);
    if (listedType == ePriceType::Coins || listedType == ePriceType::Percent)
    {
        prices.ComputeUpgradePrice(info.price, info.discountPercent, carId, upgrade.m_id, tier.m_upgradePriceFactor);
    }
    else if (listedType == ePriceType::Cash)
    {
        // Cash also buys off a share of the mechanics' time.
        const auto jobSeconds = static_cast<int64_t>(static_cast<float>(upgrade.m_baseTime) * tier.m_upgradeTimeFactor);
        // The share of the job's time that is paid for. A base time of 600 with a tier factor of
        // 1.5 is 900 seconds, and 40 percent of that passes 360 on. The product is taken in 64
        // bits so that long jobs do not overflow.
        const int percent = HidenItemsManager::GetInstance().GetItemPrice(HidenItem::UpgradeJobTime);
        info.priceType = ePriceType::Cash;
        prices.ComputeUpgradeCashPrice(info.price, info.discountPercent, carId, upgrade.m_id, tier.m_upgradePriceFactor,
                                       static_cast<int>(jobSeconds * percent / 100));
    }

    // The price of a free upgrade does not tell what it was.
    info.basePrice = info.discountPercent == 100 ? info.price : info.price / (100 - info.discountPercent) * 100;
    return info;
}

CarPriceInfo GameDataManager::GetCarPriceInfo(int carId) const
{
    const PriceManager& prices = PriceManager::GetInstance();
    const ePriceType type = prices.GetPriceType(carId);
    // The type is read once, so price, base price and discount all speak of the same currency.
    // Designated initializers must keep the order in which CarPriceInfo declares its members.
    return {
        .price = prices.GetPrice(carId, type),
        .basePrice = prices.GetBasePrice(carId, type),
        .priceType = type,
        .discountPercent = prices.GetDiscountPercent(carId, type),
        .promotionSecondsLeft = prices.GetPromotionSecondsLeft(carId),
        .promotionText = prices.GetPromotionDescription(),
    };
}

int GameDataManager::GetCarTrackingId(int carId) const
{
    return CarManager::GetInstance().GetCar(carId).m_itemId;
}

// From kFirstRatedTier on, the power is built from the tier's base, the sum of the upgrade stages
// and the race mod: a sum of 7 with Eq set adds 17. A car without a profile record is worked out
// from an empty one.
int GameDataManager::GetCarPowerWithRacemod(int carId) const
{
    const CTemplateRaceCar& car = CarManager::GetInstance().GetCar(carId);
    if (car.m_tier < kFirstRatedTier)
        return car.m_basePower;
    const PlayerProfile::CarsData& record = OrEmpty(GetCurrentProfile().GetCarData(carId));
    return TierBasePower(car.m_tier) + record.SumUpgradeStages() + (record.Eq ? kRaceModPower : 0);
}

int GameDataManager::CountOwnedCarsMatching(const CarFilter& filter) const
{
    int count = 0;
    // The condition adds 0 or 1. A car without a profile record reads as an empty one and is not
    // counted, and the filter is asked only when St is set.
    for (const CTemplateRaceCar& car : CarManager::GetInstance().GetCars())
        count += OrEmpty(GetCurrentProfile().GetCarData(car.m_id)).St && filter.IsCarAllowed(car, true);
    return count;
}

int GameDataManager::ComputePriceCurve(int amount) const
{
    return PriceManager::GetInstance().ConvertWithSecondCurve(amount);
}
