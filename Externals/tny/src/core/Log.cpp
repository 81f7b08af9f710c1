/*
 * Formats printf-style messages and passes them to the host's log, after the level has been mapped
 * to a host level and checked. The threshold is one atomic shared by all threads, and LogAssertion
 * goes through Log too.
 */
#include "tny/Log.h"

#include "host/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace tny
{
namespace
{

constexpr size_t kMaxMessageSize = 1024;

std::atomic<int> g_level = kLogWarning;

host::LogLevel HostLevel(LogLevel level)
{
    // A message above the threshold is not dropped here but lowered to Debug, so the host's own
    // filter decides whether it appears.
    if (level > g_level)
        return host::LogLevel::Debug;
    switch (level)
    {
    case kLogAssertion:
    case kLogError: return host::LogLevel::Error;
    case kLogWarning: return host::LogLevel::Warning;
    case kLogNotice: return host::LogLevel::Info;
    default: return host::LogLevel::Debug;
    }
}

}  // namespace

void SetLogLevel(int level)
{
    // A level outside the range selects kLogTrace, even one below kLogNothing.
    g_level = level >= kLogNothing && level <= kLogTrace ? level : kLogTrace;
}

void Log(LogLevel level, const char* format, ...)
{
    const host::LogLevel hostLevel = HostLevel(level);
    if (level <= kLogNothing || !host::IsLogged(hostLevel))
        return;

    char message[kMaxMessageSize];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 1023 characters and the terminator.
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    host::LogFormat(hostLevel, "tny", "[TNY W%d] %s", level, message);
}

void LogAssertion(const char* text, const char* function, int line)
{
    Log(kLogAssertion, "Assertion failed (%s:%d): %s\n", function, line, text);
}

}  // namespace tny
