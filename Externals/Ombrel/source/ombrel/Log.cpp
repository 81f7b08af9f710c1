/*
 * Routes the free logging functions to one replaceable logger shared by all threads. Each call
 * takes its own reference under the mutex and releases the lock before using the logger, so a slow
 * write does not block other threads here and a logger replaced meanwhile lives until the call
 * ends.
 */
#include "ombrel/Log.h"

#include "ombrel/CConsoleLogger.h"

#include <mutex>

namespace ombrel
{
namespace
{

struct SCurrentLogger
{
    std::mutex mutex;
    boost::intrusive_ptr<ILogger> logger = makeCounted<CConsoleLogger>();
};

/// Never destroyed: static objects and ending threads still log while the process exits.
SCurrentLogger& current()
{
    static auto* instance = new SCurrentLogger;
    return *instance;
}

}  // namespace

boost::intrusive_ptr<ILogger> getCurrentLogger()
{
    const std::scoped_lock lock(current().mutex);
    return current().logger;
}

void setCurrentLogger(boost::intrusive_ptr<ILogger> logger)
{
    const std::scoped_lock lock(current().mutex);
    // The swap leaves the old logger in the parameter, which outlives the lock. If its destructor
    // logs, the mutex is therefore already free.
    current().logger.swap(logger);
}

void log(const char* message, E_LOG_LEVEL level)
{
    if (const auto logger = getCurrentLogger())
        logger->log(message, level);
}

void logWithHint(const char* message, const char* hint, E_LOG_LEVEL level)
{
    if (const auto logger = getCurrentLogger())
        logger->logWithHint(message, hint, level);
}

void logf(E_LOG_LEVEL level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    if (const auto logger = getCurrentLogger())
        logger->logf(level, format, arguments);
    // Stands outside the condition because va_start needs its va_end even when there is no logger.
    va_end(arguments);
}

void logInformation(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    if (const auto logger = getCurrentLogger())
        logger->logf(ELL_INFORMATION, format, arguments);
    va_end(arguments);
}

void setLogLevel(E_LOG_LEVEL level)
{
    if (const auto logger = getCurrentLogger())
        logger->setLogLevel(level);
}

E_LOG_LEVEL getLogLevel()
{
    const auto logger = getCurrentLogger();
    return logger ? logger->getLogLevel() : ELL_NONE;
}

}  // namespace ombrel
