#pragma once

#include <cstdint>

namespace cvwebtools
{

/// Writes two upper-case digits, high nibble first, and returns the position after them.
template <typename Output>
Output WriteHexByte(uint8_t byte, Output out)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    *out++ = kDigits[byte >> 4];
    *out++ = kDigits[byte & 0xF];
    return out;
}

}  // namespace cvwebtools
