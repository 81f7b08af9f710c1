#pragma once

#include "music/NativeContainer.h"

#include <memory>

namespace tny
{

/// Reads any frames of any segment as 16-bit PCM. It only caches, so the player's state can be saved without it.
class TnyNativeSubDecoder
{
public:
    /// Null for an encoding that cannot be decoded.
    static std::unique_ptr<TnyNativeSubDecoder> Create(const WaveFormat& format, StreamCursorInterface& stream);

    virtual ~TnyNativeSubDecoder() = default;

    /// Writes up to `count` interleaved frames from `frame` on, and returns how many: none when the data is damaged.
    virtual int Read(const Segment& segment, int frame, int count, int16_t* out) = 0;
};

}  // namespace tny
