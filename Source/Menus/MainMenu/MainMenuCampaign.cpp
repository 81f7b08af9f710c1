// The campaign: its championships with their stars and awards, and the brackets with their events and cars.

#include "Menus/MainMenu/MainMenuCallbacks.h"
#include "Menus/MainMenu/MenuMain.h"

#include "App/Game.h"
#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mainmenu
{

namespace
{

// Filled with the missing count through FillFormat, while the text for one star is used as it
// stands.
constexpr int32_t kStarsMissingText = MakeTextId(1, 8);  ///< "%d" stars
constexpr int32_t kStarMissingText = MakeTextId(1, 9);   ///< one star
// Turns event counts into star totals: a championship of 8 events can give 24 stars.
constexpr int kStarsPerEvent = 3;

// False for a bracket with an empty car list. Such a bracket is open and is judged by tier, so
// callers test for the empty list first.
bool Lists(const CTemplateRaceBracket& bracket, int32_t carId)
{
    return std::ranges::count(bracket.m_carIds, carId, &CContainerCarIDFilters::m_carId) > 0;
}

/// Decided by the first event: marked unlocked, or enough stars earned over the whole campaign.
bool IsUnlocked(int32_t bracketId)
{
    // A bracket without events stays locked, since there is no first event to ask.
    const std::vector<int>& events = GameDataManager::GetInstance().GetBracketGroup(bracketId);
    return !events.empty() && GameDataManager::GetInstance().IsRaceEventUnlocked(events.front());
}

// Reads the requirement from the first event, the same one that IsUnlocked asks, so the lock and
// the star count shown beside it rest on one event. The bracket's own figure serves when it has no
// events.
int32_t RequiredStars(int32_t bracketId)
{
    const std::vector<int>& events = GameDataManager::GetInstance().GetBracketGroup(bracketId);
    return events.empty() ? GameDataManager::GetInstance().GetBracketRequiredStars(bracketId)
                          : GameDataManager::GetInstance().GetRaceEventRequiredStars(events.front());
}

/// The bracket to preselect for the current car; -1 when none.
int32_t FirstEquippedBracket(const CurrentCar& car)
{
    // Until the career screen's tutorial step is done, the match is strict: the bracket must list
    // exactly one car, and it must be the current one. Open brackets are passed over during that
    // time.
    const bool tutorialDone = GetCurrentProfile().IsTutorialDone(TutorialStep::CareerScreen);
    int32_t found = -1;
    int32_t fallback = -1;
    // Championship orders count from 1, so the loop includes the count itself. It ends with the
    // first championship that gives a result, which makes an earlier championship win over a
    // better match in a later one.
    for (int order = 1; order <= GameDataManager::GetInstance().GetChampionshipCount() && found == -1; ++order)
    {
        for (const int bracketId : GameDataManager::GetInstance().GetChampionshipBrackets(order))
        {
            const CTemplateRaceBracket& bracket = GameDataManager::GetInstance().GetBracket(bracketId);
            if (!tutorialDone)
            {
                if (bracket.m_carIds.size() == 1 && bracket.m_carIds.front().m_carId == car.id)
                    found = bracketId;
            }
            else if (bracket.m_carIds.empty())
            {
                // Keeps the first open bracket that suits the car but goes on searching, because a
                // bracket of the same championship that lists the car by id is preferred. Tier 0
                // suits a car of any tier, and also the tier of -1 that stands for no car.
                if (fallback == -1 && (bracket.m_tier == car.tier || bracket.m_tier == 0))
                    fallback = bracketId;
            }
            else if (Lists(bracket, car.id))
            {
                found = bracketId;
            }
            if (found != -1)
                break;
        }
        // The fallback counts once the whole championship has been searched. If it is still -1,
        // found stays -1 and the loop moves on to the next order.
        if (found == -1)
            found = fallback;
    }
    return found;
}

// Takes the championship's order, not its id. The array keeps the order in which the game data
// lists the brackets.
swfplayer::ASArray* BracketIds(swfplayer::Player* player, int order)
{
    swfplayer::ASArray* ids = NewArray(player);
    for (const int bracketId : GameDataManager::GetInstance().GetChampionshipBrackets(order))
        ids->push(swfplayer::ASValue(static_cast<double>(bracketId)));
    return ids;
}

// Returns a reference so that EnterCampaign and ExitCampaign can assign through it. Without a game
// the static takes the write, and that value is not carried over to a game created later.
bool& CampaignFlag()
{
    static bool offGame = false;
    return g_game ? g_game->m_campaign : offGame;
}

}  // namespace

// The championships

void EnterCampaign(const FunctionCall&)
{
    CampaignFlag() = true;
}

void ExitCampaign(const FunctionCall&)
{
    CampaignFlag() = false;
}

// Gives the movie the whole campaign in one object: an entry for each championship in rising
// order, with its bracket ids and star totals, and the bracket to preselect for the current car.
// The arrays and objects are all built in the main menu's player.
void GetCampaignChampionshipData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    swfplayer::ASArray* championships = NewArray(player);
    for (int order = 1; order <= GameDataManager::GetInstance().GetChampionshipCount(); ++order)
    {
        const CTemplateChampionship& championship = GameDataManager::GetInstance().GetChampionshipByIndex(order);
        championships->push(
            ScriptObject(player)
                .Set("championshipID", championship.m_id)
                .Set("championshipName", FindText(championship.m_nameTextId))
                .Set("order", order)
                .Set("ownedStarsCount", GameDataManager::GetInstance().GetChampionshipEarnedStars(order))
                .Set("maxStarCount", kStarsPerEvent * GameDataManager::GetInstance().GetChampionshipEventCount(order))
                .Set("arrBrackets", swfplayer::ASValue(BracketIds(player, order)))
                .Get());
    }
    *call.result = ScriptObject(player)
                       .Set("arrChampionships", swfplayer::ASValue(championships))
                       .Set("firstEquipedBracketID", FirstEquippedBracket(GetCurrentCar()))
                       .Get();
}

