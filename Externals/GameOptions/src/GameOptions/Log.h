#pragma once

#include "host/Log.h"

namespace GO
{

/// One line of the library's log, formatted as by printf.
[[gnu::format(printf, 1, 2)]] void Print(const char* format, ...);
[[gnu::format(printf, 2, 3)]] void Print(host::LogLevel level, const char* format, ...);

/// The library's assertions only print.
void PrintAssertion(host::LogLevel level, const char* file, int line, const char* function);

}  // namespace GO
