// The challenge screens of the multiplayer movie: the received challenges, a new challenge and its draw of
// opponents, a revenge, the race's start.

#include "Data/MiscItemsManager.h"
#include "Data/TrackList.h"
#include "GameOptions/GameOptions.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/Callbacks/OnlinePurchases.h"
#include "Menus/Multiplayer/MenuMultiplayer.h"
#include "Menus/Multiplayer/MenuMultiplayerCallbacks.h"
#include "Menus/ScriptObject.h"
#include "Online/CChallenge.h"
#include "Online/CChallengeManager.h"
#include "Online/CTrackingManager.h"
#include "Race/Replay/CChallengeOpponent.h"
#include "Race/Replay/TrackCheckpointsData.h"
#include "swfplayer/builtins/ASArray.h"

#include <json/value.h>

namespace multiplayer
{

namespace
{

using menu_callbacks::NewArray;
using menu_callbacks::TextArg;

constexpr const char* kEntryLimitOption = "max_challenge_entries_mp";
constexpr int32_t kDefaultEntryLimit = 50;
/// Every challenge race runs two laps in the dry.
constexpr int32_t kChallengeLaps = 2;
constexpr int32_t kChallengeWeather = 0;
/// The race summary's "social_primary_event" of a revenge race.
constexpr int32_t kRevengeSummaryEvent = 109392;

/// The manager's states from 300 on are failures of the draw.
constexpr int32_t kFirstFailedState = 300;

/// Set by a revenge, so that the drawn opponents mark the one to beat; not saved.
bool g_revengeMode = false;

/// What the list shows of a received challenge's status: status 1 is 2, 2 is 1, 3 is 0, any other -1.
int32_t ListType(int32_t status)
{
    switch (status)
    {
    case 1: return 2;
    case 2: return 1;
    case 3: return 0;
    default: return -1;
    }
}

// One price type serves both a new challenge and a reroll, because `GetAllChallenges` and
// `GetChallengeData` both ask for the same item here.
int32_t PriceType()
{
    return static_cast<int32_t>(MiscItemsManager::GetInstance().GetItemPriceType(MiscItem::Challenge));
}

// The member names are the contract with the movie, which finds the values by these exact strings;
// a renamed key would simply read as undefined there.
swfplayer::ASObject* ChallengeEntry(swfplayer::Player& player, const CChallenge& challenge)
{
    return ScriptObject(player)
        .Set("id", challenge.id)
        .Set("enemyName", challenge.player_display_name)
        .Set("enemyCarId", challenge.car_id)
        .Set("enemuAvatarURL", "")
        .Set("rating", challenge.rating)
        .Set("type", ListType(challenge.challenge_status))
        .Get();
}

// The caller decides `toRevenge` from the opponent's place and `g_revengeMode`; the opponent
// itself does not know that it is the one to beat.
swfplayer::ASObject* OpponentEntry(swfplayer::Player& player, const CChallengeOpponent& opponent, bool toRevenge)
{
    // An opponent may come without a recorded run. The pointer is tested below, and such an
    // opponent is sent with car id 0.
    const boost::shared_ptr<TrackCheckpointsData> run = opponent.GetCheckpointsData();
    return ScriptObject(player)
        .Set("name", opponent.GetDisplayName())
        .Set("difficulty", opponent.difficulty)
        .Set("carId", run ? run->header.carId : 0)
        .Set("rating", opponent.GetRating())
        .Set("opponentToRevenge", toRevenge)
        .Get();
}

// The enumerator goes to the movie as its plain number, so reordering `OnlinePurchaseResult` would
// change what the movie understands by an answer.
void AnswerPurchase(const FunctionCall& fn, OnlinePurchaseResult result)
{
    *fn.result = static_cast<int>(result);
}

}  // namespace

bool IsChallengeRevengeMode()
{
    return g_revengeMode;
}

void GetAllChallenges(const FunctionCall& fn)
{
    // Cleared before the early return, so asking for the list ends a revenge even when no
    // multiplayer movie is loaded.
    g_revengeMode = false;
    // Leaving here does not touch the result and marks no challenge as viewed.
    if (!MenuMultiplayer::GetLoaded())
        return;
    swfplayer::Player& player = *fn.getPlayer();
    swfplayer::ASArray* entries = NewArray(fn);
    // The limit counts after an entry is added, so a limit of 0 or below still lists the last challenge.
    const int32_t limit = GameOptions::GetIntValue(kEntryLimitOption, kDefaultEntryLimit);
    const auto& challenges = CChallengeManager::GetInstance().getChallenges();
    // Walks backwards from the end of the list. With 60 challenges and a limit of 50, entries 59
    // down to 10 are sent and marked viewed; the break comes before `setViewed` reaches entries 9
    // to 0, so those are left as they were.
    for (auto it = challenges.rbegin(); it != challenges.rend(); ++it)
    {
        (*it)->setViewed();
        entries->push(swfplayer::ASValue(ChallengeEntry(player, **it)));
        if (entries->size() >= limit)
            break;
    }
    fn.result->setObject(ScriptObject(player)
                             .Set("arr", entries)
                             .Set("newChallengePrice", GetChallengeEntryPrice(false, false))
                             .Set("newChallengeFinalPricePro", GetChallengeEntryPrice(true, false))
                             .Set("newChallengePriceType", PriceType())
                             .Get());
}

void CreateNewChallenge(const FunctionCall& fn)
{
    // Cleared before the purchase and whatever its result, so a refused purchase also ends the
    // marking of a revenge opponent.
    g_revengeMode = false;
    // The last argument tells the two purchases apart: false for a new challenge here, true for a
    // new draw in `ChallengeReroll`.
    AnswerPurchase(fn, BuyChallengeEntry(fn.arg(0).toBool(), fn.arg(1).toBool(), false));
}

void RevengeChallenge(const FunctionCall& fn)
{
    CChallengeManager::GetInstance().revengeChallenge(TextArg(fn, 0));
    // Stays set through rerolls, retries and repeated reads of the challenge data, until
    // `GetAllChallenges` or `CreateNewChallenge` clears it.
    g_revengeMode = true;
    // Tracking is optional: without its manager the revenge goes ahead and only the summary
    // parameter is left out.
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->setEventSummaryParam("social_primary_event", Json::Value(kRevengeSummaryEvent));
}

void StartChallengeRace(const FunctionCall& /*fn*/)
{
    CChallengeManager::GetInstance().startRaceWhenReady();
}

void GetChallengeStatus(const FunctionCall& fn)
{
    CChallengeManager& challenges = CChallengeManager::GetInstance();
    // Read once, so that the three flags and the test after the reply all speak of the same state;
    // 299 is not a failure, 300 is the first.
    const int32_t state = challenges.getState();
    fn.result->setObject(ScriptObject(*fn.getPlayer())
                             .Set("is_loading", state < CChallengeManager::kReady)
                             .Set("is_failed", state >= kFirstFailedState)
                             .Set("is_canceled", state == CChallengeManager::kCancelled)
                             .Get());
    // The search is cancelled only after the reply is built. Done earlier, with the state read
    // after it, the movie might never be told of the failure.
    if (state >= kFirstFailedState)
        challenges.cancelSearch();
}

void GetChallengeData(const FunctionCall& fn)
{
    const CChallengeManager& challenges = CChallengeManager::GetInstance();
    // Holding a shared pointer keeps the challenge alive until the whole reply is built.
    const boost::shared_ptr<CChallenge> current = challenges.getCurrentChallenge();
    // Before any challenge is made or chosen there is nothing to show.
    if (!current)
        return;
    swfplayer::Player& player = *fn.getPlayer();
    swfplayer::ASArray* opponents = NewArray(fn);
    // Each opponent keeps its place in the draw: if place 1 is empty, places 0 and 2 are still
    // written at 0 and 2, where pushing would shift the later ones. The place matters, since in
    // revenge mode the opponent at 0 is the one to beat.
    const auto& drawn = challenges.getOpponents();
    for (size_t index = 0; index < drawn.size(); ++index)
        if (drawn[index])
            opponents->setAt(static_cast<int>(index),
                             swfplayer::ASValue(OpponentEntry(player, *drawn[index], g_revengeMode && index == 0)));
    // The win and lose figures are those of the first and the last place; nothing is sent for the
    // places between.
    fn.result->setObject(ScriptObject(player)
                             .Set("arrOpponents", opponents)
                             .Set("trackId", current->track_id)
                             .Set("trackLogo", FindTrack(GetTrackList(), current->track_id).m_logo)
                             .Set("laps", kChallengeLaps)
                             .Set("weather", kChallengeWeather)
                             .Set("rerollPriceType", PriceType())
                             .Set("rerollPrice", GetChallengeEntryPrice(current->isPro, false))
                             .Set("winPoints", challenges.getFirstPlacePoints())
                             .Set("losePoints", challenges.getLastPlacePoints())
                             .Set("winCoins", challenges.getFirstPlaceCoins())
                             .Set("loseCoins", challenges.getLastPlaceCoins())
                             .Set("isPro", current->isPro)
                             .Get());
}

void ChallengeReroll(const FunctionCall& fn)
{
    AnswerPurchase(fn, BuyChallengeEntry(false, false, true));
}

void CancelChallenge(const FunctionCall& fn)
{
    // The manager removes by position, so the id is first turned into an index. An id that is not
    // listed changes nothing.
    CChallengeManager& challenges = CChallengeManager::GetInstance();
    const std::string id = TextArg(fn, 0);
    const auto& listed = challenges.getChallenges();
    for (size_t index = 0; index < listed.size(); ++index)
        if (listed[index]->id == id)
        {
            // The index holds only for the list as it was searched, so the loop must end with the
            // removal; going on would walk a list that has just shifted.
            challenges.removeChallenge(static_cast<int32_t>(index));
            return;
        }
}

void CancelChallengeSearch(const FunctionCall& /*fn*/)
{
    CChallengeManager::GetInstance().cancelSearch();
}

void RetryChallengeSearch(const FunctionCall& fn)
{
    // Goes to the manager directly and not through `BuyChallengeEntry`, so there is no purchase
    // and no result for the movie. The revenge marking is left as it was.
    CChallengeManager::GetInstance().addChallenge(fn.arg(0).toBool());
}

}  // namespace multiplayer
