#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// Corrected block TEA over little-endian words. Source and destination may be the same buffer.
namespace cvwebtools
{

using XxteaKey = std::array<uint32_t, 4>;

/// The cipher needs two words.
inline constexpr size_t kXxteaMinimumSize = 8;

constexpr size_t XxteaPaddedSize(size_t size)
{
    return (size + 3) / 4 * 4;
}

/// Pads with zero bytes and writes `XxteaPaddedSize` bytes. Fails below the minimum size.
bool XxteaEncrypt(const void* source, size_t size, void* destination, size_t capacity, const XxteaKey& key);

/// Fails unless the size is a positive multiple of four. A single word is copied as it is.
bool XxteaDecrypt(const void* source, size_t size, void* destination, size_t capacity, const XxteaKey& key);

}  // namespace cvwebtools
