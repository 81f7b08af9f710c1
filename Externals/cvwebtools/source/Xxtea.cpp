/*
 * Encrypts and decrypts buffers with XXTEA under a key of four words. Both directions copy the
 * input into a vector of 32-bit words, run the rounds there and copy the result out, so source and
 * destination may be the same buffer. Decryption takes rounds and words in reverse order.
 */
#include "cvwebtools/Xxtea.h"

#include <bit>
#include <cstring>
#include <vector>

namespace cvwebtools
{
namespace
{

static_assert(std::endian::native == std::endian::little);

using Words = std::vector<uint32_t>;

constexpr uint32_t kDelta = 0x9E3779B9;

Words ToWords(const void* bytes, size_t size)
{
    Words words(XxteaPaddedSize(size) / sizeof(uint32_t));
    std::memcpy(words.data(), bytes, size);
    return words;
}

uint32_t CountRounds(const Words& words)
{
    // Short data gets more rounds: 2 words give 32, 13 give 10, and 53 or more give 6.
    return static_cast<uint32_t>(6 + 52 / words.size());
}

/// What one round adds to the word at `index`, from its two neighbours on the ring.
uint32_t Mix(const Words& words, size_t index, uint32_t sum, const XxteaKey& key)
{
    const uint32_t y = index + 1 == words.size() ? words.front() : words[index + 1];
    const uint32_t z = index == 0 ? words.back() : words[index - 1];
    // In round 1 the two low bits of `sum >> 2` are 2, so words 0 to 3 take key entries 2, 3, 0
    // and 1.
    return ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(index ^ sum >> 2) & 3] ^ z));
}

}  // namespace

bool XxteaEncrypt(const void* source, size_t size, void* destination, size_t capacity, const XxteaKey& key)
{
    if (!source || !destination || size < kXxteaMinimumSize || capacity < XxteaPaddedSize(size))
        return false;

    Words words = ToWords(source, size);
    for (uint32_t round = 1; round <= CountRounds(words); ++round)
    {
        for (size_t i = 0; i < words.size(); ++i)
            words[i] += Mix(words, i, round * kDelta, key);
    }
    std::memcpy(destination, words.data(), XxteaPaddedSize(size));
    return true;
}

bool XxteaDecrypt(const void* source, size_t size, void* destination, size_t capacity, const XxteaKey& key)
{
    if (!source || !destination || size == 0 || size != XxteaPaddedSize(size) || capacity < size)
        return false;

    Words words = ToWords(source, size);
    // Data below the minimum size gets no rounds and is copied as it is.
    for (uint32_t round = size < kXxteaMinimumSize ? 0 : CountRounds(words); round > 0; --round)
    {
        // Last word first, so both neighbours hold the values they had when this word was
        // encrypted.
        for (size_t i = words.size(); i-- > 0;)
            words[i] -= Mix(words, i, round * kDelta, key);
    }
    std::memcpy(destination, words.data(), size);
    return true;
}

}  // namespace cvwebtools
