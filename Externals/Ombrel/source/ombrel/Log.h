#pragma once

namespace ombrel
{

enum E_LOG_LEVEL : int
{
    ELL_DEBUG = 0,
    ELL_INFORMATION = 1,
    ELL_WARNING = 2,
    ELL_ERROR = 3,
    ELL_NONE = 4,    ///< as a minimum level: silences the three above
    ELL_ALWAYS = 5,  ///< as a message's level: passes even ELL_NONE
};

// These forward to the current logger (see ILogger.h) and do nothing without one. Any thread may call them.

void log(const char* message, E_LOG_LEVEL level = ELL_INFORMATION);
void logWithHint(const char* message, const char* hint, E_LOG_LEVEL level = ELL_INFORMATION);
[[gnu::format(printf, 2, 3)]] void logf(E_LOG_LEVEL level, const char* format, ...);
[[gnu::format(printf, 1, 2)]] void logInformation(const char* format, ...);

/// Messages below this level are dropped.
void setLogLevel(E_LOG_LEVEL level);
/// ELL_NONE when there is no logger.
E_LOG_LEVEL getLogLevel();

}  // namespace ombrel
