/*
 * Answers the script calls of the race result screens. The movie calls native functions by name;
 * RegisterCallbacks ties those names to the handlers, which read the finished race through the hud
 * functions, add values from the profile, the achievements manager and the event data, and return
 * script objects built with ResultObject. Other handlers act on the player's choice: restart,
 * continue, replay, share, or open a profile. The state kept between calls is the static list of
 * qualification bots with the event it was made for: the ranking request fills it, a restart
 * leaves it alone, and continuing clears it.
 */
#include "Menus/Race/MenuReward.h"

#include "App/Core/GameRandom.h"
#include "App/Core/SharedKeys.h"
#include "App/Text/StringManager.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuManager.h"
#include "Menus/Multiplayer/MenuMultiplayerCallbacks.h"
#include "Menus/Race/MenuHUD.h"
#include "Menus/Race/RaceMenuLinks.h"
#include "Menus/Race/RankingEstimates.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Opponents/OpponentCarSettings.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <json/value.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kAwardCount = 7;  // Reward types 1 to 7; 0 is the race result itself.

swfplayer::ASValue Number(double value)
{
    return swfplayer::ASValue(value);
}

/// A new object of the player that made the call.
class ResultObject
{
public:
    // The object is held by a plain pointer and this class has no destructor, so the object
    // outlives its builder. RowObject relies on that when it returns Get() from a local
    // ResultObject.
    explicit ResultObject(const swfplayer::FunctionCall& call) : m_object(new swfplayer::ASObject(call.getPlayer())) {}

    // Returning the builder lets calls be chained, while a separate later Set can still add a
    // member under a condition, as RowObject does with the points.
    ResultObject& Set(const char* name, const swfplayer::ASValue& value)
    {
        m_object->writeMember(swfplayer::String(name), value);
        return *this;
    }

    swfplayer::ASObject* Get() const { return m_object; }

private:
    swfplayer::ASObject* m_object;
};

// The start values are also the answer for a race that belongs to no event: type -1, no stars, no
// open bracket.
struct EventValues
{
    int eventType = -1;
    int stars = 0;
    bool openBracket = false;
};

// An event id of -1 returns the defaults before any table lookup. The last argument of
// ComputeEventStars is true for an event outside the brackets, and IsOpenBracket is asked only
// once a bracket is known to exist.
EventValues ReadEventValues(const hud::RaceEndFacts& race)
{
    const int eventId = race.eventId;
    if (eventId == -1)
        return {};
    const GameDataManager& data = GameDataManager::GetInstance();
    const int bracket = data.GetRaceEventBracketId(eventId);
    const RaceType type = data.GetRaceEventType(eventId);
    return {.eventType = static_cast<int>(type),
            .stars = GameDataManager::ComputeEventStars(type, race.finishPosition, race.starsMultiplier,
                                                        bracket == kNoBracket),
            .openBracket = bracket != kNoBracket && data.IsOpenBracket(bracket)};
}

// The handlers that fill call.result test this first and leave the result untouched when the
// rewards movie is not loaded.
bool IsRewardsMovieLoaded()
{
    return hud::IsMovieLoaded(kMovieRewardsMenu);
}

struct RaceRewards
{
    int xp = 0;
    int coins = 0;
    int cash = 0;
};

// A daily race pays one amount in one currency and returns early, so it reports neither XP nor
// level rewards. In other races XP and coins come from the placement, and cash comes only from the
// levels gained during the race.
RaceRewards ReadRaceRewards(const hud::RaceEndFacts& race, int level, int levelAtStart)
{
    const hud::PlacementReward paid = hud::ReadPlacementReward(race.finishPosition);
    RaceRewards rewards;
    if (race.dailyRace)
    {
        // A daily kind other than these two leaves all three rewards at zero.
        constexpr int kCoins = 0;
        constexpr int kCash = 1;
        if (paid.dailyKind == kCash)
            rewards.cash = paid.dailyAmount;
        else if (paid.dailyKind == kCoins)
            rewards.coins = paid.dailyAmount;
        return rewards;
    }
    rewards.xp = paid.xp;
    rewards.coins = paid.coins;
    // Sums the reward of each level gained, leaving out the level held at the start. Going from
    // level 4 to level 6 adds the rewards of 5 and 6; with no level gained the loop does not run
    // and cash stays 0.
    for (int reached = levelAtStart + 1; reached <= level; ++reached)
        rewards.cash += GameDataManager::GetInstance().GetLevelReward(reached);
    return rewards;
}

