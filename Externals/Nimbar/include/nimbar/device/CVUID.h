#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace nimbar
{

/// The device account: a 16-byte identifier and the password that the device invented for it.
struct CVUID
{
    static constexpr size_t kIdentifierSize = 16;

    /// Gives the account the four-letter password that earlier versions derived from the identifier.
    void CreatePassword();
    /// Word `index` (0 to 3) of the identifier, read little-endian.
    uint32_t GetWord(size_t index) const;

    std::array<uint8_t, kIdentifierSize> identifier{};  ///< raw bytes, not text
    std::string password;
};

}  // namespace nimbar
