#pragma once

// What the callback families share: reading a movie's arguments, building its answers, and the game's objects that
// most callbacks reach.

#include "App/Text/StringManager.h"
#include "Data/GameEnums.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/object/ASValue.h"
#include "swfplayer/core/player/Natives.h"

#include <json/forwards.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CTrackingManager;
class MenuMovie;
enum TRACKING_EVENTS : int32_t;

namespace swfplayer
{
class ASArray;
class ASObject;
}  // namespace swfplayer

namespace menu_callbacks
{

using swfplayer::FunctionCall;

/// What a purchase callback answers.
enum class PurchaseResult : int
{
    Bought = 0,
    RacemodJobNotStarted = 1,
    CoinsShort = 2,
    CashShort = 3,
    NoMechanicFree = 5,
};

inline void AnswerPurchase(const FunctionCall& fn, PurchaseResult result)
{
    *fn.result = static_cast<int>(result);
}

/// The answer of a purchase that the player cannot pay.
inline PurchaseResult Shortfall(bool inCoins)
{
    return inCoins ? PurchaseResult::CoinsShort : PurchaseResult::CashShort;
}

/// The texts that name the upgrade categories, by category.
inline constexpr std::array<int, kUpgradePartCount> kUpgradeCategoryNameTexts = {MakeTextId(3, 94), MakeTextId(3, 93),
                                                                                 MakeTextId(3, 95), MakeTextId(3, 96)};

/// A random category whose stage is below the last: a first draw, then steps of further draws until one is found;
/// -1 when every category is at its last stage.
int PickRaisableCategory(const std::array<uint32_t, kUpgradePartCount>& stages, int (*draw)());

/// Offers every callback of the table to the movies.
void Register(std::span<const swfplayer::NativeMethod> callbacks);

/// The script conversions: a missing argument reads as undefined, so as 0, false or the empty text.
inline int IntArg(const FunctionCall& fn, int index)
{
    return fn.arg(index).toInt();
}
inline bool BoolArg(const FunctionCall& fn, int index)
{
    return fn.arg(index).toBool();
}
/// The empty text for anything but a string.
std::string TextArg(const FunctionCall& fn, int index);
/// Null for anything but an object.
swfplayer::ASObject* ObjectArg(const FunctionCall& fn, int index);
/// The integer conversions of the elements of an array argument; empty for anything but an array.
std::vector<int> IntArrayArg(const FunctionCall& fn, int index);
/// The integer conversion of an object's member; 0 when it has none.
int IntMember(swfplayer::ASObject& object, const char* name);

/// New script objects of the calling movie's player; the answer refers to them.
swfplayer::ASObject* Answer(const FunctionCall& fn);
swfplayer::ASObject* NewObject(const FunctionCall& fn);
swfplayer::ASArray* NewArray(const FunctionCall& fn);

/// The movie of that index, 0-11; null when it is not loaded or the index names no movie.
MenuMovie* LoadedMovie(int movieIndex);

/// A 2D sound without fade-in, whose handle is let go at once.
void PlayMenuSound(const char* event);
/// Redraws the balances of the currency bar.
void RefreshCurrencyBar();

/// The state machine's current screen, as an `eMenus` value; 0 without a game.
int CurrentMenuId();
/// The name of the state on top ("GS_CarDealer"); empty without a game.
std::string CurrentStateName();

/// Tracking of a spend: only these parameters of the pending screen event stay.
void KeepPendingTrackingParams(std::initializer_list<const char*> names);
/// The current car's "car_name", "car_power" and the screen's "purchase_location", added to a spend's parameters.
void AddCarAndLocation(Json::Value& parameters);
void SetPendingTrackingParams(const Json::Value& parameters);
/// The race summary's instant-upgrade fields of a race in which none was offered.
void TrackInstantUpgradeNotOffered(CTrackingManager& tracking);
/// The tracking event of a share pop-up shown at `location`, offering a post to the player's Facebook wall.
void TrackShareShown(TRACKING_EVENTS location);
/// The CRM event "purchase" of one item bought with game currency.
void PushPurchaseEvent(const std::string& item);

}  // namespace menu_callbacks
