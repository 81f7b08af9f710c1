#include "nimbar/device/CVUID.h"

#include <cassert>

namespace nimbar
{

namespace
{

constexpr int kLettersUsed = 25;  ///< 'z' never occurs

}  // namespace

uint32_t CVUID::GetWord(size_t index) const
{
    assert(index < 4);
    const uint8_t* bytes = identifier.data() + index * 4;
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void CVUID::CreatePassword()
{
    password.clear();
    for (size_t index = 0; index < 4; ++index)
        password += static_cast<char>('a' + GetWord(index) % kLettersUsed);
}

}  // namespace nimbar