void EndRewind()
{
    hud::EndRewind();
}

/// The race's three target lap times in ms, in the order of their grades; a time trial shows them with the best lap.
swfplayer::ASValue TargetTimes(const swfplayer::FunctionCall& call, const hud::RaceEndFacts& race)
{
    auto* times = new swfplayer::ASArray(call.getPlayer());
    for (const int ms : race.targetTimesMs)
        times->push(Number(ms));
    return swfplayer::ASValue(times);
}

}  // namespace

MenuReward::MenuReward(const MenuMovieDesc& row) : BaseMenu<MenuReward>(row) {}

MenuReward::~MenuReward() = default;

// No result data is sent per frame; the movie fetches it through the callbacks when it needs it.
void MenuReward::update(int dtMs, bool passOn)
{
    FlashFX::update(dtMs, passOn);
}

void MenuReward::OnLoaded()
{
    ResetCursors();
}

// Emptying the list is what forces new bots, because BuildBotsQualificationData keeps only a list
// that has entries. The event id is reset along with it, so that the two always describe the same
// set.
void MenuReward::ClearBotsQualificationData()
{
    s_botsQualificationData.clear();
    s_botsEventId = -1;
}

// The callbacks that leave the result screens, and the race-end data

struct MenuRewardCallbacks
{
    // Puts back the time scale and ends the rewind before the race state is reset. RollOver has to
    // come before the increment, or the restart would be added to the daily counters as they stood
    // before it. Unlike RaceEndContinue, this keeps the qualification bots, so the repeated race
    // shows the same rivals.
    static void RaceEndRestart(const swfplayer::FunctionCall&)
    {
        hud::ResetTimeScale();
        EndRewind();
        AchievementsManager::GetInstance().ResetForRace();
        DailyStats& daily = GetCurrentProfile().stats.DailyStats;
        daily.RollOver();
        ++daily.Restarts;
        hud::RefreshPlayerCarSetup();
    }

    static void RaceEndReplay(const swfplayer::FunctionCall&) { hud::StartReplayPaused(); }

    // Shares the first two steps with RaceEndRestart, but also drops the bots, so the next
    // qualification draws new ones even if it is for the same event.
    static void RaceEndContinue(const swfplayer::FunctionCall&)
    {
        hud::ResetTimeScale();
        EndRewind();
        MenuReward::ClearBotsQualificationData();
    }

