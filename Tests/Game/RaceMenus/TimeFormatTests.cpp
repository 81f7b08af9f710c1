/*
 * Checks race time and duration texts against tables of inputs, each failure printing the input
 * that caused it.
 */
#include "Menus/Race/MenuHUD.h"

#include <gtest/gtest.h>

TEST(RaceTimeFormat, WritesMinutesSecondsAndHundredths)
{
    struct Case
    {
        int timeMs;
        int withHundredths;
        const char* text;
    };
    // 83456 ms is 1 min 23 s 456 ms, and the last digit is cut, not rounded, so -59999 stays at
    // 59.99. A flag of 2 writes no hundredths.
    const Case cases[] = {
        {83456, 1, "01:23.45"}, {-1234, 1, "-00:01.23"},  {-61000, 0, "-01:01"},     {5, 1, "00:00.00"},
        {0, 0, "00:00"},        {-59999, 1, "-00:59.99"}, {6000000, 1, "100:00.00"}, {83456, 2, "01:23"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuHUD::FormatTime(c.timeMs, c.withHundredths), c.text) << c.timeMs;
}

TEST(RaceTimeFormat, WritesDurationsWithHoursOnlyWhenNeeded)
{
    struct Case
    {
        int seconds;
        const char* text;
    };
    // Zero and negative durations give an empty text; 3600 is the first value with hours.
    const Case cases[] = {{0, ""},
                          {-5, ""},
                          {59, "00:59"},
                          {3599, "59:59"},
                          {3600, "01:00:00"},
                          {35999, "09:59:59"},
                          {36000, "10:00:00"},
                          {360000, "100:00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatTimeSeconds(c.seconds), c.text) << c.seconds;
}
