/*
 * Derives a virtual clock from the real one: a base time plus the scaled real time between the
 * start of measurement and the last tick. Stopping, setting or changing speed folds the progress
 * so far into the base.
 */
#include "ombrel/Timer.h"

#include "dravo/core/Clock.h"

#include <algorithm>
#include <atomic>

namespace ombrel::timer
{
namespace
{

struct SVirtualClock
{
    int32_t stopCounter = 0;        ///< negative while stops are outstanding
    uint32_t base = 0;              ///< virtual time at `measurementStart`
    uint64_t measurementStart = 0;  ///< real time
    uint64_t lastSample = 0;        ///< real time
    float speed = 1.0f;
    std::atomic<int32_t> tickCount = 0;
};

SVirtualClock g_clock;

void restartMeasurement()
{
    g_clock.lastSample = g_clock.measurementStart = getRealTime();
}

}  // namespace

uint64_t getRealTime()
{
    return getSystemMicroseconds() / 1000;
}

uint64_t getSystemMicroseconds()
{
    return dravo::GetMicroseconds();
}

void initTimer()
{
    restartMeasurement();
}

int32_t tick()
{
    g_clock.lastSample = getRealTime();
    return ++g_clock.tickCount;
}

int32_t getTickCount()
{
    return g_clock.tickCount.load(std::memory_order_relaxed);
}

uint32_t getVirtualTime()
{
    if (isStopped())
        return g_clock.base;
    const float elapsed = static_cast<float>(g_clock.lastSample - g_clock.measurementStart) * g_clock.speed;
    // With base 1000, speed 0.5 and 40 ms measured, this gives 1020. Going through 64 bits makes
    // large values wrap, where a direct conversion from float to 32 bits would be undefined.
    return g_clock.base + static_cast<uint32_t>(static_cast<uint64_t>(elapsed));
}

void setTime(uint32_t milliseconds)
{
    g_clock.base = milliseconds;
    restartMeasurement();
}

void stop()
{
    // Must precede the decrement, after which getVirtualTime returns just the base. A nested stop
    // stores the same base again.
    g_clock.base = getVirtualTime();
    --g_clock.stopCounter;
}

void start()
{
    if (++g_clock.stopCounter == 0)
        restartMeasurement();
}

bool isStopped()
{
    return g_clock.stopCounter != 0;
}

void setSpeed(float factor)
{
    // Banks the time that passed at the old speed, so the new factor does not rescale it.
    setTime(getVirtualTime());
    g_clock.speed = std::max(0.0f, factor);
}

float getSpeed()
{
    return g_clock.speed;
}

}  // namespace ombrel::timer
