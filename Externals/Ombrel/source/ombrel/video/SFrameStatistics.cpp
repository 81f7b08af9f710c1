/*
 * Adds up frames and primitives over a window and, once at least 1.5 seconds have passed, turns
 * the sums into rates per second and starts the next window.
 */
#include "ombrel/video/SFrameStatistics.h"

#include <cmath>

namespace ombrel::video
{
namespace
{

constexpr uint64_t kWindowMs = 1500;

uint32_t perSecond(uint32_t count, uint64_t elapsedMs)
{
    // Rounds up: 91 frames in 1501 ms are 60.6 and give 61.
    return static_cast<uint32_t>(std::ceil(static_cast<float>(count) * 1000.0f / static_cast<float>(elapsedMs)));
}

}  // namespace

void SFrameStatistics::update(uint64_t nowMs, const SFrameCounters& frame)
{
    ++windowFrames;
    windowPrimitives += frame.primitives;
    totalPrimitives += frame.primitives;
    lastFrame = frame;

    const uint64_t elapsedMs = nowMs - windowStartMs;
    if (elapsedMs < kWindowMs)
        return;
    framesPerSecond = perSecond(windowFrames, elapsedMs);
    primitivesPerSecond = perSecond(windowPrimitives, elapsedMs);
    windowFrames = 0;
    windowPrimitives = 0;
    windowStartMs = nowMs;
}

}  // namespace ombrel::video
