#pragma once

#include "ombrel/ILogger.h"

namespace ombrel
{

/// The default logger: hands each line to the host's log, which decides what is shown.
class CConsoleLogger : public ILogger
{
protected:
    void write(std::string_view line, E_LOG_LEVEL level) override;
};

}  // namespace ombrel
