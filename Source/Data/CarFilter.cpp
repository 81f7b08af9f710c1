/*
 * Tests a car against the fields of a filter; one failed test refuses it. IsCarAllowed joins the
 * tests for selection, tier, brand, drivetrain, year and power. When upgrades count, tier and
 * power also look at the current profile, so the answer for a car can change as the player
 * upgrades it.
 */
#include "Data/CarFilter.h"

#include "Data/GameDataManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"

namespace
{

// Only the maximum needs a test for kAny: as a minimum, -1 already admits any value from -1 up. A
// maximum of 0 is a real limit.
bool IsWithin(int value, int minimum, int maximum)
{
    return value >= minimum && (maximum == CarFilter::kAny || value <= maximum);
}

bool MatchesOrAny(int required, int value)
{
    return required == 0 || required == value;
}

// Null both when upgrades do not count and when the profile has no record of the car, so callers
// need one test.
const PlayerProfile::CarsData* FindUpgrades(const CTemplateRaceCar& car, bool withUpgrades)
{
    return withUpgrades ? GetCurrentProfile().GetCarData(car.m_id) : nullptr;
}

bool IsSelected(const CarFilter& filter, const CTemplateRaceCar& car)
{
    if (filter.specificBracketID == CarFilter::kAny)
        return filter.specificCarID == CarFilter::kAny || filter.specificCarID == car.m_id;

    // An unknown bracket selects no car. One that lists no cars takes those of its own tier, and a
    // race mod does not help there.
    const CTemplateRaceBracket* bracket = GameDataManager::GetInstance().FindBracket(filter.specificBracketID);
    if (!bracket)
        return false;
    return bracket->m_carIds.empty() ? car.m_tier == bracket->m_tier : bracket->ListsCar(car.m_id);
}

/// A race mod also admits the car to the tier above its own.
bool IsOfTier(int tier, const CTemplateRaceCar& car, bool withUpgrades)
{
    if (MatchesOrAny(tier, car.m_tier))
        return true;
    const auto* upgrades = FindUpgrades(car, withUpgrades);
    // A filter for tier 3 thus admits such a car of tier 2, but not one of tier 1.
    return upgrades && upgrades->Eq && tier == car.m_tier + 1;
}

}  // namespace

bool CarFilter::IsCarAllowed(const CTemplateRaceCar& car, bool withUpgrades) const
{
    return IsSelected(*this, car) && IsOfTier(requiredTier, car, withUpgrades) &&
           MatchesOrAny(brandID, car.m_brandId) &&
           MatchesOrAny(requiredDrivetrain, static_cast<int>(car.m_drivetrain)) &&
           IsWithin(car.m_year, minYear, maxYear) && IsPowerInRange(car, withUpgrades);
}

bool CarFilter::IsPowerInRange(const CTemplateRaceCar& car, bool withUpgrades) const
{
    const auto* upgrades = FindUpgrades(car, withUpgrades);
    const int stage = upgrades ? static_cast<int>(upgrades->Upg[static_cast<size_t>(UpgradeType::Engine)]) : 0;
    int power = car.m_hp;
    if (stage != 0)
    {
        const CTemplateUpgrade& engine = GameDataManager::GetInstance().GetUpgrade(UpgradeType::Engine, stage);
        const float share = static_cast<float>(engine.m_powerPercent) / 100.0f;
        // The stage's percentage is the share of the way from m_hp to m_maxHp: with 200, 300 and
        // 25 percent the power is 225. Fractions are dropped.
        power = static_cast<int>(static_cast<float>(car.m_hp) + share * static_cast<float>(car.m_maxHp - car.m_hp));
    }
    return IsWithin(power, minHP, maxHP);
}