    // The level is read from the profile at the time of the call, while the level and progress at
    // the start come from the achievements manager. A level-up is reported when the two levels
    // differ, so the race's XP must already be in the profile by then.
    static void GetRaceEndData(const swfplayer::FunctionCall& call)
    {
        if (!IsRewardsMovieLoaded())
            return;

        const PlayerProfile& profile = GetCurrentProfile();
        const AchievementsManager& achievements = AchievementsManager::GetInstance();
        const GameDataManager& data = GameDataManager::GetInstance();
        const hud::RaceEndFacts race = hud::ReadRaceEndFacts();
        const int position = race.finishPosition;
        const int level = static_cast<int>(profile.career.Lvl.Get());
        const int levelAtStart = achievements.GetLevelAtRaceStart();
        const RaceRewards rewards = ReadRaceRewards(race, level, levelAtStart);

        // Holds the numbers of the reward types that have an entry, in rising order: entries for
        // types 2 and 5 give [2, 5], and no entries give an empty array.
        auto* awards = new swfplayer::ASArray(call.getPlayer());
        for (int award = 1; award <= kAwardCount; ++award)
            if (achievements.HasEndRaceEntry(award))
                awards->push(Number(award));

        // XP still needed for the next level, never negative. With a threshold of 1200, a player
        // holding 950 gets 250, and one already at 1300 gets 0 instead of -100.
        const int remainingXP = std::max(data.GetLevelXP(level + 1) - static_cast<int>(profile.career.XP.Get()), 0);
        const EventValues event = ReadEventValues(race);

        ResultObject result(call);
        // The progress towards the next level is raised to at least 1, so 0 percent is sent as 1;
        // the progress at race start is sent unchanged.
        result.Set("remainingXP", Number(remainingXP))
            .Set("awards", awards)
            .Set("nFinishPosition", Number(position))
            .Set("nCurrentLevel", Number(level))
            .Set("nNextLevelXpPercent", Number(std::max(profile.GetLevelProgress(), 1)))
            .Set("nRewardXp", Number(rewards.xp))
            .Set("nRewardCoins", Number(rewards.coins))
            .Set("nRewardCash", Number(rewards.cash))
            .Set("medalReward", Number(race.medalReward))
            .Set("isLevelUp", levelAtStart != level)
            .Set("previousLevel", Number(levelAtStart))
            .Set("nPrevLevelXpPercent", Number(achievements.GetLevelProgressAtRaceStart()))
            .Set("isOpenBracketEvent", event.openBracket)
            .Set("eventStars", Number(event.stars))
            .Set("eventType", Number(event.eventType))
            .Set("starsBonus", Number(race.starsMultiplier))
            .Set("isRaceSuccessful", race.raceWon)
            .Set("raceType", Number(race.raceType))
            .Set("bestLapMs", Number(race.bestLapMs))
            .Set("targetTimesMs", TargetTimes(call, race))
            .Set("score", Number(race.score));
        call.result->setObject(result.Get());
    }
};

// Rankings

namespace
{

// A bot has a single time, used both as its finish time and as its best lap. No racer is set here,
// which is why the code that uses row.racer tests it first.
RankingEntry BotRow(const MenuReward::BotsQualificationData& bot, int place)
{
    const CComponentCarInfo& car = CarManager::GetInstance().GetCar(bot.carId);
    RankingEntry row;
    row.carId = bot.carId;
    row.place = place;
    row.name = bot.name;
    row.brandText = car.m_brandTextId;
    row.modelText = car.m_modelTextId;
    row.carTier = car.m_tier;
    row.finishTimeMs = bot.timeMs;
    row.bestLapMs = bot.timeMs;
    row.avatar = bot.avatar;
    return row;
}

// The two times are parameters because the caller may replace the recorded ones with estimates.
// The stages array is always present, but stays empty in a qualification and for a row without a
// racer.
swfplayer::ASObject* RowObject(const swfplayer::FunctionCall& call, const RankingEntry& row, int shownTime,
                               int shownBestLap, bool qualification, bool challengeRace)
{
    auto* stages = new swfplayer::ASArray(call.getPlayer());
    if (!qualification && row.racer)
        for (int stage : hud::UpgradeStagesOf(*row.racer))
            stages->push(Number(stage));

    // A missing string manager or an unknown index becomes an empty string, so a null pointer
    // never reaches the script value.
    const auto text = [](int index) {
        const char* found = g_stringManager ? g_stringManager->FindText(index) : nullptr;
        return found ? found : "";
    };

    ResultObject object(call);
    object.Set("raceCarIndex", Number(row.raceCarIndex))
        .Set("upgradeStages", stages)
        .Set("carId", Number(row.carId))
        .Set("rank", Number(row.place))
        .Set("playerName", row.name.c_str())
        .Set("brand", text(row.brandText))
        .Set("model", text(row.modelText))
        .Set("carTier", Number(row.carTier))
        .Set("avatarURL", row.avatar.c_str())
        .Set("isPlayer", row.isPlayer)
        .Set("isPlayerWithCredential", !row.credential.empty())
        .Set("playerTime", MenuHUD::FormatTime(shownTime, 1).c_str())
        .Set("bestLapTime", MenuHUD::FormatTime(shownBestLap, 1).c_str());
    // A challenge race sends the points even when they are 0; elsewhere a row with 0 points has no
    // such member at all.
    if (row.points != 0 || challengeRace)
        object.Set("playerPoints", Number(row.points));
    return object.Get();
}

}  // namespace

