#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tny
{

/// Seconds on the host's monotonic clock.
double GetTime();

void Sleep(int milliseconds);

/// The kernels are portable C++ on every processor, so nobody is sent down a vector path.
constexpr bool IsNeonSupported()
{
    return false;
}

/// 0..2^31-1; safe on any thread. The engine has a generator of its own so that its threads do not disturb the game's.
int Random();
void SeedRandom(uint32_t seed);

/// Both know the letters A to Z only.
std::string ToLower(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tny
