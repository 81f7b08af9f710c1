#pragma once

#include <cstdint>
#include <optional>

/// The clocks and the random seed of the whole program. Nothing else asks the system for the time, so a test that
/// sets them repeats exactly. Everything here is safe on any thread.
namespace host
{

/// Never goes back; the origin is arbitrary.
uint64_t MonotonicNanoseconds();
uint64_t MonotonicMicroseconds();
uint64_t MonotonicMilliseconds();

/// Time since 1970-01-01 UTC: the stand-ins for `time` and `gettimeofday`.
int64_t CalendarSeconds();
int64_t CalendarMicroseconds();

/// Lets the monotonic clock move on by this much. On the thread that owns a manual clock it returns at once.
void SleepMicroseconds(uint64_t microseconds);
void SleepMilliseconds(uint64_t milliseconds);

/// What to seed a generator with: the calendar seconds, unless a seed is set.
uint32_t RandomSeed();
void SetRandomSeed(std::optional<uint32_t> seed);

/// Move the calendar only, as a user who sets the date does.
void SetCalendarSeconds(int64_t seconds);
void AdvanceCalendar(int64_t seconds);

/// True while a `ManualClock` lives. Work that threads would do in their own time must then be done in step.
bool IsClockManual();

/// While it lives both clocks stand still, except for `Advance` and the sleeps of the thread that made it.
/// One at a time.
class ManualClock
{
public:
    static constexpr int64_t kDefaultCalendarSeconds = 1'700'000'000;

    explicit ManualClock(int64_t calendarSeconds = kDefaultCalendarSeconds);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void AdvanceMicroseconds(uint64_t microseconds);
    void AdvanceMilliseconds(uint64_t milliseconds);
};

}  // namespace host
