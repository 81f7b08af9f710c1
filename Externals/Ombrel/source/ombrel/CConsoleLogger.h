#pragma once

#include "ombrel/ILogger.h"

namespace ombrel
{

/// The default logger: warnings and errors go to standard error, and information too with SPEEDHALL_LOG=debug.
class CConsoleLogger : public ILogger
{
public:
    CConsoleLogger();

protected:
    void write(std::string_view line, E_LOG_LEVEL level) override;
};

}  // namespace ombrel
