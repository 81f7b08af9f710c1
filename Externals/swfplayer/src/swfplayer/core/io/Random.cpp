/*
 * Steps through eight lag words in a ring, replacing one per call; the fixed seed makes the
 * sequence repeatable.
 */
#include "swfplayer/core/io/Random.h"

namespace swfplayer
{

uint32_t RandomGenerator::next()
{
    constexpr uint64_t kMultiplier = 716514398;
    m_index = (m_index + 1) % m_lags.size();
    const uint64_t product = kMultiplier * m_lags[m_index] + m_carry;
    m_carry = static_cast<uint32_t>(product >> 32);
    uint32_t sum = static_cast<uint32_t>(product) + m_carry;
    // A sum below its addend has wrapped, so one is carried back in.
    if (sum < m_carry)
    {
        ++sum;
        ++m_carry;
    }
    return m_lags[m_index] = 0xfffffffe - sum;
}

uint32_t random()
{
    static RandomGenerator generator;
    return generator.next();
}

}  // namespace swfplayer
