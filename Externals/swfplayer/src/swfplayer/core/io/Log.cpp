/*
 * Formats printf-style messages in a stack buffer and passes them to the host. Without a host the
 * message is dropped before any formatting.
 */
#include "swfplayer/core/io/Log.h"

#include "swfplayer/core/io/HostInterface.h"

#include <cstdarg>
#include <cstdio>

namespace swfplayer
{
namespace
{

constexpr size_t kLineSize = 1000;

void logLine(LogLevel level, const char* format, va_list arguments)
{
    HostInterface* host = getHostInterface();
    if (!host)
        return;
    char line[kLineSize];
    std::vsnprintf(line, sizeof line, format, arguments);
    host->log(level, line);
}

}  // namespace

void logError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    logLine(LogLevel::Error, format, arguments);
    va_end(arguments);
}

void logMessage(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    logLine(LogLevel::Message, format, arguments);
    va_end(arguments);
}

void logText(const char* text)
{
    // The text is an argument and not the format, so a percent sign in it is printed as it stands.
    logMessage("%s\n", text);
}

}  // namespace swfplayer
