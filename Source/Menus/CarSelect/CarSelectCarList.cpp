// The car list of the garage, the cars on sale at the dealer, and the dealer's showroom.

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Menus/CarSelect/CarSelectCallbacks.h"
#include "Menus/CarSelect/CarSelectShowroom.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MainMenu/MenuMain.h"
#include "Menus/MenuManager.h"
#include "Menus/Race/MenuTutorial.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"
#include "Render/Nodes/CarThumbnail.h"
#include "States/Menu/GS_CarDealer.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/object/ASObject.h"

#include <cmath>
#include <vector>

namespace
{

// Builds the car lists that the menu movie shows and passes its showroom commands on. The list
// mode and the two filters are static state of MenuCarSelect that outlives a call: one callback
// sets them and a later list request reads them, so they have to be set before the list is
// requested. GetCarListData picks the cars, BuildCarListEntry turns each into a script object, and
// FittedPower supplies the horsepower in the modes that show it. The showroom callbacks fetch the
// showroom anew on each call and cope with there being none.
constexpr int kEmptySlot = -1;
constexpr int kRacemodEngineStage = 5;

enum EntryType : int
{
    CarEntry = 0,
    EmptySlotEntry = 1,
};

// In these modes GetCarListData walks the garage slots, empty ones included, and applies neither
// the grid filter nor the first-car rule.
bool ListsGarageSlots(int mode)
{
    return mode == MenuCarSelect::GarageSlots || mode == MenuCarSelect::GarageSlotsPlain;
}

// The two modes whose entries show power with the fitted engine stage; the others,
// GarageSlotsPlain among them, show the template's m_hp.
bool ShowsFittedPower(int mode)
{
    return mode == MenuCarSelect::OwnedCars || mode == MenuCarSelect::GarageSlots;
}

/// Until the first car is bought, only the cars that a bracket is raced with alone are offered.
bool IsOfferedBeforeTheFirstCar(int carId)
{
    // Once the tutorial step is done, every car is offered and the brackets are not searched at
    // all.
    if (MenuTutorial::GetInstance().IsStepDone(TutorialStep::FirstCar))
        return true;
    for (const CTemplateRaceBracket* bracket : GameDataManager::GetInstance().CollectBrackets())
    {
        const std::vector<CContainerCarIDFilters>& cars = bracket->m_carIds;
        // The size test comes first because front() on an empty vector is undefined. A bracket
        // listing only car 12 offers car 12, while one listing 12 and 15 offers neither of them.
        if (cars.size() == 1 && cars.front().m_carId == carId)
            return true;
    }
    return false;
}

void SetNumber(const swfplayer::FunctionCall& call, int value)
{
    call.result->setNumber(static_cast<double>(value));
}

}  // namespace

// Moves from the car's m_hp towards its m_maxHp by the percentage of the fitted engine stage. A
// car without a profile record, or with engine stage 0, keeps m_hp.
int MenuCarSelect::FittedPower(const CTemplateRaceCar& car)
{
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCarData(car.m_id);
    if (!record)
        return car.m_hp;
    // An enabled racemod counts as engine stage 5, whatever stage the record holds.
    const int stage = record->IsRacemodEnabled()
                          ? kRacemodEngineStage
                          : static_cast<int>(record->Upg[static_cast<size_t>(UpgradeType::Engine)]);
    // Stage 0 means that no engine upgrade is fitted, so no upgrade template is looked up for it.
    if (stage == 0)
        return car.m_hp;
    const CTemplateUpgrade& engine = GameDataManager::GetInstance().GetUpgrade(UpgradeType::Engine, stage);
    const float share = static_cast<float>(engine.m_powerPercent) / 100.0f;
    // The percentage applies to the gap between the two powers, not to the whole: with m_hp 200,
    // m_maxHp 300 and 25 percent, the result is 200 + 0.25 * 100 = 225. The cast drops any
    // fraction.
    return static_cast<int>(static_cast<float>(car.m_hp) + share * static_cast<float>(car.m_maxHp - car.m_hp));
}

