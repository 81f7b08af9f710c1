// The awards of a championship as the player's progress passes their thresholds, the bonuses of a time-limited
// event's groups, the campaign's stars, and the two race-mode flags of the coming race.

#include "App/Game.h"
#include "Data/GameDataManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MainMenu/MenuMain.h"
#include "Menus/MenuCallbacks.h"
#include "Online/CTrackingManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/core/object/ASObject.h"

#include <json/value.h>

#include <algorithm>

namespace
{

using namespace menu_callbacks;

constexpr int kTimeLimitedEventRewardType = 121593;

/// The next award of the current championship, when its threshold is reached; null otherwise.
const CContainerRewardedCashOnProgress* FindDueAward(const CTemplateChampionship& championship,
                                                     const PlayerProfile::ChampionshipData* data)
{
    if (!data)
        return nullptr;
    // ChLast is the index of the last award paid, so the next one follows it. The sum is made in
    // 64 bits so that it cannot overflow; a negative result becomes a huge size_t and fails the
    // size check.
    const size_t next = static_cast<size_t>(int64_t{data->ChLast} + 1);
    const auto& awards = championship.m_progressRewards;
    // The size check comes first, as it guards both reads of the next award. A negative threshold
    // counts as 0, because the progress is unsigned. With thresholds 10, 25 and 50, ChLast at 0
    // and ChPr at 30, next is 1 and 30 reaches 25, so the second award is due; once it is paid,
    // next is 2 and 30 is below 50, so the answer is null.
    if (next >= awards.size() || data->ChPr < static_cast<uint32_t>(std::max(awards[next].m_progressPercent, 0)))
        return nullptr;
    return &awards[next];
}

// Only reports, and changes nothing in the profile. It finds the award through the same
// FindDueAward as the claim, so the two agree while the record stays as it is.
void GetChampionshipProgress(const FunctionCall& fn)
{
    const int order = MenuMain::m_currentChampionshipOrder;
    const CTemplateChampionship& championship = GameDataManager::GetInstance().GetChampionshipByIndex(order);
    const PlayerProfile::ChampionshipData* data = GetCurrentProfile().FindChampionshipData(championship.m_id);
    const CContainerRewardedCashOnProgress* award = FindDueAward(championship, data);

    swfplayer::ASObject* answer = Answer(fn);
    answer->setMember("chmpIdx", order);
    answer->setMember("bShowNewAwards", award != nullptr);
    answer->setMember("chmPct", data ? static_cast<int>(data->ChPr) : 0);
    answer->setMember("awardProgressPct", award ? award->m_progressPercent : 0);
    answer->setMember("coinsAward", award ? award->m_coins : 0);
    answer->setMember("cashAward", award ? award->m_cash : 0);
}

/// Pays the next award once its threshold is reached. The profile is saved by the next save.
void ClaimChampionshipProgressRewards(const FunctionCall&)
{
    const int order = MenuMain::m_currentChampionshipOrder;
    const CTemplateChampionship& championship = GameDataManager::GetInstance().GetChampionshipByIndex(order);
    PlayerProfile& profile = GetCurrentProfile();
    PlayerProfile::ChampionshipData* data = profile.FindChampionshipData(championship.m_id);
    // The award is worked out afresh instead of being taken from the movie, so a repeated call
    // pays nothing unless the next threshold has been reached too. One call pays one award;
    // progress that has passed two thresholds needs two calls.
    const CContainerRewardedCashOnProgress* award = FindDueAward(championship, data);
    if (!award)
        return;
    // From here on FindDueAward looks at the following award. The pointer stays good, since it
    // points into the championship's template and not into the record.
    ++data->ChLast;
    profile.AddCurrency(award->m_coins, award->m_cash, false, true);
    RefreshCurrencyBar();
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["championship_progress"] = award->m_progressPercent;
        parameters["championship_tier"] = order;
        parameters["cash_balance"] = profile.career.Cash.Get();
        parameters["cash_earned"] = award->m_cash;
        parameters["coins_earned"] = award->m_coins;
        tracking->addEvent(TrackingChampionshipProgress, parameters);
    }
}

/// A group is complete when each of its races has been won with at least one star; a group without races is.
bool IsGroupComplete(const PlayerProfile& profile, const CContainerEventGroups& group)
{
    return std::ranges::all_of(
        group.m_events, [&](const CContainerEvent_& event) { return profile.GetEventBest(event.m_eventId) > 0; });
}

/// The record of an event that the manager and the profile both know; null otherwise.
PlayerProfile::TimeLimitedEventData* FindEventRecord(int eventId, const CComponentTimeLimitedEvent*& event)
{
    // The event is handed back even when the profile has no record of it, so callers test the
    // returned record: when that is not null, the event is not null either.
    event = TimeLimitedEventManager::GetInstance().FindEvent(eventId);
    return event ? GetCurrentProfile().FindTimeLimitedEventData(eventId) : nullptr;
}

