#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace host
{

/// `SPEEDHALL_LOG` (debug, info, warning, error, off) names the lowest level shown; the default is warning.
enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error,
    Off,
};

/// Writes one line to the standard error. `source` names the library. Safe on any thread.
void Log(LogLevel level, std::string_view source, std::string_view text);
[[gnu::format(printf, 3, 4)]] void LogFormat(LogLevel level, std::string_view source, const char* format, ...);
void LogFormatV(LogLevel level, std::string_view source, const char* format, va_list arguments);

/// False when a line of this level would go nowhere, so that building it can be skipped.
bool IsLogged(LogLevel level);

/// Returns the previous level.
LogLevel SetLogLevel(LogLevel level);

struct LogLine
{
    LogLevel level = LogLevel::Debug;
    std::string source;
    std::string text;  ///< without trailing line feeds
};

/// While it lives, the lines of every level and thread come here and are not shown. The innermost capture wins.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    /// All texts, each followed by a line feed.
    std::string Text() const;
    bool Contains(std::string_view part) const;
    void Clear();

private:
    friend void Log(LogLevel, std::string_view, std::string_view);

    LogCapture* m_outer = nullptr;
    std::vector<LogLine> m_lines;
};

}  // namespace host
