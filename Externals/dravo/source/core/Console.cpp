/*
 * Formats messages into a fixed buffer, strips the markup commands and passes the rest to the
 * host's log. Print and Println share Write and differ in the length they allow. Output is off
 * until SetEnabled turns it on.
 */
#include "dravo/core/Console.h"

#include "dravo/core/Format.h"
#include "host/Log.h"

#include <algorithm>
#include <atomic>
#include <string_view>

namespace dravo
{
namespace
{

constexpr size_t kBufferSize = 1024;
constexpr std::string_view kMarkupCommands[] = {"{push:",   "{set:",   "{pop}",   "{clear}",
                                                "{bgpush:", "{bgset:", "{bgpop}", "{bgclear}"};

constinit std::atomic<bool> g_enabled = false;

/// Works in place and answers the new length. Other text in braces, such as JSON, stays.
size_t RemoveMarkup(char* text, size_t length)
{
    size_t kept = 0;
    for (size_t i = 0; i < length; ++i)
    {
        const std::string_view rest(text + i, length - i);
        if (std::ranges::any_of(kMarkupCommands, [&](std::string_view command) { return rest.starts_with(command); }))
            i += std::min(rest.find('}'), rest.size());
        else
            text[kept++] = text[i];
    }
    return kept;
}

void Write(size_t limit, const char* format, va_list arguments)
{
    // Tested before formatting, so silent output costs little.
    if (!g_enabled || !host::IsLogged(host::LogLevel::Info))
        return;
    char text[kBufferSize];
    const int length = VFormatTruncated(text, sizeof text, limit, format, arguments);
    // The length must go along, as RemoveMarkup writes no new terminator.
    host::Log(host::LogLevel::Info, "dravo", {text, RemoveMarkup(text, length)});
}

}  // namespace

void Console::Print(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Write(kBufferSize - 1, format, arguments);
    va_end(arguments);
}

void Console::Println(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Write(kBufferSize - 2, format, arguments);  // the log adds the line feed
    va_end(arguments);
}

bool Console::SetEnabled(bool enabled)
{
    // Answers the former state, so that a caller can restore it.
    return g_enabled.exchange(enabled);
}

}  // namespace dravo
