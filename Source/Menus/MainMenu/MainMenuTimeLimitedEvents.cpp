// The time-limited events: the running one and the one before it, their groups of races and stars, the prize car,
// and the three prizes that the stars earn, taken and shared.

#include "Menus/MainMenu/MainMenuCallbacks.h"
#include "Menus/MainMenu/MenuMain.h"

#include "App/Game.h"
#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/MiscItemsManager.h"
#include "Data/TrackList.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraView.h"
#include "States/StateTables.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <json/value.h>

namespace mainmenu
{

namespace
{

/// The prizes by their index in the progress record.
enum Prize : int32_t
{
    // These values index TLstatus in the player's record and are also the prize numbers that the
    // movie passes in, so renumbering them would pair stored statuses with other prizes.
    GrandPrize = 0,  ///< the prize car
    CashPrize = 1,
    CoinPrize = 2,
};
// The upper bound in FindPrizeStatus, which keeps a number from the movie inside TLstatus. It has
// to grow together with the list above.
constexpr int32_t kPrizeCount = 3;

/// A prize's status in the progress record.
enum PrizeStatus : int32_t
{
    // The order carries meaning, because SetTLERewardStatus pays when a prize leaves Reached for
    // Taken or anything higher. A new status placed above Taken would therefore count as paid. The
    // movie receives these numbers as they are.
    BelowThreshold = 0,
    Reached = 1,
    Taken = 2,
    Shared = 3,
};

/// "You can win the %car_name%!"
constexpr int32_t kWinCarText = MakeTextId(3, 437);
constexpr const char* kCarBrandColour = "#FFFFFF";
constexpr const char* kCarNameColour = "#F5C602";
constexpr int32_t kRewardTypeTimeLimitedEvent = 121594;
/// The screen of the event's groups, whose camera the movie moves between the car and the races.
constexpr eMenus kBracketScreen = eMenus::TLEBracket107;
// SetSetTLECamera picks between these two: mode 1 takes the first, mode 0 the second.
constexpr int32_t kBracketCameraPreset = 2;
constexpr int32_t kCarCameraPreset = 5;

// Wraps a text in the font tag that Flash text fields with HTML understand. The colour has to be a
// complete value with its leading hash sign, since it goes between the quotes unchanged.
std::string MakeFontColorText(const std::string& text, const char* colour)
{
    return std::string("<font color='") + colour + "'>" + text + "</font>";
}

TimeLimitedEventManager* Events()
{
    return TimeLimitedEventManager::FindInstance();
}

// Null means that there is no event manager, that the id is -1, which stands for no event here, or
// that the manager does not know the id. The movie supplies the ids, so callers test the result
// before they use it.
const CComponentTimeLimitedEvent* FindEvent(int32_t eventId)
{
    const TimeLimitedEventManager* events = Events();
    return events && eventId != -1 ? events->FindEvent(eventId) : nullptr;
}

bool IsServerTimeSynced()
{
    // HasInstance comes first so that GetInstance is reached only when a manager exists. Without
    // one the time counts as not synced, and the callbacks then report no running event.
    return COnlineManager::HasInstance() && COnlineManager::GetInstance().isServerTimeSynced();
}

bool IsServerTimeRequestActive()
{
    return COnlineManager::HasInstance() && COnlineManager::GetInstance().isServerTimeRequestActive();
}

int32_t StarTotal(int32_t eventId)
{
    const TimeLimitedEventManager* events = Events();
    // No manager gives 0 stars, the same answer as an event in which nothing has been earned.
    return events ? events->GetEventTotal(eventId) : 0;
}

/// The status of a prize, from the player's record of the event; null without one, or for another index.
int32_t* FindPrizeStatus(int32_t eventId, int32_t prize)
{
    PlayerProfile::TimeLimitedEventData* record = GetCurrentProfile().FindTimeLimitedEventData(eventId);
    // The index comes from the movie and is checked before the cast to size_t, where -1 would turn
    // into a huge index. Only 0, 1 and 2 pass.
    if (!record || prize < 0 || prize >= kPrizeCount)
        return nullptr;
    // This points into the profile itself, so a caller that writes through it changes the player's
    // record directly, and the next save of the profile is what keeps the change.
    return &record->TLstatus[static_cast<size_t>(prize)];
}

/// What the prize car costs now, in coins.
int32_t PrizeCarCoins(const CComponentTimeLimitedEvent& event)
{
    // The price is asked for at each call, so the amount shown by GetTimeLimitedEventData and the
    // amount paid by PayPrize both follow the car's price at that moment. A price that is not in
    // cash is returned as it stands.
    const CarPriceInfo price = GameDataManager::GetInstance().GetCarPriceInfo(event.m_prizeCar);
    if (price.priceType != ePriceType::Cash)
        return price.price;
    const PriceManager* prices = PriceManager::FindInstance();
    // A cash price is turned into coins by the price manager. With no manager the number is passed
    // on unconverted.
    return prices ? prices->InverseConvertCurrency(price.price) : price.price;
}

int32_t StarsFor(const CComponentTimeLimitedEvent& event, int32_t prize)
{
    // The stars that a prize needs. The prize car's threshold is kept in m_value2, while the other
    // two have fields of their own. An unknown prize gives 0.
    switch (prize)
    {
    case GrandPrize: return event.m_value2;
    case CashPrize: return event.m_cashPrizeStars;
    case CoinPrize: return event.m_coinPrizeStars;
    default: return 0;
    }
}

/// What a payment gave, for its tracking event.
struct Payment
{
    int32_t cash = 0;
    int32_t coins = 0;
    bool car = false;
};

/// Pays a prize: the cash, the coins, or the prize car (or its price in coins when the player takes those instead).
Payment PayPrize(const CComponentTimeLimitedEvent& event, int32_t prize, bool takeCoins)
{
    // This pays without looking at the prize's status. Both callers must first see that the status
    // is Reached and must move it on afterwards, or the same prize would be paid again.
    PlayerProfile& profile = GetCurrentProfile();
    Payment paid;
    switch (prize)
    {
    case CashPrize:
        profile.AddCash(event.m_cashPrize);
        paid.cash = event.m_cashPrize;
        break;
    case CoinPrize:
        profile.AddCoins(event.m_coinPrize);
        paid.coins = event.m_coinPrize;
        break;
    case GrandPrize:
        // takeCoins matters for the prize car alone; the cash and coin prizes ignore it. If the
        // profile has no data for the car, nothing is given and the returned payment stays empty.
        if (takeCoins)
        {
            paid.coins = PrizeCarCoins(event);
            profile.AddCoins(paid.coins);
        }
        else if (PlayerProfile::CarsData* car = profile.GetCarData(event.m_prizeCar))
        {
            // A car that the player owns already takes no second place in the garage.
            if (!car->St)
                profile.AddGarageSlot(event.m_prizeCar);
            // Set after the test above, which needs the old value: setting it first would mean
            // that a new car never got its garage slot.
            car->St = true;
            paid.car = true;
        }
        break;
    default: break;
    }
    return paid;
}

// Called with the result of PayPrize, so the payment is complete before this body runs and the
// balance and the totals are read after it. Without a tracking manager the payment still stands
// and only the report is dropped.
void TrackPayment(const CComponentTimeLimitedEvent& event, int32_t prize, const Payment& paid)
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    if (!tracking)
        return;
    const PlayerProfile& profile = GetCurrentProfile();
    const GameDataManager& data = GameDataManager::GetInstance();
    // Car name and power are reported for the prize car only, and they are sent even when the
    // player took coins for it. The cash and coin prizes send 0 for both.
    const bool grand = prize == GrandPrize;
    Json::Value parameters(Json::objectValue);
    parameters["car_name"] = grand ? data.GetCarTrackingId(event.m_prizeCar) : 0;
    parameters["car_power"] = grand ? data.GetCarPowerWithRacemod(event.m_prizeCar) : 0;
    parameters["cash_balance"] = static_cast<Json::UInt>(profile.career.Cash);
    parameters["cash_earned"] = paid.cash;
    parameters["coins_earned"] = paid.coins;
    parameters["tle_event"] = event.m_itemId;
    parameters["tle_player_stars"] = StarTotal(event.m_id);
    parameters["tle_reward_type"] = kRewardTypeTimeLimitedEvent;
    parameters["tle_stars_threshold"] = StarsFor(event, prize);
    parameters["total_cash_earned"] = static_cast<Json::UInt>(profile.stats.CashEarned);
    parameters["total_coins_earned"] = static_cast<Json::UInt>(profile.stats.CoinsEarned);
    tracking->addEvent(TrackingTimeLimitedEventReward, parameters);
}

/// The brand's and the model's texts of a car; the car manager's default car for an id that it does not hold.
struct CarTexts
{
    int32_t brandId = -1;
    std::string brand;
    std::string model;
};

CarTexts DescribeCar(int32_t carId)
{
    const CTemplateRaceCar& car = CarManager::GetInstance().GetCar(carId);
    return {car.m_brandId, FindText(car.m_brandTextId), FindText(car.m_modelTextId)};
}

swfplayer::ASObject* GroupTab(swfplayer::Player* player, int32_t eventId, size_t index,
                              const CContainerEventGroups& group, const PlayerProfile::TimeLimitedEventData* record)
{
    const MiscItemsManager& items = MiscItemsManager::GetInstance();
    // The record can be null or hold fewer groups than the event's data, so the index is checked
    // before it is used. A group without an entry gets default flags instead of a read past the
    // end.
    const PlayerProfile::TimeLimitedEventGroup flags =
        record && index < record->TLgroups.size() ? record->TLgroups[index] : PlayerProfile::TimeLimitedEventGroup{};
    swfplayer::ASArray* races = NewArray(player);
    // The script receives race ids only, and ActionScript numbers are doubles. Details of a race
    // come from GetEventData, which takes such an id.
    for (const CContainerEvent_& race : group.m_events)
        races->push(swfplayer::ASValue(static_cast<double>(race.m_eventId)));
    // A group counts as missed only while TLmiss is set and TLcoins is not: with both set, bMissed
    // is false. The price is the same for each group, as it belongs to the item and not to the
    // group. Events() is used here without a test, because the caller has already found the event
    // through the same manager.
    return ScriptObject(player)
        .Set("index", static_cast<int32_t>(index))
        .Set("ownedStars", Events()->GetGroupTotal(eventId, index))
        .Set("sTitle", FindText(group.m_titleTextId))
        .Set("bMissed", flags.TLmiss && !flags.TLcoins)
        .Set("bTimeLocked", !flags.TLtime)
        .Set("price", items.GetItemPrice(MiscItem::MissedEventGroup))
        .Set("priceType", static_cast<int32_t>(items.GetItemPriceType(MiscItem::MissedEventGroup)))
        .Set("events", swfplayer::ASValue(races))
        .Get();
}

}  // namespace

