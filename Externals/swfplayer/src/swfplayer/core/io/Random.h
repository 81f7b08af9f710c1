#pragma once

#include <array>
#include <cstdint>

namespace swfplayer
{

/// A complementary multiply-with-carry generator with lag 8.
class RandomGenerator
{
public:
    uint32_t next();

private:
    std::array<uint32_t, 8> m_lags = {0x0ece59f5, 0x7be3faad, 0x927d4636, 0x6dc8f60b,
                                      0x123c5e6f, 0xa7cfa077, 0x2bec5b77, 0xb0df8df6};
    uint32_t m_carry = 362436;
    uint32_t m_index = 7;
};

/// The next number of the generator that all players share.
uint32_t random();

}  // namespace swfplayer
