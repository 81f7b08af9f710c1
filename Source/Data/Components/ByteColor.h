#pragma once

#include <cstdint>

class CBinaryStream;

/// A colour as the data files store it.
struct ByteColor
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    void Load(CBinaryStream& stream);

    /// Red in the lowest byte.
    uint32_t Packed() const { return red | green << 8 | blue << 16 | uint32_t{alpha} << 24; }

    bool operator==(const ByteColor&) const = default;
};
