/*
 * Forwards four printf-style calls to one host function, which differ in the level they pass and
 * share the source name `kSource`.
 */
#include "App/Core/Log.h"

#include "host/Log.h"

#include <cstdarg>

namespace
{

constexpr std::string_view kSource = "game";

}  // namespace

void LogDebug(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // `LogFormatV` reads the arguments through the list, so it has to run between `va_start` and
    // `va_end`, in this same function.
    host::LogFormatV(host::LogLevel::Debug, kSource, format, arguments);
    va_end(arguments);
}

void LogInfo(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    host::LogFormatV(host::LogLevel::Info, kSource, format, arguments);
    va_end(arguments);
}

void LogWarning(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    host::LogFormatV(host::LogLevel::Warning, kSource, format, arguments);
    va_end(arguments);
}

void LogError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    host::LogFormatV(host::LogLevel::Error, kSource, format, arguments);
    va_end(arguments);
}
