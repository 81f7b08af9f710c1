#include "host/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace host
{
namespace
{

constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr int64_t kNoSeed = -1;

std::atomic<bool> g_manual = false;
std::atomic<int64_t> g_manualNow = 0;        ///< ns
std::atomic<int64_t> g_monotonicOffset = 0;  ///< ns; keeps the clock from going back when a manual clock ends
std::atomic<int64_t> g_calendarOffset = 0;   ///< µs
std::atomic<int64_t> g_seed = kNoSeed;
/// The thread whose sleeps move a manual clock. An atomic, not a thread-local flag: the linker misplaced a lone
/// one-byte thread-local, so that some programs failed to load.
std::atomic<std::thread::id> g_manualClockOwner{};

template <class SystemClock>
int64_t Nanoseconds()
{
    return std::chrono::nanoseconds(SystemClock::now().time_since_epoch()).count();
}

int64_t UnshiftedCalendarMicroseconds()
{
    return (g_manual ? g_manualNow.load() : Nanoseconds<std::chrono::system_clock>()) / 1000;
}

}  // namespace

uint64_t MonotonicNanoseconds()
{
    return g_manual ? g_manualNow.load() : Nanoseconds<std::chrono::steady_clock>() + g_monotonicOffset;
}

uint64_t MonotonicMicroseconds()
{
    return MonotonicNanoseconds() / 1000;
}

uint64_t MonotonicMilliseconds()
{
    return MonotonicMicroseconds() / 1000;
}

int64_t CalendarMicroseconds()
{
    return UnshiftedCalendarMicroseconds() + g_calendarOffset;
}

int64_t CalendarSeconds()
{
    return CalendarMicroseconds() / kMicrosecondsPerSecond;
}

void SleepMicroseconds(uint64_t microseconds)
{
    if (g_manualClockOwner.load() == std::this_thread::get_id())
        g_manualNow += microseconds * 1000;
    else
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void SleepMilliseconds(uint64_t milliseconds)
{
    SleepMicroseconds(milliseconds * 1000);
}

uint32_t RandomSeed()
{
    const int64_t seed = g_seed;
    return static_cast<uint32_t>(seed == kNoSeed ? CalendarSeconds() : seed);
}

void SetRandomSeed(std::optional<uint32_t> seed)
{
    g_seed = seed ? int64_t{*seed} : kNoSeed;
}

void SetCalendarSeconds(int64_t seconds)
{
    g_calendarOffset = seconds * kMicrosecondsPerSecond - UnshiftedCalendarMicroseconds();
}

void AdvanceCalendar(int64_t seconds)
{
    g_calendarOffset += seconds * kMicrosecondsPerSecond;
}

bool IsClockManual()
{
    return g_manual;
}

ManualClock::ManualClock(int64_t calendarSeconds)
{
    // Starting on a whole second makes every coarser reading round the same way in each run.
    g_manualNow = (MonotonicNanoseconds() / kNanosecondsPerSecond + 1) * kNanosecondsPerSecond;
    g_manual = true;
    g_manualClockOwner = std::this_thread::get_id();
    SetCalendarSeconds(calendarSeconds);
}

ManualClock::~ManualClock()
{
    g_monotonicOffset = g_manualNow - Nanoseconds<std::chrono::steady_clock>();
    g_calendarOffset = 0;
    g_manual = false;
    g_manualClockOwner = std::thread::id();
}

void ManualClock::AdvanceMicroseconds(uint64_t microseconds)
{
    g_manualNow += microseconds * 1000;
}

void ManualClock::AdvanceMilliseconds(uint64_t milliseconds)
{
    AdvanceMicroseconds(milliseconds * 1000);
}

}  // namespace host