// Describes an event with all its groups. When the movie has no player or the id is unknown,
// call.result is left untouched, so the script gets no object at all rather than one with empty
// fields.
void GetTimeLimitedEventData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    const int32_t eventId = IntArg(call, 0);
    const CComponentTimeLimitedEvent* event = FindEvent(eventId);
    if (!player || !event)
        return;
    // A null record is allowed here: a player who has not entered the event still gets its tabs,
    // built with default flags.
    const PlayerProfile::TimeLimitedEventData* record = GetCurrentProfile().FindTimeLimitedEventData(eventId);
    swfplayer::ASArray* tabs = NewArray(player);
    // Tabs keep the order of the event's groups, and each carries its index, which is also the
    // index into TLgroups and the one given to GetGroupTotal.
    for (size_t index = 0; index < event->m_groups.size(); ++index)
        tabs->push(GroupTab(player, eventId, index, event->m_groups[index], record));
    *call.result = ScriptObject(player)
                       .Set("arrTabs", swfplayer::ASValue(tabs))
                       .Set("id", event->m_id)
                       .Set("carID", event->m_carId)
                       .Set("coinPrizeStars", event->m_coinPrizeStars)
                       .Set("coinPrize", event->m_coinPrize)
                       .Set("cashPrizeStars", event->m_cashPrizeStars)
                       .Set("cashPrize", event->m_cashPrize)
                       .Set("prizeCar", event->m_prizeCar)
                       .Set("prizeCarCoins", PrizeCarCoins(*event))
                       .Get();
}

