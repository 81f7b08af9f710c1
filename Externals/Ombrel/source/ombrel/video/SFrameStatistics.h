#pragma once

#include <cstdint>

namespace ombrel::video
{

/// What the driver did in one frame.
struct SFrameCounters
{
    uint32_t primitives = 0;
    uint32_t solidDraws3D = 0;
    uint32_t blendedDraws3D = 0;
    uint32_t solidDraws2D = 0;
    uint32_t blendedDraws2D = 0;
    uint32_t textureSwitches = 0;

    uint32_t drawCalls() const { return solidDraws3D + blendedDraws3D + solidDraws2D + blendedDraws2D; }
};

/// Frame and primitive rates of one screen, measured over windows of at least 1.5 seconds.
struct SFrameStatistics
{
    void update(uint64_t nowMs, const SFrameCounters& frame);

    uint64_t windowStartMs = 0;
    uint32_t framesPerSecond = 60;
    uint32_t primitivesPerSecond = 0;
    uint32_t windowFrames = 0;
    uint32_t windowPrimitives = 0;
    uint32_t totalPrimitives = 0;
    SFrameCounters lastFrame;
};

}  // namespace ombrel::video
