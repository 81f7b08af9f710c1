/*
 * Runs the garage movie's menu: it registers the native functions that the movie calls, answers
 * some of them from the profile and the car templates, and calls back into the movie's screens.
 * Each update advances the movie first and then works off pending requests, which are kept in
 * static flags for the zoom glide and the paint screen's focus, and in the profile for the rating
 * pop-up. The static calls find the menu through GetLoaded. The data callbacks here build their
 * results in that menu's player and leave the result alone when there is none.
 */
#include "Menus/CarSelect/MenuCarSelect.h"

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Menus/CarSelect/CarSelectCallbacks.h"
#include "Menus/CarSelect/CarSelectShowroom.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuManager.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"
#include "Sound/SoundManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace
{

constexpr int kRepairCost = 300;  // shown on every car; repairs cost nothing here
constexpr float kZoomGlideRate = 0.05f;
constexpr float kZoomGlideMinShare = 0.2f;

/// The gains that raise each of the four ratings: acceleration, top speed, handling and brakes.
std::array<float, 4> RatingGains(const UpgradeStats& stats)
{
    // Grip and the three handling gains add up to the one handling rating. The order of the four
    // values must match `bought` and `most` in FittedRatings, which pairs them by index.
    return {stats.acceleration, stats.topSpeed, stats.grip + stats.handling1 + stats.handling2 + stats.handling3,
            stats.braking};
}

/// The car's four ratings with the stages that it has fitted: each stands as far from the car as sold toward the car
/// fully upgraded as the fitted stages' gains go toward those of every last stage. A race mod's gains count too, never
/// past the most.
std::array<int, 4> FittedRatings(const CTemplateRaceCar& car, const PlayerProfile::CarsData* record)
{
    const std::array<int, 4> bought = {car.m_acceleration, car.m_topSpeed, car.m_handling, car.m_brakes};
    const std::array<int, 4> most = {car.m_accelerationMax, car.m_topSpeedMax, car.m_handlingMax, car.m_brakesMax};
    // Without a record no stages are known, so the car is rated as sold.
    if (!record)
        return bought;
    const CarManager& cars = CarManager::GetInstance();
    UpgradeStages stages{};
    for (int part = 0; part < kUpgradePartCount; ++part)
        stages[part] = static_cast<int>(record->Upg[part]);
    UpgradeStages last{};
    last.fill(kLastUpgradeStage);
    const std::array<float, 4> fitted =
        RatingGains(cars.ComputeUpgradeStats(car.m_id, stages, record->IsRacemodEnabled(), false, 0.0f));
    // The yardstick is every part at its last stage without the race mod. The fitted gains may
    // include the race mod and so exceed it, which is why the share is capped at 1 below.
    const std::array<float, 4> full = RatingGains(cars.ComputeUpgradeStats(car.m_id, last, false, false, 0.0f));
    std::array<int, 4> ratings = bought;
    // A rating of 400 as sold and 600 at most, with fitted gains of 3 out of 12, becomes 400 + 200
    // * 0.25 = 450; fractions are cut off. Where the full gain is not above zero the rating stays
    // as sold, which also avoids a division by zero.
    for (size_t i = 0; i < ratings.size(); ++i)
        if (full[i] > 0.0f)
            ratings[i] +=
                static_cast<int>(static_cast<float>(most[i] - bought[i]) * std::min(fitted[i] / full[i], 1.0f));
    return ratings;
}

}  // namespace