void GetTLEStatus(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    const TimeLimitedEventManager* events = Events();
    if (!player)
        return;
    // Id is the running event and other is a second one to offer beside it. Other is sent as
    // offlineID only when it differs: with current event 7 and racing event 7 the script gets id 7
    // and offlineID -1, while racing event 5 gives offlineID 5.
    int32_t id = events ? events->GetCurrentEventId() : -1;
    int32_t other = events ? events->GetRacingEventId() : -1;
    int32_t secondsLeft = events ? events->GetCurrentEventSecondsLeft() : 0;
    int32_t duration = events ? events->GetCurrentEventDuration() : 0;
    int32_t brandId = -1;
    if (const CComponentTimeLimitedEvent* running = FindEvent(id))
    {
        const CarManager& cars = CarManager::GetInstance();
        // The index is checked because GetCar would answer an unknown id with its default car, and
        // the script would then show that car's brand. Here an unknown car leaves -1.
        if (const int index = cars.GetCarIndex(running->m_prizeCar); index >= 0)
            brandId = cars.GetCarAt(index).m_brandId;
    }
    else
    {
        // With no running event the previous one is offered instead, and the times are cleared so
        // that no countdown is shown for it.
        other = events ? events->GetPreviousEventId() : -1;
        secondsLeft = 0;
        duration = 0;
    }
    // This comes after the choice above and overrides it: without a synced server time neither
    // event can be trusted to be running or over. Both ids become -1, so offlineID is -1 too, and
    // the script can tell this case apart through isServerTimeRequestActive.
    if (!IsServerTimeSynced())
    {
        id = -1;
        other = -1;
        secondsLeft = 0;
        duration = 0;
    }
    *call.result = ScriptObject(player)
                       .Set("hasInternet", COnlineManager::isNetworkReachable())
                       .Set("isServerTimeRequestActive", IsServerTimeRequestActive())
                       .Set("id", id)
                       .Set("carBrand", std::string())
                       .Set("carModel", std::string())
                       .Set("carBrandId", brandId)
                       .Set("remainingTime", secondsLeft)
                       .Set("totalTime", duration)
                       .Set("offlineID", other == id ? -1 : other)
                       .Get();
}

