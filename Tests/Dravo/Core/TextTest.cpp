/*
 * Pins down where the text helpers differ from the C library and how they behave when text does
 * not fit. Formatting, bounded copying and case folding are checked by their results, and console
 * output through a log capture.
 */
#include "dravo/core/Console.h"
#include "dravo/core/Format.h"
#include "dravo/core/Strings.h"
#include "host/Log.h"

#include <gtest/gtest.h>

namespace
{

using namespace dravo;

std::string Format(const char* format, ...)
{
    char text[128];
    va_list arguments;
    va_start(arguments, format);
    VFormat(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

TEST(Format, FollowsItsOwnRules)
{
    const std::pair<std::string, const char*> cases[] = {
        {Format("%5.2f|%.0f|%.3f", 3.14159, 2.5, 0.9996), " 3.14|3|1.000"},
        {Format("%g|%08.2e|%.12f", 0.05, -1.5, 0.25), "0.050000|-0001.50|0.250000000"},
        {Format("%.1f", 1e10), "10000000000.0"},
        {Format("%x|%X|%#o|%+u", -1, 255, 8, 5), "ffffffff|FF|10|5"},
        {Format("%+d|% d|%-6d|%05d|%6.3d", 5, 5, 42, -42, 7), "+5| 5|42    |-0042|   007"},
        {Format("%hd|%hu|%lld|%d", 0x1ffff, 0x1ffff, INT64_MIN, 1), "-1|65535|-9223372036854775808|1"},
        {Format("%s|%.3s|%-*s|", nullptr, "abcdef", 3, "a"), "<NULL>|abc|a  |"},
        {Format("%c%%%wx%q.%", 'a'), "a%."},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(Format, NeverWritesPastTheBuffer)
{
    char text[4];
    // The return value is the full length, 6, although three characters and the closing zero are
    // all that fit.
    EXPECT_EQ(Sprintf_s(text, "abcdef"), 6);
    EXPECT_STREQ(text, "abc");
    EXPECT_NE(Strcpy_s(text, sizeof text, "wxyz"), 0);
    EXPECT_STREQ(text, "wxy");
}

TEST(Strings, FoldCaseToUpper)
{
    EXPECT_EQ(Stricmp("abc", "ABC"), 0);
    // Folded to upper case, 'a' is 65 and sorts before '_' at 95; folded to lower case it would be
    // 97 and sort after it.
    EXPECT_EQ(Stricmp("a", "_"), -1);
    std::string text = "ABCD";
    ToLower(text, 1, 2);
    EXPECT_EQ(text, "AbcD");
}

TEST(Console, RemovesMarkupButKeepsOtherBraces)
{
    const host::LogCapture log;
    Console::SetEnabled(false);
    Console::Print("unseen");
    Console::SetEnabled(true);
    Console::Println("a{push:red}b{pop}c {\"k\":%d}", 1);
    // One message holds at most 1023 characters; the rest is cut off.
    Console::Print("%s", std::string(2000, 'x').c_str());
    EXPECT_EQ(log.Text(), "abc {\"k\":1}\n" + std::string(1023, 'x') + '\n');
}

}  // namespace
