#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cvwebtools
{

using Base64Alphabet = std::array<char, 64>;

enum class Base64Mode
{
    Strict = 0,   ///< Every character counts; one outside the alphabet stands for zero.
    Lenient = 1,  ///< Characters outside the alphabet, such as line breaks, are skipped.
};

/// Appends the RFC 4648 text of the bytes. A non-zero `lineLength` breaks the whole of `out` into CRLF lines.
/// Fails when there are no bytes.
bool Base64Encode(const void* data, size_t size, std::string& out, size_t lineLength = 0);

/// Writes `Base64DecodedSize` bytes to `out` and returns their number.
size_t Base64Decode(std::string_view text, void* out, Base64Mode mode = Base64Mode::Strict);

size_t Base64DecodedSize(std::string_view text, Base64Mode mode = Base64Mode::Strict);

/// Base64 over another alphabet, without line breaks and decoded strictly.
bool Base64EncodeWith(const void* data, size_t size, std::string& out, const Base64Alphabet& alphabet);
size_t Base64DecodeWith(std::string_view text, void* out, const Base64Alphabet& alphabet);

}  // namespace cvwebtools