namespace carselect
{

// The player in which the garage's result objects are built. It is null while the garage movie is
// not loaded, so callers test it before creating anything.
swfplayer::Player* MoviePlayer()
{
    MenuCarSelect* menu = MenuCarSelect::GetLoaded();
    return menu ? menu->getPlayer() : nullptr;
}

swfplayer::ASObject* NumberArray(swfplayer::Player& player, const int (&values)[4])
{
    auto* array = new swfplayer::ASArray(&player);
    for (const int value : values)
        array->push(swfplayer::ASValue(static_cast<double>(value)));
    return array;
}

std::string CarBrandText(int carId)
{
    return FindTextOrEmpty(CarManager::GetInstance().GetCar(carId).m_brandTextId);
}

std::string CarModelText(int carId)
{
    return FindTextOrEmpty(CarManager::GetInstance().GetCar(carId).m_modelTextId);
}

void CarRotatePressed(const swfplayer::FunctionCall&)
{
    MenuCarSelect::SetRotatePressed(true);
}

void GarageGetCarData(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = MoviePlayer();
    if (!player)
        return;
    const int carId = call.arg(0).toInt();
    // The movie passes -1 for no car, and this is answered before the template lookup. The object
    // then holds "success" alone, so the movie has to test that before it reads any other member.
    if (carId == -1)
    {
        call.result->setObject(ScriptObject(*player).Set("success", false).Get());
        return;
    }

    const CTemplateRaceCar& car = CarManager::GetInstance().GetCar(carId);
    PlayerProfile& profile = GetCurrentProfile();
    // Null for a car without data in the profile: its stages and played races then read 0, and its
    // fitted ratings equal those as sold.
    const PlayerProfile::CarsData* record = profile.GetCarData(carId);
    int stages[4] = {};
    if (record)
        for (int category = 0; category < 4; ++category)
            stages[category] = static_cast<int>(record->Upg[category]);
    // Several mechanics may be on the car, but only the first one's job type is reported below, or
    // -1 when the list is empty.
    const std::vector<const Mechanic*> mechanics =
        GameDataManager::GetInstance().GetMechanicsManager().GetMechanicsOnCar(carId);
    const std::array<int, 4> fitted = FittedRatings(car, record);

    ScriptObject data(*player);
    data.Set("carId", car.m_id)
        .Set("nCarBrand", car.m_brandId)
        .Set("sCarModel", FindTextOrEmpty(car.m_modelTextId))
        .Set("nCarYear", car.m_year)
        .Set("nCarTier", car.m_tier)
        .Set("brakes", car.m_brakes)
        .Set("brakesMax", car.m_brakesMax)
        .Set("acceleration", car.m_acceleration)
        .Set("accelerationMax", car.m_accelerationMax)
        .Set("handling", car.m_handling)
        .Set("handlingMax", car.m_handlingMax)
        .Set("topSpeed", car.m_topSpeed)
        .Set("topSpeedMax", car.m_topSpeedMax)
        .Set("upgradeStages", NumberArray(*player, stages))
        .Set("sCarHP", car.m_maxHp)
        .Set("nCarWeight", car.m_weight)
        .Set("nCarDriveTrainType", static_cast<int>(car.m_drivetrain))
        .Set("sRepairCost", kRepairCost)
        .Set("mechanicJobType", mechanics.empty() ? -1 : mechanics.front()->mJobType)
        .Set("nCarPlayedRaces", record ? record->Rcs : 0)
        // The ratings with the stages fitted, which the garage's bars show.
        .Set("accelerationFitted", fitted[0])
        .Set("topSpeedFitted", fitted[1])
        .Set("handlingFitted", fitted[2])
        .Set("brakesFitted", fitted[3])
        .Set("success", true);
    call.result->setObject(data.Get());
}

void GetPlayerCarsInGarage(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = MoviePlayer();
    if (!player)
        return;
    const PlayerProfile& profile = GetCurrentProfile();
    auto* slots = new swfplayer::ASArray(player);
    // Every slot is pushed, without skipping any, so a value's position in "arr" is its slot
    // number and "currentGarageSlotIdx" can be used as an index into it.
    for (int slot = 0; slot < profile.GetGarageSlotCount(); ++slot)
        slots->push(swfplayer::ASValue(static_cast<double>(profile.GetGarageSlot(slot))));
    call.result->setObject(
        ScriptObject(*player).Set("arr", slots).Set("currentGarageSlotIdx", profile.GetCurrentCarGarageIndex()).Get());
}

}  // namespace carselect

MenuCarSelect::MenuCarSelect(const MenuMovieDesc& row) : BaseMenu<MenuCarSelect>(row)
{
    // The same movie id that GetLoaded looks up and the factory is registered under.
    m_file = kMovieGarage;
}

MenuCarSelect::~MenuCarSelect() = default;

MenuCarSelect* MenuCarSelect::GetLoaded()
{
    MenuManager* manager = MenuManager::Instance();
    // The cast gives null both for an absent movie and for a menu of another type, so callers need
    // a single test.
    return manager ? dynamic_cast<MenuCarSelect*>(manager->GetMovie(kMovieGarage)) : nullptr;
}

void MenuCarSelect::update(int dtMs, bool passOn)
{
    // The movie goes first, so a request that its callbacks raise during this step is already seen
    // by the calls below.
    FlashFX::update(dtMs, passOn);
    GlideZoomBack(dtMs);
    FocusColourPicker();
    OpenRequestedRatePopUp();
}

