// The car that the menu scene shows behind the dealer, the garage and the lottery, its headlights, and the two car
// filters of the car lists.

#include "App/Game.h"
#include "Data/CarFilter.h"
#include "Data/CarManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/MenuCallbacks.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RacerBase.h"
#include "Render/Car/RaceCar.h"
#include "Scenes/MenuScene.h"
#include "swfplayer/core/object/ASObject.h"

#include <memory>

namespace
{

using namespace menu_callbacks;

/// The environment map of the showroom's view.
constexpr int kShowroomEnvironment = 1;
/// A car whose headlights stay on.
constexpr int kAlwaysLitCar = 9015;

/// The scene of the menus; null while a race's or none is current.
MenuScene* CurrentMenuScene()
{
    return g_game ? dynamic_cast<MenuScene*>(g_game->GetCurrentScene()) : nullptr;
}

/// In the dealer, the player's current car, held aside while another was shown, comes back as the shown car.
/// True when it did, which ends the call.
bool BringBackCurrentCar(MenuScene& scene)
{
    const std::shared_ptr<RaceCar> second = scene.GetSecondShowroomCarHandle();
    if (CurrentStateName() != "GS_CarDealer" || !second)
        return false;
    const int currentCar = GetCurrentProfile().GetCurrentCarId();
    const RaceCar* shown = scene.GetShowroomCar();
    if ((shown && shown->GetCarId() == currentCar) || second->GetCarId() != currentCar)
        return false;
    if (const ombrel::scene::ISceneNode* place = scene.GetCarPlacementNode(false))
        second->PlaceAtNode(*place);
    second->SetRacerFlag(RacerFlag::Headlights, false);
    second->SetEnvironmentMap(kShowroomEnvironment);
    scene.SetShowroomCarHandle(second);
    return true;
}

/// arg 1 counts only in a call of exactly two arguments.
bool SecondFlag(const FunctionCall& fn)
{
    return fn.nargs == 2 && BoolArg(fn, 1);
}

/// An unknown car, or no menu scene, changes nothing.
void SetMenuSceneCar(const FunctionCall& fn)
{
    const int carId = IntArg(fn, 0);
    const int carIndex = CarManager::GetInstance().GetCarIndex(carId);
    MenuScene* scene = CurrentMenuScene();
    if (!scene || carIndex < 0 || BringBackCurrentCar(*scene))
        return;
    const RaceCar* shown = scene->GetShowroomCar();
    if (!shown || shown->GetCarId() != carId)
        scene->ShowDealerCar(carIndex, SecondFlag(fn));
}

void SetMenuSceneCarSynch(const FunctionCall& fn)
{
    const int carId = IntArg(fn, 0);
    const int carIndex = CarManager::GetInstance().GetCarIndex(carId);
    MenuScene* scene = CurrentMenuScene();
    if (!scene || carIndex < 0 || BringBackCurrentCar(*scene))
        return;
    // The lottery shows its prize as the second car.
    const RaceCar* shown = CurrentStateName() == "GS_Lottery" ? scene->GetSecondShowroomCar() : scene->GetShowroomCar();
    if (!shown || shown->GetCarId() != carId)
        scene->ShowDealerCarNow(carIndex, SecondFlag(fn));
}

/// One car keeps its headlights on whatever the movie asks.
void ToggleHeadlights(const FunctionCall& fn)
{
    MenuScene* scene = CurrentMenuScene();
    RaceCar* car = scene ? scene->GetShowroomCar() : nullptr;
    if (!car)
        return;
    const bool on = BoolArg(fn, 0);
    if (on || car->GetCarId() != kAlwaysLitCar)
        car->SetRacerFlag(RacerFlag::Headlights, on);
    car->UpdatePartsVisibility();
}

/// Anything but an object leaves the filter as it is.
template <CarFilter* Filter>
void SetFilter(const FunctionCall& fn)
{
    if (swfplayer::ASObject* object = ObjectArg(fn, 0))
        Filter->ReadFromMenuObject(*object);
}

template <CarFilter* Filter>
void GetFilter(const FunctionCall& fn)
{
    Filter->WriteToMenuObject(*Answer(fn));
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGSetMenuSceneCar", SetMenuSceneCar},
    {"CBGSetMenuSceneCarSynch", SetMenuSceneCarSynch},
    {"CBGSetCarDealerFilter", SetFilter<&MenuCarSelect::m_carDealerFilter>},
    {"CBGGetCarDealerFilter", GetFilter<&MenuCarSelect::m_carDealerFilter>},
    {"CBGSetCarGridFilter", SetFilter<&MenuCarSelect::m_carGridFilter>},
    {"CBGGetCarGridFilter", GetFilter<&MenuCarSelect::m_carGridFilter>},
    {"CBGToggleHeadlights", ToggleHeadlights},
};

}  // namespace

void RegisterMenuShowroomCallbacks()
{
    Register(kCallbacks);
}