// Finds the championship whose next progress reward is closest and reports that reward. With one
// championship at 25 percent and a reward at 40, the gap is 15; another at 50 with a reward at 60
// has a gap of 10 and is chosen. The objects are built in the calling movie's player, so the main
// menu need not be loaded.
void GetCampaignChampionshipBottomMessageData(const FunctionCall& call)
{
    PlayerProfile& profile = GetCurrentProfile();
    const CTemplateChampionship* kept = nullptr;
    const CContainerRewardedCashOnProgress* award = nullptr;
    int64_t smallestGap = std::numeric_limits<int64_t>::max();
    for (int order = 1; order <= GameDataManager::GetInstance().GetChampionshipCount(); ++order)
    {
        // A championship in which no star has been earned does not compete for the message.
        if (GameDataManager::GetInstance().GetChampionshipEarnedStars(order) == 0)
            continue;
        const CTemplateChampionship& championship = GameDataManager::GetInstance().GetChampionshipByIndex(order);
        const PlayerProfile::ChampionshipData* record = profile.FindChampionshipData(championship.m_id);
        // Without a profile record there is neither a progress value nor a last reward to count
        // from.
        if (!record)
            continue;
        // ChLast is used as an index into the rewards, so -1 leads to the first one. Widening
        // before the addition keeps the largest 32-bit value from overflowing, and the range test
        // below then rejects it, along with a championship whose rewards are used up.
        const int64_t next = int64_t{record->ChLast} + 1;
        if (next < 0 || next >= static_cast<int64_t>(championship.m_progressRewards.size()))
            continue;
        const CContainerRewardedCashOnProgress& candidate = championship.m_progressRewards[next];
        // Falls below zero when progress has already passed the reward's percent, and such a
        // reward then beats those still ahead.
        const int64_t gap = int64_t{candidate.m_progressPercent} - record->ChPr;
        // The strict comparison lets the earlier championship win a tie.
        if (gap < smallestGap)
        {
            smallestGap = gap;
            kept = &championship;
            award = &candidate;
        }
    }
    // With no reward left to aim for, the call sets no result; award is non-null whenever kept is,
    // as both are set together.
    if (!kept)
        return;
    *call.result = ScriptObject(call.getPlayer())
                       .Set("coinsAward", award->m_coins)
                       .Set("cashAward", award->m_cash)
                       .Set("awardProgressPct", award->m_progressPercent)
                       .Set("chmpDisplayName", "<font color='#FF0101'>" + FindText(kept->m_nameTextId) + "</font>")
                       .Get();
}