void GetPrevTLEStatus(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const TimeLimitedEventManager* events = Events();
    // Needs a synced time, as GetTLEStatus does. When there is no previous event the stars are
    // given as 0 without asking the manager about id -1.
    const int32_t previous = events && IsServerTimeSynced() ? events->GetPreviousEventId() : -1;
    *call.result =
        ScriptObject(player).Set("id", previous).Set("ownedStarsCount", previous == -1 ? 0 : StarTotal(previous)).Get();
}

void GetEventData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const int32_t eventId = IntArg(call, 0);
    const GameDataManager& data = GameDataManager::GetInstance();
    const PlayerProfile& profile = GetCurrentProfile();
    // Null for a race without a record in the profile; the play count and the last rank are then
    // sent as 0.
    const PlayerProfile::EventData* record = profile.FindEventData(eventId);
    // The type also decides where the laps come from: a knockout race takes the alternative lap
    // count, the others the usual one.
    const RaceType type = data.GetRaceEventType(eventId);
    const int32_t trackId = data.GetRaceEventTrackId(eventId);
    // A race outside any bracket is never reported as locked, whatever IsRaceEventUnlocked says
    // about it. Races in a bracket follow that check.
    constexpr int kNoBracket = -1;
    *call.result =
        ScriptObject(player)
            .Set("eventID", eventId)
            .Set("isCompleted", data.IsRaceEventCompleted(eventId))
            .Set("eventNameStr", FindText(data.GetRaceEventNameId(eventId)))
            .Set("locked", data.GetRaceEventBracketId(eventId) != kNoBracket && !data.IsRaceEventUnlocked(eventId))
            .Set("trackID", trackId)
            .Set("trackLogo", FindTrack(GetTrackList(), trackId).m_logo)
            .Set("laps",
                 type == RaceType::Knockout ? data.GetRaceEventAltLaps(eventId) : data.GetRaceEventLaps(eventId))
            .Set("eventType", static_cast<int32_t>(type))
            .Set("totalGoldMedals", data.GetEventGoldMedals(eventId))
            .Set("totalSilverMedals", data.GetEventSilverMedals(eventId))
            .Set("totalBronzeMedals", data.GetEventBronzeMedals(eventId))
            .Set("timeToComplete", swfplayer::ASValue(static_cast<double>(data.GetRaceEventTimeToComplete(eventId))))
            .Set("numTimesPlayed", record ? record->timesPlayed : 0)
            .Set("lastRankOnFinish", record ? record->lastRank : 0)
            .Set("numStars", profile.GetEventBest(eventId))
            .Get();
}

