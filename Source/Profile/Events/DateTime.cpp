/*
 * Converts between second counts and fixed-layout date texts, through std::tm. Parsing goes by
 * character positions alone, and the formatting functions share one strftime helper.
 */
#include "Profile/Events/DateTime.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace
{

constexpr size_t kSecondsPosition = 17;

int ReadField(std::string_view text, size_t position, size_t length)
{
    return std::atoi(std::string(text.substr(position, length)).c_str());
}

std::tm ToCalendar(uint32_t time, std::tm* (*convert)(const std::time_t*, std::tm*))
{
    const std::time_t seconds = time;
    std::tm calendar{};
    convert(&seconds, &calendar);
    return calendar;
}

[[gnu::format(strftime, 1, 0)]] std::string Format(const char* layout, const std::tm& calendar)
{
    char text[32];
    return {text, std::strftime(text, sizeof(text), layout, &calendar)};
}

}  // namespace

// A text of exactly 17 characters has no seconds, which then read as 0. A shorter one must be
// turned away first, because substr throws when its position lies past the end.
uint32_t ParseDateTime(std::string_view text)
{
    if (text.size() < kSecondsPosition)
        return 0;
    std::tm calendar{};
    // std::tm counts years from 1900 and months from 0, so 2013-06 becomes 113 and 5.
    calendar.tm_year = ReadField(text, 0, 4) - 1900;
    calendar.tm_mon = ReadField(text, 5, 2) - 1;
    calendar.tm_mday = ReadField(text, 8, 2);
    calendar.tm_hour = ReadField(text, 11, 2);
    calendar.tm_min = ReadField(text, 14, 2);
    calendar.tm_sec = ReadField(text, kSecondsPosition, 2);
    // Dates before 1970 become 0, and those beyond 32 bits become UINT32_MAX instead of wrapping.
    return static_cast<uint32_t>(std::clamp<int64_t>(timegm(&calendar), 0, UINT32_MAX));
}

std::string FormatDateTime(uint32_t time)
{
    return Format("%Y-%m-%d %H:%M:%SZ", ToCalendar(time, gmtime_r));
}

std::string FormatLocalDateTime(std::string_view utcText)
{
    return Format("%Y-%m-%d %H:%M:%S", ToCalendar(ParseDateTime(utcText), localtime_r));
}

LocalDateTimeTexts SplitLocalDateTime(uint32_t time)
{
    const std::tm local = ToCalendar(time, localtime_r);
    return {Format("%Y", local), Format("%m", local), Format("%d", local), Format("%H:%M", local)};
}
