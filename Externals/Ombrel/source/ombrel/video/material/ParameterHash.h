#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ombrel::video::detail
{
/// Extends the 16-bit hash that materials and render states are sorted by.
inline uint16_t foldIntoHash(uint16_t hash, std::span<const std::byte> bytes)
{
    for (const std::byte byte : bytes)
        hash = static_cast<uint16_t>(hash * 13 + std::to_integer<uint8_t>(byte));
    return hash;
}
}  // namespace ombrel::video::detail
