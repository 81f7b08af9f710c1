#pragma once

#include <cstdint>

namespace swfplayer
{

/// The framework's clock in milliseconds, for budgets and blinking.
uint64_t getTicksMs();

/// The same clock, as the time that scripts read.
inline uint64_t getClockMs()
{
    return getTicksMs();
}

/// Seconds since 1970.
int64_t getSystemTime();

/// A calendar time in seconds, as milliseconds.
constexpr int64_t getDateTime(int64_t time)
{
    return time * 1000;
}

/// Calendar times are whole seconds.
constexpr int getDateMilliseconds(int64_t)
{
    return 0;
}

// The fields of a calendar time in the local time zone.
int getLocalSeconds(int64_t time);
int getLocalMinutes(int64_t time);
int getLocalHours(int64_t time);
int getLocalMonthDay(int64_t time);  ///< 1 to 31
int getLocalMonth(int64_t time);     ///< 0 to 11
int getLocalYear(int64_t time);      ///< years since 1900
int getLocalFullYear(int64_t time);
int getLocalWeekday(int64_t time);  ///< 0 is Sunday

}  // namespace swfplayer
