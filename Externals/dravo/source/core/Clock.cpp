/*
 * Counts nanoseconds from the first call and derives the other units from them.
 */
#include "dravo/core/Clock.h"

#include "host/Clock.h"

namespace dravo
{

uint64_t GetTicks()
{
    // Initialised once, even when several threads make the first call together.
    static const uint64_t base = host::MonotonicNanoseconds();
    return host::MonotonicNanoseconds() - base;
}

double GetSeconds()
{
    return static_cast<double>(GetTicks()) / GetTicksPerSecond();
}

uint64_t GetMilliseconds()
{
    return GetTicks() / (GetTicksPerSecond() / 1000);
}

uint64_t GetMicroseconds()
{
    return GetTicks() / (GetTicksPerSecond() / 1'000'000);
}

}  // namespace dravo