struct MenuRankingCallbacks
{
    // Collects the rows of the racers, adds the bots in a qualification, sorts, and only then
    // fills in times for the cars behind the player. The rows keep raw milliseconds until
    // RowObject turns them into text.
    static void GetRankingData(const swfplayer::FunctionCall& call)
    {
        if (!IsRewardsMovieLoaded())
            return;

        const hud::RaceEndFacts race = hud::ReadRaceEndFacts();
        const auto raceType = static_cast<RaceType>(race.raceType);
        const bool qualification = raceType == RaceType::Qualification;
        const bool kingOfTheHill = raceType == RaceType::KingOfTheHill;
        const EventValues event = ReadEventValues(race);

        std::vector<RankingEntry> rows = hud::CollectRankingRows(kingOfTheHill);

        int playerPlace = 0;
        float playerTime = 0.0f;
        float playerDistance = 0.0f;
        // The front row as collected serves as the player's and is the yardstick for the estimates
        // below. It has to be read here, since adding bots and sorting can move another row to the
        // front.
        if (!rows.empty() && rows.front().racer)
        {
            playerPlace = rows.front().place;
            playerTime = static_cast<float>(rows.front().finishTimeMs);
            playerDistance = rows.front().racer->GetStoredDistanceCovered();
        }

        if (qualification)
        {
            // Passing the static list lets repeated requests for the same event show the same
            // bots.
            MenuReward::BuildBotsQualificationData(MenuReward::s_botsQualificationData);
            for (size_t k = 0; k < MenuReward::s_botsQualificationData.size() && k < 3; ++k)
            {
                // Places the bots around the player by skipping the player's own place. With the
                // player second, the three bots get 1, 3 and 4; with the player first, 2, 3 and 4;
                // with the player fourth, 1, 2 and 3.
                const int place =
                    static_cast<int>(k) + 1 < playerPlace ? static_cast<int>(k) + 1 : static_cast<int>(k) + 2;
                rows.push_back(BotRow(MenuReward::s_botsQualificationData[k], place));
            }
        }

        // King of the hill ranks by points, highest first; other race types rank by place, lowest
        // first. std::sort promises no order among rows with equal points, which the next step
        // makes up for.
        std::sort(rows.begin(), rows.end(), [kingOfTheHill](const auto& a, const auto& b) {
            return kingOfTheHill ? a.points > b.points : a.place < b.place;
        });

        const int finishPosition = race.finishPosition;
        // Makes the player's row agree with the finish position when the sort by points put it
        // elsewhere. A player who finished second but was sorted to index 2 changes places with
        // the row at index 1. The range test keeps a position below 1 or beyond the last row from
        // being used as an index.
        if (kingOfTheHill && finishPosition >= 1 && finishPosition <= static_cast<int>(rows.size()) &&
            !rows[finishPosition - 1].isPlayer)
        {
            const auto player = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.isPlayer; });
            if (player != rows.end())
                std::iter_swap(player, rows.begin() + (finishPosition - 1));
        }

        const bool oneLap = race.lapCount == 1;
        const bool challengeRace = hud::IsChallengeRace();
        auto* ranking = new swfplayer::ASArray(call.getPlayer());
        for (const RankingEntry& row : rows)
        {
            // A qualification is decided by the best lap, so that stands in for the finish time.
            int shownTime = qualification ? row.bestLapMs : row.finishTimeMs;
            const float distance = row.racer ? row.racer->GetStoredDistanceCovered() : 0.0f;
            // Only cars placed behind the player get an estimate, worked out from the player's
            // time and distance and their own distance. Cars ahead, the player, and rows without a
            // racer keep their recorded time.
            if (row.place > playerPlace && row.racer)
                shownTime = ranking::EstimateFinishTime(playerTime, playerDistance, distance, shownTime);
            int shownBestLap = row.bestLapMs;
            // A best lap of 0 means that none was recorded. It is then estimated from the finish
            // time chosen above, so this must follow that step.
            if (shownBestLap == 0 && row.racer)
                shownBestLap = oneLap ? shownTime
                                      : ranking::EstimateBestLap(playerTime, row.racer->GetStoredLapDistanceLeft(),
                                                                 distance, shownTime);
            // In a one-lap race the lap is the whole race, so both columns show the same time even
            // if a best lap was recorded. A shown time of 61230 ms appears as "01:01.23" in each.
            if (oneLap)
                shownBestLap = shownTime;
            ranking->push(RowObject(call, row, shownTime, shownBestLap, qualification, challengeRace));
        }

        ResultObject result(call);
        result.Set("arrRanking", ranking)
            .Set("eventType", Number(event.eventType))
            .Set("isRaceSuccessful", race.raceWon)
            .Set("finishPosition", Number(finishPosition))
            .Set("eventStars", Number(event.stars))
            .Set("starsBonus", Number(race.starsMultiplier));
        call.result->setObject(result.Get());
    }

    /// (racer index, own profile): the profile explorer shows the player's own profile, or that racer's, which the
    /// social manager reads by the racer's online credential. Only the opponents of a challenge race carry one; the
    /// movie offers the button only on their rows.
    static void OpenProfileExplorer(const swfplayer::FunctionCall& call)
    {
        constexpr int kOwnProfile = 1;
        constexpr int kOtherProfile = 0;
        const bool own = call.arg(1).toBool();
        hud::SetPlayerProfileMode(own ? kOwnProfile : kOtherProfile);
        // The player's own profile needs no credential and no request, so setting the mode is
        // enough.
        if (own)
            return;
        const std::string credential = hud::RacerCredentialAt(call.arg(0).toInt());
        if (CSocialManager* social = CSocialManager::FindInstance(); social && !credential.empty())
            social->loadRequestedProfile(credential);
    }
};