// Collects the brackets that the current car can enter and adds up their stars. Two matching
// brackets with 5 and 4 events give a maxStarCount of 27, whatever has been earned in them.
void GetCarBracketsData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const CurrentCar car = GetCurrentCar();
    swfplayer::ASArray* brackets = NewArray(player);
    int32_t owned = 0;
    int32_t obtainable = 0;
    for (int order = 1; order <= GameDataManager::GetInstance().GetChampionshipCount(); ++order)
    {
        const std::vector<int>& ids = GameDataManager::GetInstance().GetChampionshipBrackets(order);
        for (size_t index = 0; index < ids.size(); ++index)
        {
            const CTemplateRaceBracket& bracket = GameDataManager::GetInstance().GetBracket(ids[index]);
            // An open bracket must have exactly the car's tier here; tier 0 gets no special
            // treatment, unlike in FirstEquippedBracket.
            const bool open = bracket.m_carIds.empty() ? bracket.m_tier == car.tier : Lists(bracket, car.id);
            if (!open)
                continue;
            // The owner is looked up from the bracket instead of being taken from the loop's
            // order, so the championship id and the index below always describe the same
            // championship.
            const CTemplateChampionship& owner = GameDataManager::GetInstance().GetChampionshipOfBracket(ids[index]);
            const std::vector<int>& ownerIds = GameDataManager::GetInstance().GetChampionshipBrackets(owner.m_order);
            // The index counts from 0 within the owner's full bracket list, not within the
            // filtered array that is sent.
            const auto position = std::ranges::find(ownerIds, ids[index]) - ownerIds.begin();
            brackets->push(ScriptObject(player)
                               .Set("championshipID", owner.m_id)
                               .Set("bracketID", ids[index])
                               .Set("bracketIndex", static_cast<int32_t>(position))
                               .Get());
            owned += GameDataManager::GetInstance().GetBracketEarnedStars(ids[index]);
            obtainable += kStarsPerEvent *
                          static_cast<int32_t>(GameDataManager::GetInstance().GetBracketGroup(ids[index]).size());
        }
    }
    *call.result = ScriptObject(player)
                       .Set("arrBrackets", swfplayer::ASValue(brackets))
                       .Set("carID", car.id)
                       .Set("ownedStarsCount", owned)
                       .Set("maxStarCount", obtainable)
                       .Get();
}

// The selection is held as an order, so the id is translated first. An id that gives a negative
// order leaves the present selection alone.
void SetCurrentChampionshipOrderById(const FunctionCall& call)
{
    const int32_t order = GameDataManager::GetInstance().GetChampionshipOrderIndex(IntArg(call, 0));
    if (order >= 0)
        MenuMain::m_currentChampionshipOrder = order;
}

void SetCurrentChampionshipByOrder(const FunctionCall& call)
{
    // Stores the argument as an order without translating it; undefined or NaN arrives as 0
    // through IntArg.
    MenuMain::m_currentChampionshipOrder = IntArg(call, 0);
}

void GetCurrentChampionshipByOrder(const FunctionCall& call)
{
    *call.result = static_cast<double>(MenuMain::m_currentChampionshipOrder);
}

void GetProfileAndCurrentCarData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const PlayerProfile& profile = GetCurrentProfile();
    // While a game exists, the car comes from its settings for slot 0 and not from the profile, so
    // the two can differ if the profile's car index has changed since.
    const int index = g_game ? g_game->GetCarSettings(0).GetCarIndex() : GetCurrentProfile().GetCurrentCarIndex();
    const CTemplateRaceCar& car = CarManager::GetInstance().GetCarAt(index);
    *call.result = ScriptObject(player)
                       .Set("playerLevel", static_cast<int32_t>(profile.career.Lvl.Get()))
                       .Set("carDrivetrain", static_cast<int32_t>(car.m_drivetrain))
                       .Set("carTier", car.m_tier)
                       .Set("carYear", car.m_year)
                       .Set("carWeight", car.m_weight)
                       .Set("carHP", MenuCarSelect::FittedPower(car))
                       .Set("carBrand", car.m_brandId)
                       .Set("carId", car.m_id)
                       .Get();
}

// The brackets

void GetChampionshipBrackets(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    // The movie passes an id while the bracket lists are kept by order, hence the translation
    // below. The same id is echoed in each entry.
    const int32_t championshipId = IntArg(call, 0);
    swfplayer::ASArray* brackets = NewArray(player);
    for (const int bracketId : GameDataManager::GetInstance().GetChampionshipBrackets(
             GameDataManager::GetInstance().GetChampionshipOrderIndex(championshipId)))
        brackets->push(ScriptObject(player).Set("bracketID", bracketId).Set("championshipID", championshipId).Get());
    *call.result = ScriptObject(player).Set("arrBrackets", swfplayer::ASValue(brackets)).Get();
}

