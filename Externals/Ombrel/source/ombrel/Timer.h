#pragma once

#include <cstdint>

/// The engine's two clocks, in milliseconds. The virtual one can be stopped, set and sped up, and moves only when
/// `tick` samples the real one, so it is constant within a frame. It belongs to the main thread.
namespace ombrel::timer
{

uint64_t getRealTime();
uint64_t getSystemMicroseconds();

/// Starts measuring from now; the virtual time reached by earlier stops and changes is kept.
void initTimer();

/// Samples the real clock, once a frame. Returns the new tick count.
int32_t tick();
/// The number of ticks so far: a stamp that tells frames apart. Any thread may read it.
int32_t getTickCount();

uint32_t getVirtualTime();
void setTime(uint32_t milliseconds);

/// Stops nest: the clock runs only while both have been called equally often.
void stop();
void start();
bool isStopped();

/// A negative factor counts as 0.
void setSpeed(float factor);
float getSpeed();

}  // namespace ombrel::timer