void MenuCarSelect::GlideZoomBack(int dtMs)
{
    CarSelectShowroom* showroom = GetCarSelectShowroom();
    // Without a showroom the request stays pending, and the glide begins once there is one.
    if (!m_zoomResetPending || !showroom)
        return;
    const float zoom = showroom->GetZoom();
    // The glide slows down as the zoom nears 1.0: the share is 1 at zoom 0.6, 0.5 at 0.8, and 0.2
    // from 0.92 on, so the last stretch does not crawl. At zoom 0.6 a step of 16 ms adds 16 * 0.05
    // * 1 * 0.01 = 0.008.
    const float share = std::max(kZoomGlideMinShare, (1.0f - zoom) / 0.4f);
    showroom->AddZoom(static_cast<float>(dtMs) * kZoomGlideRate * share * 0.01f);
    // The zoom is read again after the step and compared with a tolerance, since float steps need
    // not land exactly on 1.0.
    if (std::fabs(showroom->GetZoom() - 1.0f) < kZoomNearOne)
        m_zoomResetPending = false;
}

void MenuCarSelect::FocusColourPicker()
{
    if (!m_colorFocusPending)
        return;
    MenuManager* manager = MenuManager::Instance();
    // If the player has left the paint screen before the focus was given, the request is dropped,
    // so that the picker is not focused behind another screen.
    const bool onPaintScreen = manager && manager->GetCurrentMenuId() == eMenus::Garage202;
    if (!onPaintScreen)
    {
        m_colorFocusPending = false;
        return;
    }
    CarSelectShowroom* showroom = GetCarSelectShowroom();
    // While a car is loading the request is kept and tried again at the next update. Without a
    // showroom there is nothing to wait for, and the focus is given at once.
    if (showroom && showroom->IsLoadingCar())
        return;
    find("_root.menu_car_color").invokeMethod("onFocusIn");
    m_colorFocusPending = false;
}

void MenuCarSelect::OpenRequestedRatePopUp()
{
    PlayerProfile::RateData& rate = GetCurrentProfile().rate;
    // Never outranks a request: the pop-up stays shut and RateRace is left as it is.
    if (!rate.RateRace || rate.Never)
        return;
    // The request is cleared and saved before the pop-up opens, so neither the next update nor a
    // later start from the saved profile opens it again for the same race.
    rate.RateRace = false;
    rate.FivePassed = false;
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    MenuFreemium::ShowRateGamePopUp();
}

void MenuCarSelect::OnLoaded()
{
    if (!GetLoaded())
        return;
    // The flag is static and outlives the menu object, so a glide left over from an earlier garage
    // visit has to be cleared here.
    m_zoomResetPending = false;
    if (CarSelectShowroom* showroom = GetCarSelectShowroom(); showroom && showroom->GetShowroomCarId() != -1)
        showroom->SetShowroomSoundEnabled(true);
    ResetCursors();
}

void MenuCarSelect::GoBack()
{
    getRootHandle().invokeMethod("goBack");
    // The counterpart of OnLoaded, under the same condition: the sound is switched only when a car
    // stands in the showroom.
    if (CarSelectShowroom* showroom = GetCarSelectShowroom(); showroom && showroom->GetShowroomCarId() != -1)
        showroom->SetShowroomSoundEnabled(false);
    SoundManager::GetInstance().StopMusic(true);
}

void MenuCarSelect::ShowMenu(eMenus id)
{
    // This only raises the request. FocusColourPicker gives the focus in an update, because the
    // car may still be loading when the screen opens.
    if (id == eMenus::Garage202)
        m_colorFocusPending = true;
    BaseMenu<MenuCarSelect>::ShowMenu(id);
}

