/*
 * Moves coins and cash in and out of the career balances and keeps the earned, spent and per-day
 * totals beside them. A purchase goes through TrySpend, which asks CanAfford first and only then
 * lets Spend take the money, because the subtraction stops at 0 instead of failing. Balances and
 * totals change through the clamping Add below, while popups, tracking and CRM events are raised
 * along the way. AddXP raises the level too, and saves the profile only when the level has
 * changed.
 */
#include "Profile/PlayerProfile.h"

#include "App/Core/SharedKeys.h"
#include "Data/GameDataManager.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Saturate.h"
#include "host/Clock.h"

namespace
{

constexpr int64_t kSecondsPerDay = 86400;

/// Adds to a balance or a total, stopping at 0 and at the largest balance.
template <typename Total>
void Add(Total& total, int64_t amount)
{
    // The sum is made in 64 bits, so neither a negative amount nor a large one can wrap around
    // before the clamp.
    const int64_t value = static_cast<uint32_t>(total);
    // A total that already lies above kMaxBalance becomes its own limit: adding leaves it where it
    // is instead of cutting it down.
    const int64_t limit = std::max<int64_t>(value, PlayerProfile::kMaxBalance);
    total = static_cast<uint32_t>(std::clamp<int64_t>(value + amount, 0, limit));
}

/// Completes the pending spend event of a player who was short of nothing.
void ReportNoShortfall()
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    if (!tracking)
        return;
    Json::Value parameters(Json::objectValue);
    for (const char* name : {SharedKeys::Tracking::kOorCash, SharedKeys::Tracking::kOorCurrency})
    {
        // A value that is already pending, such as a shortfall left by ReportMissingCoins, is not
        // overwritten with 0.
        if (!tracking->hasPendingParam(name))
            parameters[name] = 0;
    }
    tracking->setPendingParams(parameters);
}

void ReportMissingCoins(int32_t missing, uint32_t balance)
{
    const int32_t valueInCash = PlayerProfile::ConvertCurrency(missing);
    ProfileMenuHooks::Get().ShowPopUpNEC(missing, valueInCash);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters;
        // The two parameters measure different things: the cash worth of the missing coins, and
        // the coins the player still holds.
        parameters[SharedKeys::Tracking::kOorCash] = static_cast<uint32_t>(valueInCash);
        parameters[SharedKeys::Tracking::kOorCurrency] = balance;
        tracking->setPendingParams(parameters);
    }
}

void ReportEmptyBalance(const char* currency)
{
    if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
    {
        Json::Value parameters;
        parameters[SharedKeys::Crm::kItem] = currency;
        crm->pushEvent(SharedKeys::Crm::kResourceEmpty, parameters);
    }
}

void ReportSpending(uint32_t coins, uint32_t cash)
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    // Only one currency is reported for a purchase; coins take precedence when both amounts are
    // non-zero.
    if (tracking && coins != 0)
        tracking->setCoinsSpendParams(ClampToInt(coins));
    else if (tracking && cash != 0)
        tracking->setCashSpendParams(ClampToInt(cash));
}

}  // namespace

void DailyStats::RollOver()
{
    // The day number is whole days of calendar time, so 172800 seconds give day 2. Any other day
    // than the stored one, earlier or later, resets all counters, so this has to run before a
    // daily counter is raised.
    if (const auto today = static_cast<uint32_t>(host::CalendarSeconds() / kSecondsPerDay); today != DayId)
        *this = {.DayId = today};
}

void PlayerProfile::AddCurrency(int32_t coins, int32_t cash, bool bought, bool countAsEarned)
{
    Add(career.Coins, coins);
    Add(career.Cash, cash);

    DailyStats& today = stats.DailyStats;
    today.RollOver();
    Add(bought ? today.CoinsIAP : today.CoinsGet, coins);
    Add(bought ? today.CashIAP : today.CashGet, cash);

    if (countAsEarned)
    {
        Add(stats.TrCoinsE, coins);
        Add(stats.TrCashE, cash);
    }
    // Bought currency can count towards the Tr totals above, but not towards these two.
    if (countAsEarned && !bought)
    {
        Add(stats.CoinsEarned, coins);
        Add(stats.CashEarned, cash);
    }
}

void PlayerProfile::AddCurrencyAmount(int32_t amount, bool isCoins)
{
    AddCurrency(isCoins ? amount : 0, isCoins ? 0 : amount, false, true);
    ProfileMenuHooks::Get().SetFreemiumBarData();
}

