#pragma once

namespace tny
{

enum LogLevel : int
{
    kLogNothing = 0,
    kLogAssertion = 1,
    kLogError = 2,
    kLogWarning = 3,
    kLogNotice = 4,
    kLogTrace = 5,
};

/// Anything outside 0..5 counts as 5.
void SetLogLevel(int level);

/// Hands "[TNY W<level>] text" to the host's log. A line above the configured level is only a debug line there.
[[gnu::format(printf, 2, 3)]] void Log(LogLevel level, const char* format, ...);

/// Logs "Assertion failed (function:line): text".
void LogAssertion(const char* text, const char* function = __builtin_FUNCTION(), int line = __builtin_LINE());

}  // namespace tny
