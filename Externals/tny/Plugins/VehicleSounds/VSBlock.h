#pragma once

#include "tny/AudioFormat.h"

#include <cstdint>
#include <span>

namespace tny::vs
{
enum class PlayState
{
    Idle,
    Play,
    Stop,
    Pause,
};

/// How the start sound hands over to the engine loop.
struct StartInfo
{
    int32_t rampFrames = 0;        ///< of the cross-fade between the two
    int32_t framesUntilLoop = -1;  ///< from the start of the block; -1 without a start sound
};

/// What layers and events get for each block of audio.
struct VSBlock
{
    PlayState state = PlayState::Idle;  ///< as requested by the game
    int32_t dopplerPitch = kQ14One;
    std::span<int32_t> mix;  ///< mono; sounds add to it
    int32_t sampleRate = 0;  ///< Hz
    StartInfo start;

    int32_t Frames() const { return static_cast<int32_t>(mix.size()); }

    /// The engine loop sounds in this block, if only in its end.
    bool LoopRuns() const { return start.framesUntilLoop < Frames(); }
    bool LoopBegins() const { return start.framesUntilLoop >= 0 && LoopRuns(); }
};

/// The car's state at the time of a block.
struct VSEngineState
{
    int32_t rpm = 0;
    float load = 0.5f;  ///< 0 off the throttle, 1 flat out
    int32_t gear = 0;
};

/// A gain or a pitch in Q14. Whatever a bank holds, the result lies within 0..1024.
inline int32_t ToFactor(float value)
{
    return value > 0.0f ? ToQ14(std::min(value, 1024.0f)) : 0;
}
}  // namespace tny::vs
