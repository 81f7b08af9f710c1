#include "nimbar/core/ThreadManager.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace nimbar
{

namespace
{

std::atomic<int> g_logLevel = 0;

const char* LevelName(int level)
{
    static constexpr const char* kNames[] = {"", "FATAL", "MAJOR", "MINOR", "INFO", "VERBOSE"};
    if (level <= 0)
        return kNames[0];
    return kNames[level < 5 ? level : 5];
}

}  // namespace

void Log(int level, const char* format, ...)
{
    if (level > g_logLevel.load())
        return;
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    // One write per line, so that lines of several threads do not mix.
    std::printf("[NIMBAR_%s] %s\n", LevelName(level), text.c_str());
    std::fflush(stdout);
}

void SetLogLevel(int level)
{
    g_logLevel = level;
}

int GetLogLevel()
{
    return g_logLevel;
}

}  // namespace nimbar
