/*
 * Writes messages at or above a threshold to stderr, or gathers them in memory while a LogCapture
 * exists. Formatted messages are turned into text first and then go through Log like the others.
 * Captures nest: each remembers the one it replaced and puts it back at its end, so they must end
 * in the reverse order of their creation. One mutex covers the switch between captures, their
 * lines and the output.
 */
#include "host/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace host
{
namespace
{

// Indexed by the number of the LogLevel, so the order must match the enum.
constexpr const char* kLevelNames[] = {"debug", "info", "warning", "error", "off"};

constinit std::mutex g_mutex;
constinit std::atomic<LogCapture*> g_capture = nullptr;

LogLevel LevelFromEnvironment()
{
    if (const char* setting = std::getenv("SPEEDHALL_LOG"))
    {
        for (size_t i = 0; i < std::size(kLevelNames); ++i)
        {
            // The setting must match a name exactly; anything else gives Warning.
            if (std::string_view(setting) == kLevelNames[i])
                return static_cast<LogLevel>(i);
        }
    }
    return LogLevel::Warning;
}

std::atomic<LogLevel>& Threshold()
{
    static std::atomic<LogLevel> threshold = LevelFromEnvironment();
    return threshold;
}

}  // namespace

bool IsLogged(LogLevel level)
{
    // A capture takes messages of all levels, even those below the threshold.
    return g_capture.load() != nullptr || level >= Threshold().load();
}

LogLevel SetLogLevel(LogLevel level)
{
    return Threshold().exchange(level);
}

void Log(LogLevel level, std::string_view source, std::string_view text)
{
    if (!IsLogged(level))
        return;
    while (text.ends_with('\n'))
        text.remove_suffix(1);

    // The capture is read again under the lock, because it may have ended since IsLogged looked.
    // Its destructor takes the same lock, so it cannot go away while a line is added.
    const std::scoped_lock lock(g_mutex);
    if (LogCapture* capture = g_capture.load())
    {
        capture->m_lines.push_back({level, std::string(source), std::string(text)});
        return;
    }
    // The lengths are passed because a string_view need not end in a zero.
    std::fprintf(stderr, "%.*s %s: %.*s\n", static_cast<int>(source.size()), source.data(),
                 kLevelNames[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
}

void LogFormat(LogLevel level, std::string_view source, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    LogFormatV(level, source, format, arguments);
    va_end(arguments);
}

void LogFormatV(LogLevel level, std::string_view source, const char* format, va_list arguments)
{
    char* text = nullptr;
    // The level is tested first to spare the formatting of messages that nobody will see.
    if (!IsLogged(level) || vasprintf(&text, format, arguments) < 0)
        return;
    Log(level, source, text);
    std::free(text);
}

LogCapture::LogCapture()
{
    const std::scoped_lock lock(g_mutex);
    m_outer = g_capture.exchange(this);
}

LogCapture::~LogCapture()
{
    const std::scoped_lock lock(g_mutex);
    g_capture = m_outer;
}

std::vector<LogLine> LogCapture::Lines() const
{
    const std::scoped_lock lock(g_mutex);
    return m_lines;
}

std::string LogCapture::Text() const
{
    std::string text;
    // Lines takes the lock and returns a copy. Taking the lock here as well would hang, since the
    // mutex is not recursive.
    for (const LogLine& line : Lines())
        text += line.text + '\n';
    return text;
}

bool LogCapture::Contains(std::string_view part) const
{
    return Text().find(part) != std::string::npos;
}

void LogCapture::Clear()
{
    const std::scoped_lock lock(g_mutex);
    m_lines.clear();
}

}  // namespace host