void MenuCarSelect::RegisterCallbacks()
{
    using namespace carselect;
    // The names are the contract with the movie and must match its calls letter for letter,
    // unusual spellings such as "Assignement" included. A new callback needs a row here to be
    // reachable.
    constexpr std::pair<const char*, swfplayer::NativeCallback> kCallbacks[] = {
        {"CBCarRotatePressed", CarRotatePressed},
        {"CBGarageGetCarData", GarageGetCarData},
        {"CBGetAssignementTimeLeft", GetAssignementTimeLeft},
        {"CBGetAssignementTimeLeftUnformated", GetAssignementTimeLeftUnformated},
        {"CBGetAssignementTimeLeftById", GetAssignementTimeLeftById},
        {"CBGetCarIdWithLeastTimeRemaining", GetCarIdWithLeastTimeRemaining},
        {"CBGetPlayerCarsInGarage", GetPlayerCarsInGarage},
        {"CBGetMechanicsData", GetMechanicsData},
        {"CBAddNewMechanic", AddNewMechanic},
        {"CBBuyNewMechanic", BuyNewMechanic},
        {"CBGetHiredFriendForMechanicCooldown", GetHiredFriendForMechanicCooldown},
        {"CBIncrementLogInPopUpPromptCount", IncrementLogInPopUpPromptCount},
        {"CBShouldPromptLogInPopUp", ShouldPromptLogInPopUp},
        {"CBGetMenuCustomColor", GetMenuCustomColor},
        {"CBBuyPaint", BuyPaint},
        {"CBPaint", Paint},
        {"CBGetCarListData", GetCarListData},
        {"CBResetFilter", ResetFilter},
        {"CBSetCarListMode", SetCarListMode},
        {"CBGetCarListMode", GetCarListMode},
        {"CBCanMechanicUpgradeOnCar", CanMechanicUpgradeOnCar},
        {"CBGetDealerCarData", GetDealerCarData},
        {"CBCarDealerDisplayCar", CarDealerDisplayCar},
        {"CBCarDealerIsLoadingCar", CarDealerIsLoadingCar},
        {"CBCheckPlayerName", CheckPlayerName},
        {"CBGetShowroomCarId", GetShowroomCarId},
        {"CBCarDealerToggleRacemod", CarDealerToggleRacemod},
        {"CBCarDealerRedirectToChmpForT0Car", CarDealerRedirectToChmpForT0Car},
        {"CBCarDealerIsZoomNearZero", CarDealerIsZoomNearZero},
        {"CBCarDealerOnFocusIn", CarDealerOnFocusIn},
        {"CBGetCurrentTleRewardCarId", GetCurrentTleRewardCarId},
        {"CBGetCurrentTleTimeLeft", GetCurrentTleTimeLeft},
        {"CBSetCarDealerFilter", SetCarDealerFilter},
        {"CBShowFreemiumBar", ShowFreemiumBar},
        {"CBUpgradeGetCurrentCarAndProfileData", UpgradeGetCurrentCarAndProfileData},
        {"CBEquipUpgrade", EquipUpgrade},
        {"CBGetEquipingUpgrade", GetEquipingUpgrade},
        {"CBUpgradesFormatTime", UpgradesFormatTime},
        {"CBGetMechanicsCount", GetMechanicsCount},
        {"CBHasUpgradePromotionForCurrentCar", HasUpgradePromotionForCurrentCar},
        {"CBHasRepaintPricePromotion", HasRepaintPricePromotion},
    };
    for (const auto& [name, callback] : kCallbacks)
        swfplayer::registerNativeFunction(name, callback);
}

// Calls into the movie

void MenuCarSelect::SetCarDealerInterfaceVisible(bool visible)
{
    if (MenuCarSelect* menu = GetLoaded())
        menu->find("_root.menu_cardealer").invokeMethod(visible ? "ShowInterface" : "HideInterface");
}

void MenuCarSelect::OnCarSwitch()
{
    MenuCarSelect* menu = GetLoaded();
    MenuManager* manager = MenuManager::Instance();
    if (menu && manager && manager->GetCurrentMenuId() == eMenus::CarDealer206)
        menu->find("_root.menu_cardealer").invokeMethod("onCarSwitch");
}

void MenuCarSelect::UpdateWithNewUpgradeCategory(int32_t category)
{
    // The category is passed as a double because ActionScript numbers are doubles.
    if (MenuCarSelect* menu = GetLoaded())
        menu->find("_root.menu_upgrades").invokeMethod("updateWithNewUpgradeCategory", {static_cast<double>(category)});
}

namespace
{

std::unique_ptr<MenuMovie> CreateMenuCarSelect()
{
    return std::make_unique<MenuCarSelect>(GetMenuMovieDesc(kMovieGarage));
}

// Constructing this object at start-up ties the factory to the garage's movie id, so the menu can
// be created by id without its class being named.
const MenuFactoryRegistrar kCarSelectFactory{kMovieGarage, &CreateMenuCarSelect};

}  // namespace