// Fills the list with three bots whose times are the race's target laps. A race without an event
// leaves the list empty.
void MenuReward::BuildBotsQualificationData(std::vector<BotsQualificationData>& list)
{
    // A list made for another event is stale: a restart keeps the bots, another event must not show them.
    const hud::RaceEndFacts race = hud::ReadRaceEndFacts();
    const int eventId = race.eventId;
    // A list with entries is kept if it belongs to the caller, or if it is the static one and was
    // made for this event. Static bots of event 12 are reused for event 12 but replaced for event
    // 15.
    if (!list.empty() && (&list != &s_botsQualificationData || s_botsEventId == eventId))
        return;
    list.clear();
    if (eventId == -1)
        return;

    const GameDataManager& data = GameDataManager::GetInstance();
    const int bracket = data.GetRaceEventBracketId(eventId);
    const int playerCar = GetCurrentProfile().GetCurrentCarId();
    std::vector<int> bracketCars;
    std::vector<CarSettings> opponents;
    // Chooses where the bots' cars come from. A bracket that lists cars supplies them itself; a
    // bracket with an empty list falls back to opponents of the same tier as the player's car;
    // without a bracket both lists stay empty.
    if (bracket != kNoBracket)
    {
        for (const CContainerCarIDFilters& car : data.GetBracket(bracket).m_carIds)
            bracketCars.push_back(car.m_carId);
        if (bracketCars.empty())
        {
            const int tier = CarManager::GetInstance().GetCar(playerCar).m_tier;
            BuildOpponentCarSettings(CarFilter{.requiredTier = tier}, opponents);
        }
    }

    std::vector<std::string> names;
    std::vector<std::string> avatars;
    PickBotIdentities(3, &names, &avatars);
    // Guarantees three entries for the loop below even if fewer identities were picked; the
    // missing ones become empty strings.
    names.resize(3);
    avatars.resize(3);

    const int count = static_cast<int>(bracketCars.size());
    for (size_t k = 0; k < 3; ++k)
    {
        // The player's car is the default and stays in use without a bracket, with exactly one
        // listed car, or when no opponents were found.
        int carId = playerCar;
        // Each bot draws for itself, so two may drive the same car. With four listed cars, a draw
        // of 10 gives index 2, the third car.
        if (count >= 2)
            carId = bracketCars[static_cast<size_t>(GameRandomState.Next() % count)];
        else if (bracket != kNoBracket && count == 0 && !opponents.empty())
            carId = opponents[static_cast<size_t>(GameRandomState.Next() % static_cast<int>(opponents.size()))].carId;
        // Bot k takes target time k, so the list's order is also the order in which GetRankingData
        // hands out places.
        list.push_back({.carId = carId, .name = names[k], .timeMs = race.targetTimesMs[k], .avatar = avatars[k]});
    }
    // The event is remembered only for the static list. Recording it for a caller's own list would
    // make stale static bots look current.
    if (&list == &s_botsQualificationData)
        s_botsEventId = eventId;
}

