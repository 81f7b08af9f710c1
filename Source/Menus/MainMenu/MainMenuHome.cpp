// The home screen's numbers, the car summary and the questions of the account and the device.

#include "Menus/MainMenu/MainMenuCallbacks.h"
#include "Menus/MainMenu/MenuMain.h"

#include "App/Text/StringManager.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Online/CChallengeManager.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Online/GameIdentification.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Render/Nodes/CarThumbnail.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <json/value.h>

namespace mainmenu
{

namespace
{

/// The first save after the device's choice was kept.
constexpr int32_t kCVLiveOpened = 52018;

// A missing social manager counts as logged out. A true answer therefore also tells the callers
// that the manager exists.
bool IsLoggedInto(ESocialNetwork network)
{
    CSocialManager* social = CSocialManager::FindInstance();
    return social && social->isLoggedIn(network);
}

}  // namespace

// Shared helpers

ScriptObject::ScriptObject(swfplayer::Player* player) : m_object(new swfplayer::ASObject(player)) {}

// Returns the object itself so that members can be chained. Get ends the chain and hands over the
// finished script object.
ScriptObject& ScriptObject::Set(const char* name, const swfplayer::ASValue& value)
{
    m_object->writeMember(swfplayer::String(name), value);
    return *this;
}

// Wraps the text as a script string and passes it to the other overload. It goes through c_str(),
// so the text ends at its first zero character.
ScriptObject& ScriptObject::Set(const char* name, const std::string& text)
{
    return Set(name, swfplayer::ASValue(swfplayer::String(text.c_str())));
}

swfplayer::ASArray* NewArray(swfplayer::Player* player)
{
    return swfplayer::createArrayObject(player);
}

// Gives null both when the menu is not loaded and when it has no player. Functions that build
// script objects test this first and return with the result unset.
swfplayer::Player* MenuPlayer()
{
    MenuMain* menu = MenuMain::GetLoaded();
    return menu ? menu->getPlayer() : nullptr;
}

// Takes a plain index, such as the text ids held in the car and race data, whereas GetText takes
// an id packed by MakeTextId. The two kinds of number must not be swapped.
std::string FindText(int32_t index)
{
    const char* text = g_stringManager ? g_stringManager->FindText(index) : nullptr;
    // A std::string must not be built from a null pointer, so a missing manager or text is
    // replaced before the conversion.
    return text ? text : "";
}

std::string GetText(int32_t packedId)
{
    const char* text = g_stringManager ? g_stringManager->GetText(packedId) : nullptr;
    return text ? text : "";
}

int32_t IntArg(const FunctionCall& call, int index)
{
    return call.arg(index).toInt();
}

CurrentCar GetCurrentCar()
{
    // This is a position in the car list and not a car id, hence GetCarAt below where other
    // functions call GetCar. A negative position means no current car and gives a default
    // CurrentCar.
    const int32_t index = GetCurrentProfile().GetCurrentCarIndex();
    if (index < 0)
        return {};
    const CTemplateRaceCar& car = CarManager::GetInstance().GetCarAt(index);
    return {.id = car.m_id, .tier = car.m_tier};
}

// The home screen

void GetMainMenuData(const FunctionCall& call)
{
    // Cleared before the player is checked, so the request counts as handled even when no movie is
    // there to take the numbers.
    MenuMain::resyncPending = false;
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const GameDataManager& data = GameDataManager::GetInstance();
    const int32_t unviewed = CChallengeManager::GetInstance().countUnviewedChallenges();
    *call.result = ScriptObject(player)
                       .Set("currentStars", data.GetTotalEarnedStars())
                       .Set("maxStars", data.GetTotalObtainableStars())
                       .Set("playerRating", static_cast<int32_t>(GetLocalPlayerRating()))
                       .Set("numChallenges", unviewed)
                       .Get();
}

void OpenCVLive(const FunctionCall&)
{
    // Only reports the event to the social manager, and does nothing when there is none.
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->onTrackingEvent(kCVLiveOpened, 0);
}

// Sends the brand as an id and the model as text, unlike GetMMCarPromotionStatus, which sends both
// as text.
void GetSidebarData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const int32_t carId = IntArg(call, 0);
    const GameDataManager& data = GameDataManager::GetInstance();
    const CTemplateRaceCar& car = CarManager::GetInstance().GetCar(carId);
    // The record and the picture go by the id in the car's own data, while the event search and
    // the returned carID use the script's argument.
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCarData(car.m_id);
    std::string thumbnail;
    MakeCarThumbnailPath(thumbnail, car.m_id, record ? record->Cr : 0, static_cast<int>(CarPictureKind::Garage));

    swfplayer::ASArray* events = NewArray(player);
    // A car without events still gives the script an array, with no elements, so arrEvents is
    // always present.
    for (const int32_t eventId : data.CollectEventsForCar(carId))
        events->push(ScriptObject(player)
                         .Set("eventID", eventId)
                         .Set("eventNameStr", FindText(data.GetRaceEventNameId(eventId)))
                         .Set("eventType", static_cast<int32_t>(data.GetRaceEventType(eventId)))
                         .Get());
    *call.result = ScriptObject(player)
                       .Set("carID", carId)
                       .Set("carBrand", car.m_brandId)
                       .Set("carModel", FindText(car.m_modelTextId))
                       .Set("carThumbnail", thumbnail)
                       .Set("arrEvents", swfplayer::ASValue(events))
                       .Get();
}