void GetTLECarData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const CarTexts car = DescribeCar(IntArg(call, 0));
    *call.result =
        ScriptObject(player).Set("brandId", car.brandId).Set("sCarBrand", car.brand).Set("sCarModel", car.model).Get();
}

void GetTLEVisualsData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    const TimeLimitedEventManager* events = Events();
    const int32_t eventId = IntArg(call, 0);
    const CComponentTimeLimitedEvent* event = FindEvent(eventId);
    if (!player || !events || !event)
        return;
    const CarTexts car = DescribeCar(event->m_prizeCar);
    // A copy of the translated text, changed in place. Its first placeholder becomes the brand in
    // white, a space and the model in yellow, so a translation can put the car's name anywhere in
    // the sentence.
    std::string winCar = GetText(kWinCarText);
    ReplaceFirst(winCar, "%car_name%",
                 MakeFontColorText(car.brand, kCarBrandColour) + " " + MakeFontColorText(car.model, kCarNameColour));
    *call.result = ScriptObject(player)
                       .Set("iconPath", events->GetEventIconPath(eventId))
                       .Set("strWinCar", winCar)
                       .Set("iconSize", std::string(TimeLimitedEventManager::GetTextureQualityKey()))
                       .Set("brandId", car.brandId)
                       .Set("strModel", car.model)
                       .Set("currentStars", events->GetEventTotal(eventId))
                       .Set("maxStars", events->GetEventMaxTotal(eventId))
                       .Get();
}

void GetTLERewardStatus(const FunctionCall& call)
{
    if (!MenuPlayer())
        return;
    // A missing record or a prize number outside 0 to 2 reads as BelowThreshold, so the script
    // sees nothing to claim.
    const int32_t* status = FindPrizeStatus(IntArg(call, 0), IntArg(call, 1));
    *call.result = static_cast<double>(status ? *status : BelowThreshold);
}

// Moves a prize to the status that the script asks for, and pays on the way if needed. From 0 to 1
// only marks it as reached; from 1 to 2, or straight to 3, pays it; from 2 to 3 pays nothing more.
// Asking for the present status does nothing.
void SetTLERewardStatus(const FunctionCall& call)
{
    const int32_t eventId = IntArg(call, 0);
    const int32_t prize = IntArg(call, 1);
    const int32_t wanted = IntArg(call, 2);
    const bool takeCoins = call.arg(3).toBool();
    const CComponentTimeLimitedEvent* event = FindEvent(eventId);
    int32_t* status = FindPrizeStatus(eventId, prize);
    if (!MenuPlayer() || !event || !status || *status == wanted)
        return;
    // Only a prize that waits is paid, once: the status moves past it before anything else can ask again.
    if (*status == Reached && wanted >= Taken)
    {
        // PayPrize is evaluated as an argument, so it runs before the tracking. The freemium bar
        // is refreshed last, when the new balance is in the profile.
        TrackPayment(*event, prize, PayPrize(*event, prize, takeCoins));
        MenuFreemium::SetFreemiumBarData();
    }
    *status = wanted;
}