// Level-up, upgrade suggestion, replay controls, sharing and tracking

struct MenuRewardExtraCallbacks
{
    static void SetLevelUp(const swfplayer::FunctionCall& call) { GetCurrentProfile().levelUp = call.arg(0).toBool(); }

    // The upgrade members are present only when the current car has profile data and can still be
    // upgraded. Otherwise the movie gets just the two flags, which are false in either case.
    static void GetSuggestionUpgrade(const swfplayer::FunctionCall& call)
    {
        if (!IsRewardsMovieLoaded())
            return;

        ResultObject result(call);
        result.Set("suggestBoost", false);

        PlayerProfile& profile = GetCurrentProfile();
        const PlayerProfile::CarsData* car = profile.GetCarData(profile.GetCurrentCarId());
        if (car && profile.CanUpgradeCar(profile.GetCurrentCarId()))
        {
            // The category is drawn at random from those that PickRaisableCategory accepts, so
            // repeated calls can suggest different upgrades. The suggested stage is the one after
            // the car's current stage: a category at stage 2 suggests stage 3.
            const int category = menu_callbacks::PickRaisableCategory(car->Upg, [] { return GameRandomState.Next(); });
            const int stage = static_cast<int>(car->Upg[static_cast<size_t>(category)]) + 1;
            const CTemplateUpgrade& upgrade =
                GameDataManager::GetInstance().GetUpgrade(static_cast<UpgradeType>(category), stage);

            const auto text = [](const char* found) { return found ? found : ""; };
            const StringManager* strings = g_stringManager;
            result
                .Set("upgrName",
                     text(strings ? strings->GetText(menu_callbacks::kUpgradeCategoryNameTexts[category]) : nullptr))
                .Set("stage", Number(stage))
                .Set("upgrType", Number(category))
                .Set("promoDescription", text(strings ? strings->FindText(upgrade.m_value13) : nullptr))
                .Set("upgrDescription", text(strings ? strings->FindText(upgrade.m_nameTextId) : nullptr));
            // The item's name is noted when the suggestion is made, before the player answers; the
            // cancel and buy callbacks below record the answer under a separate key.
            if (CTrackingManager* tracking = CTrackingManager::FindInstance())
                tracking->setSummaryParam("inst_upd_it_name", Json::Value(upgrade.m_value14));
        }
        result.Set("canUseRaceMode", false);
        call.result->setObject(result.Get());
    }

    static void PauseReplay(const swfplayer::FunctionCall&) { hud::PauseReplay(); }

    static void PlayReplayFwd(const swfplayer::FunctionCall&) { hud::PlayReplay(1.0f); }

    // The sign sets the direction: the same speed as forward play, but running backwards.
    static void PlayReplayBack(const swfplayer::FunctionCall&) { hud::PlayReplay(-1.0f); }