// Describes one car as a script object. The fields depend on the current list mode as well as on
// the car, so the same car can get another picture and another horsepower after SetCarListMode.
swfplayer::ASObject* MenuCarSelect::BuildCarListEntry(swfplayer::Player& player, const CTemplateRaceCar& car)
{
    const int mode = m_carListMode;
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCarData(car.m_id);
    std::string picture;
    const CarPictureKind kind = mode == AllCars ? CarPictureKind::Showroom : CarPictureKind::Garage;
    // A car without a record is pictured with paint 0.
    MakeCarThumbnailPath(picture, car.m_id, record ? record->Cr : 0, static_cast<int>(kind));
    // Only the first mechanic's job type goes into the entry, with -1 when nobody works on the
    // car.
    const std::vector<const Mechanic*> mechanics =
        GameDataManager::GetInstance().GetMechanicsManager().GetMechanicsOnCar(car.m_id);

    ScriptObject entry(player);
    entry.Set("nType", CarEntry)
        .Set("nCarID", car.m_id)
        .Set("nCarBrand", car.m_brandId)
        .Set("sCarBrand", FindTextOrEmpty(car.m_brandTextId))
        .Set("nCarModel", car.m_id)
        .Set("sCarModel", FindTextOrEmpty(car.m_modelTextId))
        .Set("nYear", car.m_year)
        .Set("nCarTier", car.m_tier)
        .Set("nCarDriveTrainType", static_cast<int>(car.m_drivetrain))
        .Set("sCarThumbnail", picture)
        .Set("mechanicJobType", mechanics.empty() ? -1 : mechanics.front()->mJobType)
        .Set("nCarPlayedRaces", record ? record->Rcs : 0)
        .Set("percentDiscount", GameDataManager::GetInstance().GetCarPriceInfo(car.m_id).discountPercent)
        .Set("nCarHP", ShowsFittedPower(mode) ? FittedPower(car) : car.m_hp);
    return entry.Get();
}