// The short way to take a prize: it pays only from Reached, gives the car itself and never its
// coins, and sends no tracking event. Unlike SetTLERewardStatus it also saves the profile.
void ClaimTLEAward(const FunctionCall& call)
{
    if (!MenuPlayer())
        return;
    const int32_t eventId = IntArg(call, 0);
    const int32_t prize = IntArg(call, 1);
    const CComponentTimeLimitedEvent* event = FindEvent(eventId);
    if (int32_t* status = FindPrizeStatus(eventId, prize); event && status && *status == Reached)
    {
        PayPrize(*event, prize, false);
        *status = Taken;
    }
    // Reached even when nothing was paid, so a second call for a taken prize only saves and
    // refreshes again.
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    MenuFreemium::SetFreemiumBarData();
}

void ShareTLEAward(const FunctionCall& call)
{
    if (!MenuPlayer())
        return;
    const int32_t prize = IntArg(call, 1);
    // Only a taken prize can be shared, and only once, since Shared fails this test the next time.
    // The status moves on even if there is no social manager to post with.
    if (int32_t* status = FindPrizeStatus(IntArg(call, 0), prize); status && *status == Taken)
    {
        if (CSocialManager* social = CSocialManager::FindInstance())
            social->postTimeLimitedEventReward(prize);
        *status = Shared;
    }
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    MenuFreemium::SetFreemiumBarData();
}

void SelectTLEEventID(const FunctionCall& call)
{
    if (!MenuPlayer() || !g_game)
        return;
    // Set before the race is looked at, so that a call with race -1 selects the event alone and
    // leaves the earlier race and track as they were.
    g_game->m_timeLimitedEventId = IntArg(call, 0);
    const int32_t raceEventId = IntArg(call, 1);
    if (raceEventId == -1)
        return;
    // The menu and the game each keep the selected race, and the track index is derived from the
    // same id. The three have to change together, or a race would start on another race's track.
    MenuMain::m_selectedEventId = raceEventId;
    g_game->m_raceEventId = raceEventId;
    g_game->m_trackIndex =
        FindTrackIndex(GetTrackList(), GameDataManager::GetInstance().GetRaceEventTrackId(raceEventId));
}

void HasCurrentTLE(const FunctionCall& call)
{
    // True only with a synced server time, so the script is not told of a running event on the
    // word of the device's clock alone.
    const TimeLimitedEventManager* events = Events();
    *call.result = events && events->HasCurrentEvent() && IsServerTimeSynced();
}

void SetSetTLECamera(const FunctionCall& call)
{
    Camera* camera = g_game ? g_game->GetCurrentCamera() : nullptr;
    const int32_t mode = IntArg(call, 0);
    // Modes other than 0 and 1 are ignored, and without a camera the screen's configuration stays
    // unchanged as well.
    if (!camera || (mode != 0 && mode != 1))
        return;
    const int32_t preset = mode == 1 ? kBracketCameraPreset : kCarCameraPreset;
    // The choice is also written into the screen's state configuration, which outlives this call,
    // so the configuration and the live camera agree on the preset.
    GetStateConfig(ToInt(kBracketScreen)).cameraSetup = preset;
    const CameraPreset& wanted = GetCameraPreset(preset);
    // Presets are compared by address, which works because GetCameraPreset gives a reference to a
    // stored entry. The test avoids applying the preset that the camera already has.
    if (camera->GetPreset() != &wanted)
        camera->ApplyPreset(&wanted);
}

}  // namespace mainmenu
