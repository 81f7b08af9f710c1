/*
 * Drops messages below the minimum level before doing any formatting, and passes finished lines to
 * the subclass's write.
 */
#include "ombrel/ILogger.h"

#include <cstdio>
#include <string>

namespace ombrel
{

void ILogger::log(const char* text, E_LOG_LEVEL level)
{
    if (level >= m_level)
        write(text ? text : "", level);
}

void ILogger::logWithHint(const char* text, const char* hint, E_LOG_LEVEL level)
{
    if (level >= m_level)
        write(std::string(text ? text : "") + ": " + (hint ? hint : ""), level);
}

void ILogger::logf(E_LOG_LEVEL level, const char* format, va_list arguments)
{
    if (level < m_level)
        return;

    // Measuring uses up an argument list, so it works on a copy and leaves the original for the
    // real formatting. "%d" with 42 measures 2, and the second call gets 3 to fit the terminator.
    va_list measured;
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    if (length < 0)
        return;

    std::string line(static_cast<size_t>(length), '\0');
    std::vsnprintf(line.data(), line.size() + 1, format, arguments);
    write(line, level);
}

void ILogger::logException()
{
    ombrel::log("Exception", ELL_WARNING);
}

}  // namespace ombrel