    static void RaceEndShare(const swfplayer::FunctionCall& call)
    {
        if (IsRewardsMovieLoaded())
            hud::PostRaceResult(call.arg(0).toInt(), call.arg(1).toInt());
    }

    static void RaceEndGetShareStatus(const swfplayer::FunctionCall& call)
    {
        if (!IsRewardsMovieLoaded())
            return;
        // Any stored value other than the three below, including that of a result not yet shared,
        // is reported as idle.
        const char* status = "idle";
        switch (AchievementsManager::GetInstance().GetEndRaceValue(call.arg(0).toInt()))
        {
        case SharingStatus::InProgress: status = "inprogress"; break;
        case SharingStatus::Success: status = "success"; break;
        case SharingStatus::Failed: status = "failed"; break;
        default: break;
        }
        ResultObject result(call);
        result.Set("sharingStatus", status);
        call.result->setObject(result.Get());
    }

    // Cancelling and buying write to the same summary key with different values. Without a
    // tracking manager nothing is recorded.
    static void SetInstantUpgradeSummary(TRACKING_EVENTS value)
    {
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
            tracking->setSummaryParam(SharedKeys::Tracking::kInstUpd, Json::Value(value));
    }

    static void TrackingInstantUpgradeCancel(const swfplayer::FunctionCall&)
    {
        SetInstantUpgradeSummary(TrackingInstantUpgradeCancelled);
    }

    static void TrackingInstantUpgradeBuy(const swfplayer::FunctionCall&)
    {
        SetInstantUpgradeSummary(TrackingInstantUpgradeBought);
    }

    static void TrackingShareVisible(const swfplayer::FunctionCall&)
    {
        menu_callbacks::TrackShareShown(TrackingShareFromRaceResult);
    }
};

void MenuReward::RegisterCallbacks()
{
    using R = MenuRewardCallbacks;
    using K = MenuRankingCallbacks;
    using E = MenuRewardExtraCallbacks;
    // The strings are the names under which the movie looks up its functions, so they must match
    // the movie letter for letter, unusual spellings included. Renaming a handler is harmless;
    // changing its string cuts the movie off from it.
    const std::pair<const char*, swfplayer::NativeCallback> callbacks[] = {
        {"CBRaceEndRestart", R::RaceEndRestart},
        {"CBRaceEndReplay", R::RaceEndReplay},
        {"CBRaceEndContinue", R::RaceEndContinue},
        {"CBCgetRaceEndData", R::GetRaceEndData},
        {"CBGetRankingData", K::GetRankingData},
        {"CBSetLevelUp", E::SetLevelUp},
        {"CBMenuRankingOpenProfileExporer", K::OpenProfileExplorer},
        // The explorer's three answers are the multiplayer menu's: the profile chosen here, and the player's own.
        {"CBMenuProfileExplorerGetProfileToDisplayData", multiplayer::ProfileExplorerGetProfileToDisplayData},
        {"CBMenuProfileExplorerGetLocalProfileToDisplayData", multiplayer::ProfileExplorerGetLocalProfileToDisplayData},
        {"CBMenuProfileExplorerIsDataReady", multiplayer::ProfileExplorerIsDataReady},
        {"CBGetSuggestionUpgrade", E::GetSuggestionUpgrade},
        {"CBPauseReplay", E::PauseReplay},
        {"CBPlayReplayFwd", E::PlayReplayFwd},
        {"CBPlayReplayBack", E::PlayReplayBack},
        {"CBRaceEndShare", E::RaceEndShare},
        {"CBRaceEndGetShareStatus", E::RaceEndGetShareStatus},
        {"CBTrackingInstantUpgradeCancel", E::TrackingInstantUpgradeCancel},
        {"CBTrackingInstantUpgradeBuy", E::TrackingInstantUpgradeBuy},
        {"CBTrackingShareVisible", E::TrackingShareVisible},
    };
    for (const auto& [name, callback] : callbacks)
        swfplayer::registerNativeFunction(name, callback);
}