// Goes by price and profile, not by an unlock flag: it walks the whole car list and keeps the cars
// priced in coins whose record is missing or has no St set.
void GetUnlockedCars(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const GameDataManager& data = GameDataManager::GetInstance();
    const PlayerProfile& profile = GetCurrentProfile();
    swfplayer::ASArray* cars = NewArray(player);
    for (const CTemplateRaceCar& car : CarManager::GetInstance().GetCars())
    {
        const CarPriceInfo price = data.GetCarPriceInfo(car.m_id);
        const PlayerProfile::CarsData* record = profile.GetCarData(car.m_id);
        // The record is tested before St is read, since a car may have no record at all.
        if (price.priceType == ePriceType::Coins && !(record && record->St))
            cars->push(ScriptObject(player).Set("carID", car.m_id).Set("carPrice", price.price).Get());
    }
    *call.result = ScriptObject(player).Set("arrUnlockedCars", swfplayer::ASValue(cars)).Get();
}

void IsCarBrandNew(const FunctionCall& call)
{
    if (!MenuPlayer())
        return;
    // True only for a car with a record, St set and Nm at zero. The order of the tests keeps a
    // missing record from being dereferenced.
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCarData(IntArg(call, 0));
    *call.result = record && record->St && record->Nm == 0;
}

// The account and the device

void UseDeviceSaveSameDevice(const FunctionCall&)
{
    // The answer to the conflict that keeps the device's save. Unlike UseOnlineSaveSameDevice, it
    // calls neither writeLoginSave nor any refresh of the menu.
    MenuFreemium::ClosePopUp("save_file_conflict");
    COnlineManager& online = COnlineManager::GetInstance();
    // Stands outside the tracking check, so the sync is requested even when nothing can be
    // tracked.
    online.requestImmediateSync();
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        const std::string& name = GetCurrentProfile().GetName();
        Json::Value parameters(Json::objectValue);
        parameters["userid"] = online.getUserName();
        // A player without a name is reported as the number 0 and not as text. Both sides are
        // wrapped in Json::Value because the two results of the choice need a common type.
        parameters["username"] = name.empty() ? Json::Value(0) : Json::Value(name);
        tracking->addEvent(TrackingDeviceSaveKept, parameters);
    }
}

void ShouldShowPopUpOnOnlineProfileSelection(const FunctionCall& call)
{
    *call.result = COnlineManager::GetInstance().alwaysZero() != 0;
}

void GetPromotionTimeRemaining(const FunctionCall& call)
{
    // Asks with -1 instead of a car id, where GetMMCarPromotionStatus passes the promoted car.
    // Without a price manager the time is 0.
    const PriceManager* prices = PriceManager::FindInstance();
    *call.result = static_cast<double>(prices ? prices->GetPromotionSecondsLeft(-1) : 0);
}

void DoNothing(const FunctionCall&) {}

void ShowNativeGameCenterView(const FunctionCall&)
{
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->showGameCenterAchievements();
}

// The name is requested only after IsLoggedInto has answered true, so GetInstance is called only
// once the manager is known to exist.
void GetLogedInUserWithFacebook(const FunctionCall& call)
{
    *call.result = swfplayer::ASValue(
        swfplayer::String(IsLoggedInto(ESocialNetwork::Facebook)
                              ? CSocialManager::GetInstance().getNetworkUserName(ESocialNetwork::Facebook).c_str()
                              : ""));
}

// Follows the same order as the Facebook version: first the login, then the name.
void GetLogedInUserWithGameCenter(const FunctionCall& call)
{
    *call.result = swfplayer::ASValue(
        swfplayer::String(IsLoggedInto(ESocialNetwork::GameCenter)
                              ? CSocialManager::GetInstance().getNetworkUserName(ESocialNetwork::GameCenter).c_str()
                              : ""));
}

void IsLoggedIntoFacebook(const FunctionCall& call)
{
    *call.result = IsLoggedInto(ESocialNetwork::Facebook);
}

void IsLoggedIntoGameCenter(const FunctionCall& call)
{
    *call.result = IsLoggedInto(ESocialNetwork::GameCenter);
}

// The leading :: in the body is needed. Inside this namespace the plain name would find this very
// function, which takes a call and returns nothing.
void GetGameVersion(const FunctionCall& call)
{
    *call.result = swfplayer::ASValue(swfplayer::String(::GetGameVersion()));
}

void GetScreenSize(const FunctionCall& call)
{
    // The size itself comes from static functions; the player is needed only to create the object
    // that carries it.
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    *call.result = ScriptObject(player)
                       .Set("width", MenuManager::GetScreenWidth())
                       .Set("height", MenuManager::GetScreenHeight())
                       .Get();
}

void UnloadBGTexture(const FunctionCall&)
{
    MenuMain::UnloadBackgroundTexture();
}

void LoginPopUpCloseButtonPressed(const FunctionCall&)
{
    MenuFreemium::CloseSnsLoggingPopUp();
}

void GetAutoShareFacebookValue(const FunctionCall& call)
{
    *call.result = GetCurrentProfile().settings.AutoShareFb;
}

void SetAutoShareFacebookValue(const FunctionCall& call)
{
    // Changes the setting in the profile in memory. No save is made here, so it reaches the file
    // with a later one.
    GetCurrentProfile().settings.AutoShareFb = call.arg(0).toBool();
}

}  // namespace mainmenu
