/*
 * Wraps the host's clock and sleep, and adds a random generator shared by all threads behind a
 * mutex, and case folding for ASCII letters.
 */
#include "tny/System.h"

#include "host/Clock.h"
#include "tny/Mutex.h"

#include <algorithm>
#include <random>

namespace tny
{
namespace
{

Mutex g_randomMutex;
std::mt19937 g_random;

char Lower(char c)
{
    // Bytes outside A to Z, such as those of UTF-8 sequences, pass unchanged whatever the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

double GetTime()
{
    return static_cast<double>(host::MonotonicNanoseconds()) * 1e-9;
}

void Sleep(int milliseconds)
{
    host::SleepMilliseconds(std::max(milliseconds, 0));
}

int Random()
{
    const ScopedLock lock(g_randomMutex);
    // Dropping one of the 32 bits keeps the result within an int and never negative.
    return static_cast<int>(g_random() >> 1);
}

void SeedRandom(uint32_t seed)
{
    const ScopedLock lock(g_randomMutex);
    g_random.seed(seed);
}

std::string ToLower(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), Lower);
    return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, Lower, Lower);
}

}  // namespace tny
