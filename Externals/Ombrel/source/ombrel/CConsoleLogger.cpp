#include "ombrel/CConsoleLogger.h"

#include <cstdio>
#include <cstdlib>

namespace ombrel
{

CConsoleLogger::CConsoleLogger()
{
    const char* setting = std::getenv("SPEEDHALL_LOG");
    setLogLevel(setting && std::string_view(setting) == "debug" ? ELL_INFORMATION : ELL_WARNING);
}

void CConsoleLogger::write(std::string_view line, E_LOG_LEVEL)
{
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    std::fprintf(stderr, "[ombrel] %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace ombrel
