#pragma once

#include <cstdint>
#include <span>

namespace ombrel::io
{

/// Inflates raw deflate data. True only when the stream ends properly and fills `output` exactly.
bool inflateRaw(std::span<const uint8_t> input, std::span<uint8_t> output);

/// False when no deflate stream of `packedSize` bytes can grow to `size`: ask before allocating.
constexpr bool isPlausibleInflatedSize(uint64_t size, uint64_t packedSize)
{
    constexpr uint64_t kBestDeflateRatio = 1032;
    return size <= packedSize * kBestDeflateRatio;
}

}  // namespace ombrel::io