namespace carselect
{

// Answers with an object whose arrCars holds one entry per garage slot or per matching car,
// depending on the list mode. Without a loaded movie there is no player to create objects in, and
// the result is left alone.
void GetCarListData(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = MoviePlayer();
    if (!player)
        return;
    const CarManager& cars = CarManager::GetInstance();
    const PlayerProfile& profile = GetCurrentProfile();
    const int mode = MenuCarSelect::m_carListMode;
    auto* list = new swfplayer::ASArray(player);
    if (ListsGarageSlots(mode))
    {
        for (int slot = 0; slot < profile.GetGarageSlotCount(); ++slot)
        {
            const int carId = profile.GetGarageSlot(slot);
            // An empty slot still gets an entry, which has only its type, so that the array index
            // stays equal to the slot number.
            list->push(carId == kEmptySlot ? ScriptObject(*player).Set("nType", EmptySlotEntry).Get()
                                           : MenuCarSelect::BuildCarListEntry(*player, cars.GetCar(carId)));
        }
    }
    else
    {
        const bool ownedOnly = mode == MenuCarSelect::OwnedCars;
        for (const CTemplateRaceCar& car : cars.GetCars())
        {
            const PlayerProfile::CarsData* record = profile.GetCarData(car.m_id);
            // A record alone does not make a car owned; its St flag must be set too.
            const bool owned = record && record->St;
            // The first-car rule also applies to owned cars, so until that tutorial step is done
            // an owned car that no single-car bracket names is not listed.
            if ((ownedOnly && !owned) || !IsOfferedBeforeTheFirstCar(car.m_id))
                continue;
            if (MenuCarSelect::m_carGridFilter.IsCarAllowed(car, ownedOnly))
                list->push(MenuCarSelect::BuildCarListEntry(*player, car));
        }
    }
    call.result->setObject(ScriptObject(*player).Set("arrCars", list).Get());
}

void ResetFilter(const swfplayer::FunctionCall&)
{
    // Resets the garage grid's filter only; the dealer's filter is separate and keeps its value.
    MenuCarSelect::m_carGridFilter = CarFilter();
}

void SetCarListMode(const swfplayer::FunctionCall& call)
{
    // The number is stored as it comes. One that matches no known mode makes GetCarListData walk
    // all cars without the ownership test.
    MenuCarSelect::m_carListMode = call.arg(0).toInt();
}

void GetCarListMode(const swfplayer::FunctionCall& call)
{
    SetNumber(call, MenuCarSelect::m_carListMode);
}

// Gives only ids and a discount flag for the cars that pass the dealer's filter, in the order of
// CarManager's list, where GetCarListData gives full entries.
void GetDealerCarData(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = MoviePlayer();
    if (!player)
        return;
    auto* list = new swfplayer::ASArray(player);
    const GameDataManager& data = GameDataManager::GetInstance();
    for (const CTemplateRaceCar& car : CarManager::GetInstance().GetCars())
    {
        if (!MenuCarSelect::m_carDealerFilter.IsCarAllowed(car, false) || !IsOfferedBeforeTheFirstCar(car.m_id))
            continue;
        const CarPriceInfo price = data.GetCarPriceInfo(car.m_id);
        list->push(ScriptObject(*player).Set("carId", car.m_id).Set("hasDiscount", price.discountPercent > 0).Get());
    }
    call.result->setObject(ScriptObject(*player).Set("arrCarIds", list).Get());
}

void CarDealerDisplayCar(const swfplayer::FunctionCall& call)
{
    const int carIndex = CarManager::GetInstance().GetCarIndex(call.arg(0).toInt());
    // The second argument is optional, so the count is checked before it is read; without it the
    // car is shown without racemod.
    const bool racemod = call.nargs > 1 && call.arg(1).toBool();
    if (CarSelectShowroom* showroom = GetCarSelectShowroom())
        showroom->SetSecondShowroomCar(carIndex, racemod);
    // Set even when there is no showroom at this moment.
    MenuCarSelect::m_zoomResetPending = true;
}

void CarDealerToggleRacemod(const swfplayer::FunctionCall& call)
{
    const int carIndex = CarManager::GetInstance().GetCarIndex(call.arg(0).toInt());
    if (CarSelectShowroom* showroom = GetCarSelectShowroom())
        showroom->SetSecondShowroomCar(carIndex, false);
}

void CarDealerRedirectToChmpForT0Car(const swfplayer::FunctionCall& call)
{
    // The championship that asks for this car, earliest in the career first; the main menu opens it next.
    const int carId = call.arg(0).toInt();
    const GameDataManager& data = GameDataManager::GetInstance();
    // Orders start at 1 and include the count itself. If orders 3 and 8 both ask for the car, the
    // search stops at 3 and stores that championship's id.
    for (int order = 1; order <= data.GetChampionshipCount(); ++order)
    {
        const CTemplateChampionship& championship = data.GetChampionshipByIndex(order);
        if (championship.m_carId == carId)
        {
            MenuMain::m_lastSelectedChampionshipId = championship.m_id;
            call.result->setBool(true);
            return;
        }
    }
    // No championship asks for the car, so the main menu's last selection is left unchanged.
    call.result->setBool(false);
}

void CarDealerIsLoadingCar(const swfplayer::FunctionCall& call)
{
    CarSelectShowroom* showroom = GetCarSelectShowroom();
    call.result->setBool(showroom && showroom->IsLoadingCar());
}

void GetShowroomCarId(const swfplayer::FunctionCall& call)
{
    CarSelectShowroom* showroom = GetCarSelectShowroom();
    // This is the second showroom car, the one that CarDealerDisplayCar sets; -1 means that there
    // is no showroom.
    SetNumber(call, showroom ? showroom->GetSecondShowroomCarId() : -1);
}

void CarDealerIsZoomNearZero(const swfplayer::FunctionCall& call)
{
    CarSelectShowroom* showroom = GetCarSelectShowroom();
    // Despite the callback's name, the zoom is compared with 1, and the distance must be strictly
    // below the limit. Without a showroom the answer is false.
    call.result->setBool(showroom && std::fabs(showroom->GetZoom() - 1.0f) < MenuCarSelect::kZoomNearOne);
}

void CarDealerOnFocusIn(const swfplayer::FunctionCall&)
{
    if (GS_CarDealer* dealer = GS_CarDealer::GetCurrent())
        dealer->RestoreInterface();
}

void CheckPlayerName(const swfplayer::FunctionCall&)
{
    // A player who already has a name sees nothing, so the movie may call this repeatedly.
    if (GetCurrentProfile().GetName().empty())
        MenuFreemium::ShowEnterNamePopUp();
}

void GetCurrentTleRewardCarId(const swfplayer::FunctionCall& call)
{
    const TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance();
    // Both the manager and the event may be absent; either case ends in the answer -1.
    const CComponentTimeLimitedEvent* event = events ? events->FindEvent(events->GetCurrentEventId()) : nullptr;
    SetNumber(call, event ? event->m_prizeCar : -1);
}

void GetCurrentTleTimeLeft(const swfplayer::FunctionCall& call)
{
    const TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance();
    SetNumber(call, events ? events->GetCurrentEventSecondsLeft() : -1);
}

void SetCarDealerFilter(const swfplayer::FunctionCall& call)
{
    // The filter is built from scratch and then replaces the old one whole, so no criterion of an
    // earlier filter carries over.
    CarFilter filter;
    if (swfplayer::ASObject* object = call.arg(0).toObject())
        filter.ReadFromMenuObject(*object);
    else
        filter = CarFilter{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    MenuCarSelect::m_carDealerFilter = filter;
}

void ShowFreemiumBar(const swfplayer::FunctionCall& call)
{
    MenuFreemium::SetFreemiumBarVisible(call.arg(0).toBool());
}

}  // namespace carselect
