/*
 * Reads the framework's clock and the host's calendar, and splits calendar seconds into local
 * fields. Each getter converts its argument anew and keeps no state, so fields belong together
 * only when they are asked for with the same time.
 */
#include "swfplayer/core/io/Time.h"

#include "dravo/core/Clock.h"
#include "host/Clock.h"

#include <ctime>

namespace swfplayer
{
namespace
{

constexpr int kFirstYear = 1900;

std::tm localFields(int64_t time)
{
    const std::time_t seconds = time;
    std::tm fields{};
    // A time that cannot be converted gives all-zero fields: month day 0 and full year 1900.
    return localtime_r(&seconds, &fields) ? fields : std::tm{};
}

}  // namespace

uint64_t getTicksMs()
{
    return dravo::GetMilliseconds();
}

int64_t getSystemTime()
{
    return host::CalendarSeconds();
}

int getLocalSeconds(int64_t time)
{
    return localFields(time).tm_sec;
}

int getLocalMinutes(int64_t time)
{
    return localFields(time).tm_min;
}

int getLocalHours(int64_t time)
{
    return localFields(time).tm_hour;
}

int getLocalMonthDay(int64_t time)
{
    return localFields(time).tm_mday;
}

int getLocalMonth(int64_t time)
{
    return localFields(time).tm_mon;
}

int getLocalYear(int64_t time)
{
    return localFields(time).tm_year;
}

int getLocalFullYear(int64_t time)
{
    return localFields(time).tm_year + kFirstYear;
}

int getLocalWeekday(int64_t time)
{
    return localFields(time).tm_wday;
}

}  // namespace swfplayer