// Takes no argument: it describes the bracket last played in the championship last selected. The
// setters for those two must therefore have run before, or the answer holds an empty event list
// and -1 for both ids.
void GetBracketEventData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    int32_t championshipId = -1;
    int32_t bracketId = -1;
    if (MenuMain::m_lastSelectedChampionshipId != -1)
    {
        const int order =
            GameDataManager::GetInstance().GetChampionshipOrderIndex(MenuMain::m_lastSelectedChampionshipId);
        // The id is read back from the championship that was found, and that id then picks the
        // remembered bracket.
        championshipId = GameDataManager::GetInstance().GetChampionshipByIndex(order).m_id;
        bracketId = MenuMain::m_lastPlayedBracket[championshipId];
    }
    // A null bracket, either because none is remembered or because the id finds nothing, is
    // allowed from here on: open becomes false and no events are added.
    const CTemplateRaceBracket* bracket =
        bracketId == -1 ? nullptr : GameDataManager::GetInstance().FindBracket(bracketId);
    const bool open = bracket && bracket->m_carIds.empty();
    const PlayerProfile& profile = GetCurrentProfile();

    // Created before the bracket is tested, so arrEvents is an array in every answer.
    swfplayer::ASArray* events = NewArray(player);
    if (bracket)
    {
        for (const int eventId : GameDataManager::GetInstance().GetBracketGroup(bracketId))
        {
            const CTemplateRaceEvent& event = GameDataManager::GetInstance().GetRaceEvent(eventId);
            // Null for an event without a record, which is then reported as played 0 times with a
            // last rank of -1.
            const PlayerProfile::EventData* record = profile.FindEventData(eventId);
            // A knockout is told by the cars that drop out, one a lap.
            const int laps = event.m_eventType == RaceType::Knockout ? event.m_opponents : event.m_laps;
            // What a time trial's lap must beat, in ms, fastest first.
            swfplayer::ASArray* targets = NewArray(player);
            // Rounding removes the error of the float: 62.35 s is stored slightly low and scales
            // to about 62349.998, which becomes 62350. Widening to double first keeps the
            // multiplication from adding an error of its own.
            for (const float seconds : {event.m_targetTime1, event.m_targetTime2, event.m_targetTime3})
                targets->push(swfplayer::ASValue(std::round(static_cast<double>(seconds) * 1000.0)));
            // The first target time goes out twice in different units: timeToComplete carries it
            // in seconds, targetTimesMs in milliseconds.
            events->push(ScriptObject(player)
                             .Set("eventID", eventId)
                             .Set("eventNameStr", FindText(event.m_nameTextId))
                             .Set("trackID", event.m_trackId)
                             .Set("laps", laps)
                             .Set("timeToComplete", swfplayer::ASValue(static_cast<double>(event.m_targetTime1)))
                             .Set("eventType", static_cast<int32_t>(event.m_eventType))
                             .Set("targetTimesMs", swfplayer::ASValue(targets))
                             .Set("isOpenBracket", open)
                             .Set("totalGoldMedals", GameDataManager::GetInstance().GetEventGoldMedals(eventId))
                             .Set("totalSilverMedals", GameDataManager::GetInstance().GetEventSilverMedals(eventId))
                             .Set("totalBronzeMedals", GameDataManager::GetInstance().GetEventBronzeMedals(eventId))
                             .Set("locked", !GameDataManager::GetInstance().IsRaceEventUnlocked(eventId))
                             .Set("trackLogo", FindTrack(GetTrackList(), event.m_trackId).m_logo)
                             .Set("isCompleted", GameDataManager::GetInstance().IsRaceEventCompleted(eventId))
                             .Set("numTimesPlayed", record ? record->timesPlayed : 0)
                             .Set("lastRankOnFinish", record ? record->lastRank : -1)
                             .Set("numStars", profile.GetEventBest(eventId))
                             .Get());
        }
    }
    *call.result = ScriptObject(player)
                       .Set("arrEvents", swfplayer::ASValue(events))
                       .Set("championshipID", championshipId)
                       .Set("bracketID", bracketId)
                       .Set("isOpenBracket", open)
                       .Get();
}