// Unlike AddCurrency, this and AddCash leave the daily counters alone.
void PlayerProfile::AddCoins(int32_t amount)
{
    Add(career.Coins, amount);
    Add(stats.CoinsEarned, amount);
    Add(stats.TrCoinsE, amount);
}

void PlayerProfile::AddCash(int32_t amount)
{
    Add(career.Cash, amount);
    Add(stats.CashEarned, amount);
    Add(stats.TrCashE, amount);
}

void PlayerProfile::SubtractCurrency(uint32_t coins, uint32_t cash)
{
    // Widening before the negation matters: negating a uint32_t would give a huge positive amount.
    Add(career.Coins, -int64_t{coins});
    Add(career.Cash, -int64_t{cash});
}

int32_t PlayerProfile::ConvertCurrency(int32_t coins)
{
    return PriceManager::GetInstance().ConvertCurrency(coins);
}

// Not a plain query: it also sets tracking parameters or shows a popup. When both currencies are
// short, only the coins are reported. A price of 500 coins against a balance of 300 reports 200
// missing.
bool PlayerProfile::CanAfford(uint32_t coins, uint32_t cash) const
{
    if (career.Coins >= coins && career.Cash >= cash)
    {
        ReportNoShortfall();
        return true;
    }
    if (career.Coins < coins)
        ReportMissingCoins(ClampToInt(coins - career.Coins), career.Coins);
    else
        ProfileMenuHooks::Get().ShowPopUpNotEnoughCash(ClampToInt(cash - career.Cash));
    return false;
}

bool PlayerProfile::CanAffordAmount(uint32_t amount, bool isCoins) const
{
    return isCoins ? CanAfford(amount, 0) : CanAfford(0, amount);
}

// The caller must have checked the balance. Spending 500 from 300 would leave 0 and still count
// 500 as spent.
void PlayerProfile::Spend(uint32_t coins, uint32_t cash)
{
    SubtractCurrency(coins, cash);
    if (coins != 0 && career.Coins == 0)
        ReportEmptyBalance(SharedKeys::Prices::kCoins);
    if (cash != 0 && career.Cash == 0)
        ReportEmptyBalance(SharedKeys::Prices::kCash);

    stats.DailyStats.RollOver();
    Add(stats.DailyStats.CoinsSpent, coins);
    Add(stats.DailyStats.CashSpent, cash);
    Add(stats.TrCoinsS, coins);
    Add(stats.TrCashS, cash);
    ReportSpending(coins, cash);
}

bool PlayerProfile::TrySpend(uint32_t coins, uint32_t cash)
{
    if (!CanAfford(coins, cash))
        return false;
    Spend(coins, cash);
    return true;
}

bool PlayerProfile::TrySpendAmount(uint32_t amount, bool isCoins)
{
    return isCoins ? TrySpend(amount, 0) : TrySpend(0, amount);
}

// Skips the shortage popup and its tracking, but a successful purchase is still reported by Spend.
bool PlayerProfile::TrySpendAmountSilently(uint32_t amount, bool isCoins)
{
    if ((isCoins ? career.Coins : career.Cash) < amount)
        return false;
    Spend(isCoins ? amount : 0, isCoins ? 0 : amount);
    return true;
}

void PlayerProfile::AddXP(uint32_t amount)
{
    // Both values must be taken before the XP is added, or they would no longer describe the state
    // before the award.
    progressBeforeAward = GetLevelProgress();
    levelBeforeAward = career.Lvl;
    Add(career.XP, amount);

    const GameDataManager& gameData = GameDataManager::GetInstance();
    int32_t level = ClampToInt(career.Lvl);
    // One award can pass several levels. If levels 4, 5 and 6 need 400, 900 and 1500 XP, a level 3
    // player who reaches 1000 goes straight to 5.
    while (level < gameData.GetMaxLevel() && career.XP >= static_cast<uint32_t>(gameData.GetLevelXP(level + 1)))
        ++level;
    if (level == ClampToInt(career.Lvl))
        return;

    career.Lvl = static_cast<uint32_t>(level);
    levelUp = true;
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->postLevelUp(level);
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
}

int32_t PlayerProfile::GetLevelProgress() const
{
    return GameDataManager::GetInstance().GetLevelProgressPercent(ClampToInt(career.XP));
}
