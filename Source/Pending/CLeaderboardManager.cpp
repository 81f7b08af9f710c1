/*
 * Computes how many seconds of server time are left in the current calendar month and in the week,
 * which ends as Monday begins.
 */
#include "Online/CLeaderboardManager.h"

#include "Online/COnlineManager.h"

#include <chrono>

// With no network nothing is ever cached.

void CLeaderboardManager::reset() {}

namespace
{

using namespace std::chrono;

sys_seconds ServerTime()
{
    return sys_seconds(seconds(COnlineManager::GetInstance().getServerTime()));
}

int32_t SecondsUntil(sys_seconds end, sys_seconds now)
{
    return static_cast<int32_t>((end - now).count());
}

}  // namespace

int32_t CLeaderboardManager::secondsToMonthEnd()
{
    const sys_seconds now = ServerTime();
    const year_month_day today{floor<days>(now)};
    // Adding a month carries into the year, so December gives January of the next one.
    const year_month nextMonth = year_month(today.year(), today.month()) + months(1);
    return SecondsUntil(sys_days(nextMonth / 1), now);
}

int32_t CLeaderboardManager::secondsToWeekEnd()
{
    const sys_seconds now = ServerTime();
    const sys_days today = floor<days>(now);
    // Weekday differences wrap into 0 to 6: Wednesday gives 5, and Monday's 0 becomes 7 below.
    const days toMonday = Monday - weekday(today);
    return SecondsUntil(today + (toMonday == days(0) ? days(7) : toMonday), now);
}
