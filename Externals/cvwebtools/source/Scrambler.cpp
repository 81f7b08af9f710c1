#include "cvwebtools/Scrambler.h"

#include "cvwebtools/Digest.h"
#include "cvwebtools/UrlEncoding.h"
#include "host/Clock.h"

#include <bit>
#include <mutex>
#include <utility>

namespace cvwebtools
{
namespace
{

/// Two shift registers that run in opposite directions.
struct KeyGenerator
{
    static constexpr uint32_t kTapsA = 0xC5;  ///< Over the low byte
    static constexpr uint32_t kTapsB = 0x53;  ///< Over the top seven bits

    static uint32_t Parity(uint32_t bits) { return std::popcount(bits) & 1; }

    uint32_t Step()
    {
        a = a >> 1 | Parity(a & kTapsA) << 31;
        b = b << 1 | Parity(b >> 25 & kTapsB);
        return a ^ b;
    }

    uint32_t a = 0;
    uint32_t b = 0;
};

uint32_t DrawKey()
{
    constexpr uint32_t kSeedMaskA = 0x7B6DF5E7;
    constexpr uint32_t kSeedMaskB = 0xD7BB6F7D;
    static KeyGenerator generator{host::RandomSeed() & kSeedMaskA, host::RandomSeed() & kSeedMaskB};
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);
    return generator.Step();
}

}  // namespace

void MakeAlphabet(uint32_t key1, uint32_t key2, Base64Alphabet& out)
{
    KeyGenerator generator{key1, key2};
    std::string pool(kUnreservedCharacters);
    for (char& digit : out)
    {
        const size_t position = generator.Step() % pool.size();
        digit = pool[position];
        pool.erase(position, 1);
    }
}

Scrambler::Scrambler(const void* data, size_t size) : m_key1(DrawKey()), m_key2(DrawKey())
{
    Base64Alphabet alphabet;
    MakeAlphabet(m_key1, m_key2, alphabet);
    Base64EncodeWith(data, size, m_encoded, alphabet);
    m_digest = Sha256Hex(m_encoded);
}

void Scrambler::Assign(std::string encoded, uint32_t key1, uint32_t key2)
{
    m_key1 = key1;
    m_key2 = key2;
    m_encoded = std::move(encoded);
    m_digest = Sha256Hex(m_encoded);
}

void Scrambler::Decode(std::string& out) const
{
    Base64Alphabet alphabet;
    MakeAlphabet(m_key1, m_key2, alphabet);
    out.assign(Base64DecodedSize(m_encoded), '\0');
    Base64DecodeWith(m_encoded, out.data(), alphabet);
}

}  // namespace cvwebtools
