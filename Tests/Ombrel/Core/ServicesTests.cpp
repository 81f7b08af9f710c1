/*
 * Checks small services of the engine: pattern matching, comparison without case, the random
 * sequence, the timer and the log. Log output is captured, and the timer runs on a clock moved by
 * hand, so the results are exact. Log level and current logger are shared by the whole program, so
 * the log test puts them back.
 */
#include "host/Clock.h"
#include "host/Log.h"
#include "ombrel/CTimer.h"
#include "ombrel/ILogger.h"
#include "ombrel/core/Random.h"
#include "ombrel/core/Text.h"

#include <gtest/gtest.h>

namespace ombrel
{
namespace
{

TEST(Text, MatchesWildcardPatterns)
{
    // A backslash makes the next character literal or names a newline or tab. For `*ab?` the first
    // `ab` in `aababc` leaves three characters, so the matcher has to go back and try the second.
    const struct
    {
        const char* pattern;
        const char* text;
        bool matches;
    } cases[] = {
        {"*", "", true},
        {"?", "", false},
        {"a*", "abc", true},
        {"a*", "ba", false},
        {"*ab?", "aababc", true},
        {"a*b*c", "abcb", false},
        {"a**", "a", true},
        {"A", "a", false},
        {"a\\*", "a*", true},
        {"a\\*", "ab", false},
        {"*\\?", "ab?", true},
        {"\\?", "a", false},
        {"\\n\\t\\\\", "\n\t\\", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::matchesPattern(c.pattern, c.text), c.matches) << c.pattern << " against " << c.text;

    for (const char* invalid : {"a\\x", "a\\"})
    {
        const host::LogCapture log;
        // The text starts with `a`, so matching gets as far as the bad escape: an unknown letter,
        // or nothing after the backslash.
        EXPECT_FALSE(core::matchesPattern(invalid, "ab"));
        EXPECT_TRUE(log.Contains("invalid pattern"));
    }
}

TEST(Text, ComparesWithoutCase)
{
    EXPECT_EQ(core::compareNoCase(L"Speed", L"sPEED"), 0);
    // When one text begins the other, the result is the difference in length, 3 - 5.
    EXPECT_EQ(core::compareNoCase(L"abc", L"abcde"), -2);
    EXPECT_EQ(core::compareNoCase(L"0b[", L"qb{"), 2);
}

TEST(Random, GivesTheKnownSequence)
{
    // The sequence is checked from its start, so numbers drawn earlier must not matter.
    core::resetRandom();
    for (const int32_t expected : {632802407, 1669591634, 1237959964})
        EXPECT_EQ(core::random(), expected);
}

TEST(Timer, MovesOnlyOnTicksAtItsSpeedAndNotWhileStopped)
{
    host::ManualClock clock;
    const auto timer = makeCounted<CTimer>();
    const auto timeAfter = [&](uint64_t milliseconds) {
        clock.AdvanceMilliseconds(milliseconds);
        timer->tick();
        return timer->getTime();
    };

    timer->setTime(100);
    clock.AdvanceMilliseconds(50);
    // The 50 ms count only after a tick, which the next call makes.
    EXPECT_EQ(timer->getTime(), 100u);
    EXPECT_EQ(timeAfter(0), 150u);
    timer->setSpeed(2.0f);
    // 500 ms at double speed add 1000 to 150.
    EXPECT_EQ(timeAfter(500), 1150u);

    timer->stop();
    timer->stop();
    // Stops are counted: after two of them, one start is not enough. The 500 ms that pass
    // meanwhile are never made up.
    timer->start();
    EXPECT_EQ(timeAfter(500), 1150u);
    timer->start();
    EXPECT_EQ(timeAfter(10), 1170u);

    timer->setSpeed(-2.0f);
    // A negative speed does not turn time back; it stands still.
    EXPECT_EQ(timeAfter(500), 1170u);
    timer->setSpeed(1.0f);
}

TEST(Log, FiltersByLevelAndIsSilentWithoutALogger)
{
    const host::LogCapture capture;
    setLogLevel(ELL_WARNING);
    logInformation("dropped");
    logWithHint("text", "hint", ELL_WARNING);
    // A line of 3000 characters must come through uncut.
    logf(ELL_ERROR, "%3000d", 7);
    setLogLevel(ELL_INFORMATION);

    const auto logger = getCurrentLogger();
    setCurrentLogger(nullptr);
    ILogger::logException();
    EXPECT_EQ(getLogLevel(), ELL_NONE);
    // Without this the logger would stay unset for whatever runs next.
    setCurrentLogger(logger);

    EXPECT_EQ(capture.Text(), "text: hint\n" + std::string(2999, ' ') + "7\n");
}

}  // namespace
}  // namespace ombrel