// Reports the first group, in order, that is complete, not missed and not yet paid; -1 means none.
// Once ClaimTLEProgressRewards has paid it, the next call passes over it and can report a later
// one.
void GetTLEGroupProgress(const FunctionCall& fn)
{
    const int eventId = IntArg(fn, 0);
    const CComponentTimeLimitedEvent* event = nullptr;
    const PlayerProfile::TimeLimitedEventData* data = FindEventRecord(eventId, event);
    int found = -1;
    // The record is tested first, because without it the event may be null. Groups and records are
    // paired by index, so the shorter list ends the walk: 5 groups against 3 records looks at 0 to
    // 2.
    for (size_t group = 0; data && group < event->m_groups.size() && group < data->TLgroups.size(); ++group)
    {
        const PlayerProfile::TimeLimitedEventGroup& record = data->TLgroups[group];
        if (!record.TLmiss && !record.TLaward && IsGroupComplete(GetCurrentProfile(), event->m_groups[group]))
        {
            found = static_cast<int>(group);
            break;
        }
    }

    swfplayer::ASObject* answer = Answer(fn);
    answer->setMember("tleId", eventId);
    answer->setMember("bShowNewAwards", found != -1);
    answer->setMember("groupIdx", found);
    answer->setMember("groupBonus", found == -1 ? 0 : event->m_groups[static_cast<size_t>(found)].m_bonus);
}

/// Pays a group's bonus once. The profile is saved by the next save.
void ClaimTLEProgressRewards(const FunctionCall& fn)
{
    const int eventId = IntArg(fn, 0);
    const int group = IntArg(fn, 1);
    const CComponentTimeLimitedEvent* event = nullptr;
    PlayerProfile::TimeLimitedEventData* data = FindEventRecord(eventId, event);
    // The group number comes from the movie, so it is held against both lists before either is
    // indexed; a null record ends the test before the event is read.
    const bool known = data && group >= 0 && group < static_cast<int>(event->m_groups.size()) &&
                       group < static_cast<int>(data->TLgroups.size());
    if (known && !data->TLgroups[static_cast<size_t>(group)].TLaward)
    {
        PlayerProfile& profile = GetCurrentProfile();
        const int bonus = event->m_groups[static_cast<size_t>(group)].m_bonus;
        // This flag stops a second payment, and GetTLEGroupProgress skips a group that has it.
        data->TLgroups[static_cast<size_t>(group)].TLaward = true;
        // The bonus is paid in cash: AddCurrency takes the coins first, here 0.
        profile.AddCurrency(0, bonus, false, true);
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        {
            const int total = TimeLimitedEventManager::GetInstance().GetEventTotal(eventId);
            Json::Value parameters(Json::objectValue);
            parameters["car_name"] = 0;
            parameters["car_power"] = 0;
            parameters["cash_balance"] = profile.career.Cash.Get();
            parameters["cash_earned"] = bonus;
            parameters["coins_earned"] = 0;
            parameters["tle_event"] = event->m_itemId;
            parameters["tle_player_stars"] = total;
            parameters["tle_stars_threshold"] = total;
            parameters["tle_reward_type"] = kTimeLimitedEventRewardType;
            parameters["total_cash_earned"] = profile.stats.CashEarned;
            parameters["total_coins_earned"] = profile.stats.CoinsEarned;
            tracking->addEvent(TrackingTimeLimitedEventReward, parameters);
        }
    }
    RefreshCurrencyBar();
}

void GetTotalStarsInCampaign(const FunctionCall& fn)
{
    *fn.result = GameDataManager::GetInstance().GetTotalEarnedStars();
}

// Without a game the answer is false, and the setters below do nothing.
void IsInCampaign(const FunctionCall& fn)
{
    *fn.result = g_game && g_game->m_campaign;
}

void IsInTLEMode(const FunctionCall& fn)
{
    *fn.result = g_game && g_game->m_inTLEMode;
}

// Writes the same m_campaign flag that IsInCampaign reads. It is independent of m_inTLEMode:
// turning one on does not turn the other off, so a change of mode has to set both.
void SetIsInChampionshipMode(const FunctionCall& fn)
{
    if (g_game)
        g_game->m_campaign = BoolArg(fn, 0);
}

void SetIsInTLEMode(const FunctionCall& fn)
{
    if (g_game)
        g_game->m_inTLEMode = BoolArg(fn, 0);
}

// Movies call by the names on the left, so renaming one cuts off the movies that use it, while the
// functions can be renamed freely.
constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBIsInCampaign", IsInCampaign},
    {"CBIsInTLEMode", IsInTLEMode},
    {"CBGSetIsInChampionshipMode", SetIsInChampionshipMode},
    {"CBGSetIsInTLEMode", SetIsInTLEMode},
    {"CBGetChampionshipProgress", GetChampionshipProgress},
    {"CBClaimChampionshipProgressRewards", ClaimChampionshipProgressRewards},
    {"CBGetTLEGroupProgress", GetTLEGroupProgress},
    {"CBClaimTLEProgressRewards", ClaimTLEProgressRewards},
    {"CBGetTotalStarsInCampaign", GetTotalStarsInCampaign},
};

}  // namespace

void RegisterMenuProgressCallbacks()
{
    Register(kCallbacks);
}
