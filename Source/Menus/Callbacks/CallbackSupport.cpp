/*
 * Gives the menu callbacks their common steps: turning script arguments into C++ values, building
 * script objects as answers, and reaching the menu manager, the sound, the profile and the
 * tracking. Nothing is kept here between calls; the managers are looked up afresh each time.
 * Helpers that look up the menu manager, the tracking or the purchase queue test for its absence,
 * and then do nothing or answer null, 0 or the empty text.
 */
#include "Menus/Callbacks/CallbackSupport.h"

#include "App/Core/SharedKeys.h"
#include "Data/GameDataManager.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuServices.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CTrackingManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "Sound/SoundManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <json/value.h>

#include <algorithm>
#include <ranges>

namespace menu_callbacks
{

void Register(std::span<const swfplayer::NativeMethod> callbacks)
{
    for (const swfplayer::NativeMethod& callback : callbacks)
        swfplayer::registerNativeFunction(callback.name, callback.callback);
}

int PickRaisableCategory(const std::array<uint32_t, kUpgradePartCount>& stages, int (*draw)())
{
    const auto belowLast = [](uint32_t stage) { return stage < static_cast<uint32_t>(kLastUpgradeStage); };
    const auto raisable = [&](int category) { return belowLast(stages[static_cast<size_t>(category)]); };
    // Without this way out the loop below would never end when no category can be raised.
    if (std::none_of(stages.begin(), stages.end(), belowLast))
        return -1;
    // `draw` must not return a negative number, since the remainder would be negative too and
    // index outside `stages`.
    int category = draw() % kUpgradePartCount;
    // With four categories, a first draw of 6 gives category 2; if that is at its last stage and
    // the next draw is 3, (2 + 3) % 4 moves on to category 1. The draws must vary: one that keeps
    // returning multiples of the count would never leave the category.
    while (!raisable(category))
        category = (category + draw()) % kUpgradePartCount;
    return category;
}

std::string TextArg(const FunctionCall& fn, int index)
{
    return fn.arg(index).getString().c_str();
}

swfplayer::ASObject* ObjectArg(const FunctionCall& fn, int index)
{
    return fn.arg(index).toObject();
}

std::vector<int> IntArrayArg(const FunctionCall& fn, int index)
{
    std::vector<int> values;
    if (const auto* array = fn.arg(index).to<swfplayer::ASArray>())
    {
        values.reserve(static_cast<size_t>(array->size()));
        for (const swfplayer::ASValue& element : array->getElements())
            values.push_back(element.toInt());
    }
    return values;
}

int IntMember(swfplayer::ASObject& object, const char* name)
{
    swfplayer::ASValue value;
    return object.getMember(name, value) ? value.toInt() : 0;
}

swfplayer::ASObject* NewObject(const FunctionCall& fn)
{
    return new swfplayer::ASObject(fn.getPlayer());
}

swfplayer::ASArray* NewArray(const FunctionCall& fn)
{
    return new swfplayer::ASArray(fn.getPlayer());
}

swfplayer::ASObject* Answer(const FunctionCall& fn)
{
    swfplayer::ASObject* object = NewObject(fn);
    // The object becomes the result while still empty; members that the caller sets on the
    // returned pointer afterwards are part of the same answer.
    fn.result->setObject(object);
    return object;
}

MenuMovie* LoadedMovie(int movieIndex)
{
    MenuManager* manager = MenuManager::Instance();
    // The index is checked before GetMovie is asked, so a number straight from a script may be
    // passed in.
    return manager && IsMovieIndex(movieIndex) ? manager->GetMovie(movieIndex) : nullptr;
}

void PlayMenuSound(const char* event)
{
    SoundManager::GetInstance().PlaySound(event, 0.0f);
}

void RefreshCurrencyBar()
{
    ProfileMenuHooks::Get().SetFreemiumBarData();
}

int CurrentMenuId()
{
    const MenuManager* manager = MenuManager::Instance();
    return manager ? static_cast<int>(manager->GetCurrentMenuId()) : 0;
}

std::string CurrentStateName()
{
    const MenuManager* manager = MenuManager::Instance();
    const MenuServices* services = manager ? manager->GetServices() : nullptr;
    const char* name = services ? services->GetTopStateName() : nullptr;
    // One test covers a missing manager, missing services and a state without a name, as each
    // leaves `name` null.
    return name ? name : "";
}

void KeepPendingTrackingParams(std::initializer_list<const char*> names)
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->keepPendingParams(std::vector<std::string>(names.begin(), names.end()));
}

// The location comes from the menu that is current at the time of the call, so call this before
// the purchase leads to another screen. Existing entries under the three names are overwritten,
// and others stay.
void AddCarAndLocation(Json::Value& parameters)
{
    const int carId = GetCurrentProfile().GetCurrentCarId();
    const GameDataManager& data = GameDataManager::GetInstance();
    // -1 means that no car is current; name and power are then sent as 0 rather than left out.
    parameters["car_name"] = carId == -1 ? 0 : data.GetCarTrackingId(carId);
    parameters["car_power"] = carId == -1 ? 0 : data.GetCarPowerWithRacemod(carId);
    parameters["purchase_location"] = CTrackingManager::getLocationIdForMenu(CurrentMenuId());
}

void SetPendingTrackingParams(const Json::Value& parameters)
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->setPendingParams(parameters);
}

// Writes both fields, so that neither keeps a value set for an earlier offer.
void TrackInstantUpgradeNotOffered(CTrackingManager& tracking)
{
    tracking.setSummaryParam(SharedKeys::Tracking::kInstUpd, TrackingInstantUpgradeNotOffered);
    tracking.setSummaryParam(SharedKeys::Tracking::kInstUpdItName, 0);
}

void TrackShareShown(TRACKING_EVENTS location)
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    if (!tracking)
        return;
    // Built only once tracking is known to exist. Apart from the location, the fields are the same
    // for every pop-up.
    Json::Value parameters(Json::objectValue);
    parameters[SharedKeys::Tracking::kShareLocation] = location;
    parameters[SharedKeys::Tracking::kShareOptions] = TrackingShareOptions;
    parameters[SharedKeys::Tracking::kShareType] = TrackingShareWallPost;
    parameters[SharedKeys::Tracking::kSocialNetwork] = TrackingNetworkFacebook;
    tracking->addEvent(TrackingShareShown, parameters);
}

void PushPurchaseEvent(const std::string& item)
{
    CCrmEventQueue* crm = CCrmEventQueue::FindInstance();
    if (!crm)
        return;
    Json::Value parameters(Json::objectValue);
    parameters["item"] = item;
    // One event stands for one item, so buying several takes a call for each.
    parameters["quantity"] = 1;
    parameters["store"] = "offline";
    crm->pushEvent("purchase", parameters);
}

}  // namespace menu_callbacks
