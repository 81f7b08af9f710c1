#pragma once

#include "decoders/WaveFormat.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tny
{

/// Decodes blocks of IMA or Microsoft ADPCM. Each block stands alone.
class AdpcmCodec
{
public:
    /// Null when the format is not a kind of ADPCM that can be decoded.
    static std::unique_ptr<AdpcmCodec> Create(const WaveFormat& format);

    virtual ~AdpcmCodec() = default;

    /// At least 1.
    virtual int GetFramesPerBlock() const = 0;

    /// Replaces `samples` with the block's interleaved frames: none when its header is cut short or out of range.
    virtual void DecodeBlock(std::span<const uint8_t> block, std::vector<int16_t>& samples) const = 0;
};

}  // namespace tny
