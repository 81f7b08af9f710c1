// The car list of the dealer and the garage, and the player's choice of the current car and of the car for the next
// race.

#include "App/Game.h"
#include "Data/CarManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/MenuCallbacks.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/CarSettings.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/object/ASObject.h"

namespace
{

using namespace menu_callbacks;

constexpr int kEmptySlot = -1;
constexpr int kEmptySlotEntry = 1;

/// Each key from 0 to the number of cars names at most one car; a car without one is not listed.
std::vector<int> CarsInKeyOrder(bool ownedOnly)
{
    const CarManager& cars = CarManager::GetInstance();
    std::vector<int> ids;
    for (int key = 0; key <= cars.GetCarCount(); ++key)
    {
        const CTemplateRaceCar* car = cars.FindCarByKey(key);
        const PlayerProfile::CarsData* record = car ? GetCurrentProfile().GetCarData(car->m_id) : nullptr;
        if (car && (!ownedOnly || (record && record->St)))
            ids.push_back(car->m_id);
    }
    return ids;
}

/// {"arrCars": entries}: the garage slots in mode 2, an empty one as {"nType": 1}; otherwise the cars that pass the
/// car grid filter, only the owned ones in mode 1.
void GetCarListData(const FunctionCall& fn)
{
    swfplayer::Player* player = fn.getPlayer();
    if (!player)
        return;
    swfplayer::ASArray* entries = NewArray(fn);
    Answer(fn)->setMember("arrCars", entries);
    const CarManager& cars = CarManager::GetInstance();
    const PlayerProfile& profile = GetCurrentProfile();
    const int mode = MenuCarSelect::m_carListMode;
    if (mode == MenuCarSelect::GarageSlots)
    {
        for (int slot = 0; slot < profile.GetGarageSlotCount(); ++slot)
        {
            const int carId = profile.GetGarageSlot(slot);
            if (carId != kEmptySlot && cars.HasCar(carId))
                entries->push(MenuCarSelect::BuildCarListEntry(*player, cars.GetCar(carId)));
            else if (carId == kEmptySlot)
            {
                swfplayer::ASObject* empty = NewObject(fn);
                empty->setMember("nType", kEmptySlotEntry);
                entries->push(empty);
            }
        }
        return;
    }
    const bool ownedOnly = mode == MenuCarSelect::OwnedCars;
    for (const int carId : CarsInKeyOrder(ownedOnly))
        if (const CTemplateRaceCar& car = cars.GetCar(carId);
            MenuCarSelect::m_carGridFilter.IsCarAllowed(car, ownedOnly))
            entries->push(MenuCarSelect::BuildCarListEntry(*player, car));
}

void SelectCar(const FunctionCall& fn)
{
    const int carId = IntArg(fn, 0);
    PlayerProfile& profile = GetCurrentProfile();
    if (carId == -1 || carId == profile.GetCurrentCarId() || !CarManager::GetInstance().HasCar(carId))
        return;
    profile.SetCurrentCar(carId);
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    RefreshCurrencyBar();
}

void SelectCarForRace(const FunctionCall& fn)
{
    const int carId = IntArg(fn, 0);
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCarData(carId);
    if (carId == -1 || !record || !g_game)
        return;
    CarSettings settings;
    record->ToCarSettings(settings);
    g_game->SetCarSettings(0, settings);
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGGetCarListData", GetCarListData},
    {"CBGSelectCar", SelectCar},
    {"CBGSelectCarForRace", SelectCarForRace},
};

}  // namespace

void RegisterMenuCarListCallbacks()
{
    Register(kCallbacks);
}
