#pragma once

#include "cvwebtools/Base64.h"

#include <cstdint>
#include <string>

namespace cvwebtools
{

/// 64 of the URL-safe characters, in an order that depends on the keys alone.
void MakeAlphabet(uint32_t key1, uint32_t key2, Base64Alphabet& out);

/// Keeps a value out of plain sight in memory: Base64 over an alphabet of its own. It obscures; it does not protect.
class Scrambler
{
public:
    /// Draws a new pair of keys.
    explicit Scrambler(const void* data = nullptr, size_t size = 0);

    void Assign(std::string encoded, uint32_t key1, uint32_t key2);
    void Decode(std::string& out) const;

    uint32_t GetKey1() const { return m_key1; }
    uint32_t GetKey2() const { return m_key2; }
    const std::string& GetEncoded() const { return m_encoded; }
    const std::string& GetDigest() const { return m_digest; }

private:
    uint32_t m_key1 = 0;
    uint32_t m_key2 = 0;
    std::string m_encoded;
    std::string m_digest;  ///< SHA-256 of the encoded text; empty when that is
};

}  // namespace cvwebtools