void GetBracketData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const int32_t bracketId = IntArg(call, 0);
    const CTemplateRaceBracket& bracket = GameDataManager::GetInstance().GetBracket(bracketId);
    // Goes by stars and events alone; GetBracketPreviewData also looks at the cars owned, so the
    // two can report a different lock for one bracket.
    const bool locked = !IsUnlocked(bracketId);
    std::string message;
    if (locked)
    {
        // Compares the requirement with the stars of the whole campaign. If 30 are needed and 28
        // are earned, the message is filled with 2; at 29 the separate text for a single star is
        // used.
        const int32_t missing = RequiredStars(bracketId) - GameDataManager::GetInstance().GetTotalEarnedStars();
        if (missing == 1)
        {
            message = GetText(kStarMissingText);
        }
        else
        {
            message = FillFormat(GetText(kStarsMissingText), {std::to_string(missing)});
        }
    }
    swfplayer::ASArray* cars = NewArray(player);
    // An open bracket lists no cars, so the array gets one entry: the owned car that fits, or -1
    // when there is none.
    if (bracket.m_carIds.empty())
    {
        cars->push(swfplayer::ASValue(static_cast<double>(GetCurrentProfile().GetOwnedCarInBracket(bracketId))));
    }
    else
    {
        std::vector<int32_t> ordered;
        // The order of the cars is left to MenuMain, so the array need not follow the order of
        // m_carIds.
        MenuMain::GetBracketCarOrder(bracketId, ordered);
        for (const int32_t carId : ordered)
            cars->push(swfplayer::ASValue(static_cast<double>(carId)));
    }
    *call.result =
        ScriptObject(player)
            .Set("bracketName", FindText(bracket.m_nameTextId))
            .Set("numStarsForBracket", RequiredStars(bracketId))
            .Set("isLocked", locked)
            .Set("unlockMessage", message)
            .Set("numStars", GameDataManager::GetInstance().GetBracketEarnedStars(bracketId))
            .Set("numEvents", static_cast<int32_t>(GameDataManager::GetInstance().GetBracketGroup(bracketId).size()))
            .Set("arrCars", swfplayer::ASValue(cars))
            .Get();
}

// Describes a bracket before it is entered. Unlike GetBracketData, it sends each listed car with
// its owned and equipped state, in the order of the template.
void GetBracketPreviewData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const int32_t bracketId = IntArg(call, 0);
    const CTemplateRaceBracket& bracket = GameDataManager::GetInstance().GetBracket(bracketId);
    const PlayerProfile& profile = GetCurrentProfile();
    // Besides marking the equipped car, this decides isOpenBracketForCurrentCar, which compares
    // tiers alone and can be true for a bracket that lists its cars.
    const CurrentCar current = GetCurrentCar();
    const bool open = bracket.m_carIds.empty();
    const bool noCar = profile.GetOwnedCarInBracket(bracketId) == -1;
    bool locked = !IsUnlocked(bracketId);
    // Enough stars do not open a bracket that the player has no car for. Tier 0 is exempt here
    // because it is not tied to one tier.
    if (open && bracket.m_tier != 0 && noCar)
        locked = true;
    // For tier 1 the need for an owned car extends to brackets that list their cars.
    if (bracket.m_tier == 1 && noCar)
        locked = true;

    swfplayer::ASArray* cars = NewArray(player);
    for (const CContainerCarIDFilters& car : bracket.m_carIds)
    {
        // A car without a record counts as not owned, and so does one whose St is zero.
        const PlayerProfile::CarsData* record = profile.GetCarData(car.m_carId);
        cars->push(ScriptObject(player)
                       .Set("carID", car.m_carId)
                       .Set("bOwned", record && record->St)
                       .Set("bEquipped", car.m_carId == current.id)
                       .Get());
    }
    *call.result =
        ScriptObject(player)
            .Set("bracketName", FindText(bracket.m_nameTextId))
            .Set("numStarsForBracket", RequiredStars(bracketId))
            .Set("isLocked", locked)
            .Set("isOpenBracketForCurrentCar", bracket.m_tier == current.tier || bracket.m_tier == 0)
            .Set("numStars", GameDataManager::GetInstance().GetBracketEarnedStars(bracketId))
            .Set("numEvents", static_cast<int32_t>(GameDataManager::GetInstance().GetBracketGroup(bracketId).size()))
            .Set("arrCars", swfplayer::ASValue(cars))
            .Set("isOpenBracket", open)
            .Set("bracketLogo", bracket.m_logo)
            .Get();
}

}  // namespace mainmenu
