/*
 * Keeps the player's car records and current-car choice, and answers questions drawn from them.
 * Records live in a map keyed by car id; the current car is an id in `career`, with its
 * `CarManager` index cached beside it. Selecting a car updates both, remembers the car for its
 * tier and hands its installed upgrades to the game. Syncing with the game data adds and erases
 * records, so a pointer from `GetCarData` must not be kept across a sync that may drop its car.
 */
#include "Profile/PlayerProfile.h"

#include "App/Core/SharedKeys.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/ProfileHooks.h"
#include "Race/CarSettings.h"

#include <algorithm>

namespace
{

bool IsTier(int32_t tier)
{
    return tier >= 0 && tier < kTierCount;
}

void ReportCarSelected(int32_t carId)
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters;
        parameters[SharedKeys::Tracking::kItemAction] = TrackingActionSelect;
        parameters[SharedKeys::Tracking::kItemCateg] = TrackingCategoryCar;
        parameters[SharedKeys::Tracking::kItemName] = GameDataManager::GetInstance().GetCarTrackingId(carId);
        tracking->addEvent(TrackingItemAction, parameters);
    }
}

}  // namespace

// Passes on the installed stages in `Upg`, not the bought ones in `Unl`. The racemod counts only
// when it is both bought and fitted.
void PlayerProfile::CarsData::ToCarSettings(CarSettings& settings) const
{
    settings.carId = static_cast<int32_t>(i);
    std::ranges::copy(Upg, settings.upgrades.begin());
    settings.racemod = IsRacemodEnabled();
}

void PlayerProfile::CarsData::SetUpgradeStage(int32_t category, uint32_t stage)
{
    if (category >= 0 && category < kUpgradePartCount)
        Upg[category] = stage;
}

PlayerProfile::CarsData* PlayerProfile::GetCarData(int32_t carId)
{
    const auto found = cars.find(carId);
    return found == cars.end() ? nullptr : &found->second;
}

const PlayerProfile::CarsData* PlayerProfile::GetCarData(int32_t carId) const
{
    const auto found = cars.find(carId);
    return found == cars.end() ? nullptr : &found->second;
}

int32_t PlayerProfile::GetCurrentCarIndex()
{
    if (career.Car < 0)
        return -1;
    // A negative index means not looked up yet, so the search runs once and later calls reuse the
    // result.
    if (career.CarIdx < 0)
        career.CarIdx = CarManager::GetInstance().GetCarIndex(career.Car);
    return career.CarIdx;
}

void PlayerProfile::SetCurrentCar(int32_t carId)
{
    // Leaving early keeps a repeated choice from being reported again, and -1 from clearing the
    // selection.
    if (carId == career.Car || carId == -1)
        return;
    ReportCarSelected(carId);

    const CarManager& carManager = CarManager::GetInstance();
    career.Car = carId;
    career.CarIdx = carManager.GetCarIndex(carId);
    if (const int32_t tier = carManager.GetCarAt(career.CarIdx).m_tier; career.CarIdx >= 0 && IsTier(tier))
        career.TierCars[tier] = carId;

    // The id is set first, so a car without a record still reaches the game, with the other
    // settings at their defaults.
    CarSettings carSettings{.carId = carId};
    if (const CarsData* car = GetCarData(carId))
        car->ToCarSettings(carSettings);
    ProfileGameHooks::Get().SetPlayerCarSettings(carSettings);
}

bool PlayerProfile::CanUpgradeCar(int32_t carId) const
{
    const CarsData* car = GetCarData(carId == -1 ? career.Car : carId);
    // One part below the last stage is enough, and it is the installed stage that counts.
    return car && std::ranges::any_of(car->Upg,
                                      [](uint32_t stage) { return static_cast<int32_t>(stage) < kLastUpgradeStage; });
}

int32_t PlayerProfile::GetOwnedCarCount() const
{
    return static_cast<int32_t>(std::ranges::count_if(cars, [](const auto& entry) { return entry.second.St; }));
}

int32_t PlayerProfile::GetOwnedCarInBracket(int32_t bracketId) const
{
    const CTemplateRaceBracket& bracket = GameDataManager::GetInstance().GetBracket(bracketId);
    // A bracket without a car list is open by tier, so the car last made current in that tier
    // answers, or -1 if there was none.
    if (bracket.m_carIds.empty())
        return IsTier(bracket.m_tier) ? career.TierCars[bracket.m_tier] : -1;

    // The bracket's own order decides: if it lists 7, 4 and 9 and the player owns 4 and 9, the
    // result is 4.
    for (const CContainerCarIDFilters& admitted : bracket.m_carIds)
    {
        if (const CarsData* car = GetCarData(admitted.m_carId); car && car->St)
            return admitted.m_carId;
    }
    return -1;
}

int32_t PlayerProfile::GetMostDrivenCarId() const
{
    const auto most = std::ranges::max_element(cars, {}, [](const auto& entry) { return entry.second.Ds; });
    // On a tie the lowest id wins, because the map is ordered by id and the first maximum is kept.
    // When no car has covered any distance, the current car stands in.
    return most != cars.end() && most->second.Ds > 0 ? static_cast<int32_t>(most->second.i) : career.Car;
}

bool PlayerProfile::IsCurrentCarDamaged() const
{
    const CarsData* car = GetCarData(career.Car);
    return car && std::ranges::any_of(car->Dmg, [](float damage) { return damage > 0.0f; });
}

void PlayerProfile::RepairCurrentCar()
{
    if (CarsData* car = GetCurrentCarData())
        car->Dmg.fill(0.0f);
}

int32_t PlayerProfile::GetGarageSlot(int32_t index) const
{
    return index >= 0 && index < GetGarageSlotCount() ? career.GarageSlots[index] : -1;
}

int32_t PlayerProfile::GetCurrentCarGarageIndex() const
{
    // A result of 0 can mean the first slot as well as a car that is absent.
    const auto found = std::ranges::find(career.GarageSlots, career.Car);
    return found == career.GarageSlots.end() ? 0 : static_cast<int32_t>(found - career.GarageSlots.begin());
}

void PlayerProfile::SyncWithGameData()
{
    // Game data that is missing knows no car and no event, which is no reason to drop the player's.
    if (CarManager::GetInstance().GetCarCount() > 0)
        SyncCarsWithGameData();
    if (GameDataManager& gameData = GameDataManager::GetInstance(); !gameData.GetRaceEvents().empty())
        gameData.SyncProfileEvents();
}

void PlayerProfile::SyncCarsWithGameData()
{
    const CarManager& carManager = CarManager::GetInstance();
    // `try_emplace` leaves existing records untouched, so progress survives and only missing cars
    // get a blank, unowned record.
    for (const CTemplateRaceCar& car : carManager.GetCars())
        cars.try_emplace(car.m_id, CarsData{.i = static_cast<uint32_t>(car.m_id)});
    std::erase_if(cars, [&](const auto& entry) { return !carManager.HasCar(entry.first); });
}
