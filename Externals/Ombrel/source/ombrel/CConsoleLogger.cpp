/*
 * Folds the engine's log levels into three of the host's: anything above ELL_ERROR counts as
 * Error, anything below ELL_WARNING as Info.
 */
#include "ombrel/CConsoleLogger.h"

#include "host/Log.h"

namespace ombrel
{

void CConsoleLogger::write(std::string_view line, E_LOG_LEVEL level)
{
    using enum host::LogLevel;
    host::Log(level >= ELL_ERROR ? Error : level == ELL_WARNING ? Warning : Info, "ombrel", line);
}

}  // namespace ombrel
