#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Times are seconds since 1970 UTC. Texts have the fixed layout "2013-06-20 18:00:00".

/// Reads the text as UTC, whatever its separators. A text that ends before the seconds' position gives 0.
uint32_t ParseDateTime(std::string_view text);

/// The time in UTC, followed by "Z".
std::string FormatDateTime(uint32_t time);

/// The same instant as the UTC text, in the device's time zone.
std::string FormatLocalDateTime(std::string_view utcText);

struct LocalDateTimeTexts
{
    std::string year;
    std::string month;  ///< Two digits
    std::string day;    ///< Two digits
    std::string time;   ///< "hh:mm"
};

LocalDateTimeTexts SplitLocalDateTime(uint32_t time);
