// The player's money, cars and their upgrade stages, as the garage, dealer, main-menu and profile movies ask.

#include "App/Game.h"
#include "Data/CarFilter.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/PlayerProfile/MenuPlayerProfile.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/object/ASObject.h"

#include <array>

namespace
{

using namespace menu_callbacks;

/// A car the profile has no record of reads as a new record: not owned and not upgraded.
const PlayerProfile::CarsData& CarRecord(int carId)
{
    // This one default record stands in for every unknown car, and being static it keeps the
    // returned reference valid after the call. It is const because a change to it would show up
    // for all unknown cars at once.
    static const PlayerProfile::CarsData unknown;
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCarData(carId);
    return record ? *record : unknown;
}

void GetCurrentCarId(const FunctionCall& fn)
{
    *fn.result = GetCurrentProfile().GetCurrentCarId();
}

// Reads the settings in slot 0 of the game, the slot that the choice of a car for the race writes;
// -1 when there is no game.
void GetSelectedForRaceCarId(const FunctionCall& fn)
{
    *fn.result = g_game ? g_game->GetCarSettings(0).carId : -1;
}

void IsCarOwned(const FunctionCall& fn)
{
    *fn.result = CarRecord(IntArg(fn, 0)).St;
}

void IsCarUnlocked(const FunctionCall& fn)
{
    // Set to 0 first, so the value is defined even if the lookup does not write it.
    int remaining = 0;
    const bool unlocked = GameDataManager::GetInstance().IsCarUnlocked(IntArg(fn, 0), &remaining);
    swfplayer::ASObject* answer = Answer(fn);
    answer->setMember("isUnlocked", unlocked);
    answer->setMember("remainingStars", unlocked ? 0 : remaining);
}

/// {"upgrArr": [engine, brakes, suspension, gearbox]}
template <auto Stages>
void GetUpgradeLevels(const FunctionCall& fn)
{
    // Stages is a pointer to a member of CarsData, so one body serves both the Unl and the Upg
    // table entries. An unknown car gives the stages of the default record, not an empty array.
    const auto& stages = CarRecord(IntArg(fn, 0)).*Stages;
    swfplayer::ASArray* array = NewArray(fn);
    Answer(fn)->setMember("upgrArr", array);
    for (size_t category = 0; category < stages.size(); ++category)
        array->setAt(static_cast<int>(category), stages[category]);
}

void GetPlayerMoney(const FunctionCall& fn)
{
    const PlayerProfile& profile = GetCurrentProfile();
    swfplayer::ASObject* answer = Answer(fn);
    // ActionScript numbers are doubles, so the conversion keeps whole amounts exact up to 2^53,
    // well past the range of an int.
    answer->setMember("coins", static_cast<double>(profile.career.Coins));
    answer->setMember("cash", static_cast<double>(profile.career.Cash));
}

/// A filter that is not an object counts nothing.
bool ReadFilter(const FunctionCall& fn, CarFilter& filter)
{
    swfplayer::ASObject* object = ObjectArg(fn, 0);
    // The filter keeps its default state when the argument is no object. Callers must test the
    // result before they use it, or they would count with that default.
    if (object)
        filter.ReadFromMenuObject(*object);
    return object != nullptr;
}

void GetNumCarsPassingFilter(const FunctionCall& fn)
{
    CarFilter filter;
    // Each car that the filter allows adds 1, as true converts to 1 and false to 0. The count
    // stays 0 when no filter could be read.
    int count = 0;
    if (ReadFilter(fn, filter))
        for (const CTemplateRaceCar& car : CarManager::GetInstance().GetCars())
            count += filter.IsCarAllowed(car, true);
    *fn.result = count;
}

void GetNumPlayerCarsPassingFilter(const FunctionCall& fn)
{
    CarFilter filter;
    *fn.result = ReadFilter(fn, filter) ? GameDataManager::GetInstance().CountOwnedCarsMatching(filter) : 0;
}

void SaveProfileNow(const FunctionCall&)
{
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
}

void GetMenuPlayerProfileMode(const FunctionCall& fn)
{
    *fn.result = MenuPlayerProfile::View().mode;
}

void SetMenuPlayerProfileMode(const FunctionCall& fn)
{
    PlayerProfileView& view = MenuPlayerProfile::View();
    const int mode = IntArg(fn, 0);
    // For the player's own profile the earlier credential is left as it is. For any other mode it
    // is replaced, and a missing second argument clears it, so the view does not keep the
    // credential of the profile shown before.
    if (mode != PlayerProfileView::OwnProfile)
        view.credential = fn.nargs >= 2 ? TextArg(fn, 1) : std::string();
    view.mode = mode;
}

// The strings are the names under which the movies call these functions, so their spelling is part
// of the interface. A function here can be renamed freely, a string only together with the movies.
constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGGetMenuPlayerProfileMode", GetMenuPlayerProfileMode},
    {"CBGSetMenuPlayerProfileMode", SetMenuPlayerProfileMode},
    {"CBGGetNumCarsPassignFilter", GetNumCarsPassingFilter},
    {"CBGGetNumPlayerCarsPassignFilter", GetNumPlayerCarsPassingFilter},
    {"CBGSaveProfile", SaveProfileNow},
    {"CBGGetCurrentCarId", GetCurrentCarId},
    {"CBGetSelectedForRaceCarId", GetSelectedForRaceCarId},
    {"CBGGetPlayerMoney", GetPlayerMoney},
    {"CBGIsCarOwned", IsCarOwned},
    {"CBGIsCarUnlocked", IsCarUnlocked},
    {"CBGGetCarMaxUpgradesLevels", GetUpgradeLevels<&PlayerProfile::CarsData::Unl>},
    {"CBGGetCarCurrentUpgradesLevels", GetUpgradeLevels<&PlayerProfile::CarsData::Upg>},
};

}  // namespace

void RegisterMenuCarQueryCallbacks()
{
    Register(kCallbacks);
}
