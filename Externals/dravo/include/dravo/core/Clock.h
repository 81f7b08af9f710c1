#pragma once

#include <cstdint>

/// The host's monotonic clock, counted from the first call of any of these.
namespace dravo
{

uint64_t GetTicks();
constexpr uint64_t GetTicksPerSecond()
{
    return 1'000'000'000;
}
double GetSeconds();
uint64_t GetMilliseconds();
uint64_t GetMicroseconds();

}  // namespace dravo
