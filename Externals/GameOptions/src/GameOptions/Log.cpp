#include "GameOptions/Log.h"

namespace GO
{
namespace
{

constexpr std::string_view kSource = "GameOptions";

}  // namespace

void Print(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    host::LogFormatV(host::LogLevel::Info, kSource, format, arguments);
    va_end(arguments);
}

void Print(host::LogLevel level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    host::LogFormatV(level, kSource, format, arguments);
    va_end(arguments);
}

void PrintAssertion(host::LogLevel level, const char* file, int line, const char* function)
{
    Print(level, "assert %s, %d, %s", file, line, function);
}

}  // namespace GO
