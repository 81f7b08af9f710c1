#pragma once

#include <cstdint>

namespace swfplayer
{

/// One to five bytes of seven bits each, the lowest first. A set top bit says that another byte follows.
template <class ReadByte>
uint32_t readEncodedU32(ReadByte readByte)
{
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 7)
    {
        const uint32_t byte = readByte();
        value |= (byte & 0x7F) << shift;
        if (byte < 0x80)
            break;
    }
    return value;
}

}  // namespace swfplayer
