#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/Log.h"

#include <atomic>
#include <cstdarg>
#include <string_view>

namespace ombrel
{

/// Filters and formats the engine's messages; a subclass decides where the lines go.
class ILogger : public IReferenceCounted
{
public:
    E_LOG_LEVEL getLogLevel() const { return m_level; }
    void setLogLevel(E_LOG_LEVEL level) { m_level = level; }

    void log(const char* text, E_LOG_LEVEL level);
    /// Writes "text: hint".
    void logWithHint(const char* text, const char* hint, E_LOG_LEVEL level);
    void logf(E_LOG_LEVEL level, const char* format, va_list arguments);

    /// Notes a caught exception through the current logger.
    static void logException();

protected:
    /// Receives each line that passed the filter, on the thread that logged it.
    virtual void write(std::string_view line, E_LOG_LEVEL level) = 0;

private:
    std::atomic<E_LOG_LEVEL> m_level{ELL_INFORMATION};
};

/// The logger behind the functions of Log.h; a CConsoleLogger until another, or null, is set.
boost::intrusive_ptr<ILogger> getCurrentLogger();
void setCurrentLogger(boost::intrusive_ptr<ILogger> logger);

}  // namespace ombrel
