/*
 * Turns bytes into Base64 text and back, with the standard alphabet or one that the caller
 * supplies. Both directions pass their input through a small bit accumulator: encoding takes out
 * six bits at a time, decoding eight. The decoders share one routine, and the size function counts
 * digits by the same rules, so a caller can size the output first; decoding writes to a raw buffer
 * that must already be large enough.
 */
#include "cvwebtools/Base64.h"

#include <algorithm>
#include <cstdint>

namespace cvwebtools
{
namespace
{

constexpr unsigned kBitsPerDigit = 6;
constexpr unsigned kDigitMask = 0x3F;
constexpr size_t kGroupDigits = 4;
constexpr char kPadding = '=';

constexpr Base64Alphabet kStandardAlphabet = [] {
    Base64Alphabet alphabet{};
    std::copy_n("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", alphabet.size(), alphabet.begin());
    return alphabet;
}();

bool IsStandardDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// When the text is empty or nothing but padding, the search answers npos, and npos + 1 wraps to 0,
// which gives an empty view.
std::string_view WithoutPadding(std::string_view text)
{
    return text.substr(0, text.find_last_not_of(kPadding) + 1);
}

std::string BreakIntoLines(std::string_view text, size_t lineLength)
{
    std::string lines;
    for (size_t start = 0; start < text.size(); start += lineLength)
        lines.append(start == 0 ? "" : "\r\n").append(text.substr(start, lineLength));
    return lines;
}

size_t Decode(std::string_view text, void* out, const Base64Alphabet& alphabet, Base64Mode mode)
{
    if (!out)
        return 0;

    // Characters outside the alphabet keep the value 0, so in Strict mode they still count as six
    // zero bits.
    std::array<uint8_t, 256> digitValues{};
    for (size_t i = 0; i < alphabet.size(); ++i)
        digitValues[static_cast<uint8_t>(alphabet[i])] = static_cast<uint8_t>(i);

    size_t written = 0;
    uint32_t bits = 0;
    unsigned bitCount = 0;
    for (const char c : WithoutPadding(text))
    {
        if (mode == Base64Mode::Lenient && !IsStandardDigit(c))
            continue;
        bits = bits << kBitsPerDigit | digitValues[static_cast<uint8_t>(c)];
        bitCount += kBitsPerDigit;
        // For "TWE=" the digits are 19, 22 and 4: the second makes 12 bits, which gives 0x4D and
        // leaves 4; the third gives 0x61 and leaves 2, which are dropped.
        if (bitCount >= 8)
        {
            bitCount -= 8;
            static_cast<uint8_t*>(out)[written++] = static_cast<uint8_t>(bits >> bitCount);
        }
    }
    return written;
}

}  // namespace

bool Base64Encode(const void* data, size_t size, std::string& out, size_t lineLength)
{
    if (!Base64EncodeWith(data, size, out, kStandardAlphabet))
        return false;
    if (lineLength != 0)
        out = BreakIntoLines(out, lineLength);
    return true;
}

size_t Base64Decode(std::string_view text, void* out, Base64Mode mode)
{
    return Decode(text, out, kStandardAlphabet, mode);
}

size_t Base64DecodedSize(std::string_view text, Base64Mode mode)
{
    text = WithoutPadding(text);
    const size_t digits =
        mode == Base64Mode::Lenient ? std::count_if(text.begin(), text.end(), IsStandardDigit) : text.size();
    return digits * kBitsPerDigit / 8;
}

bool Base64EncodeWith(const void* data, size_t size, std::string& out, const Base64Alphabet& alphabet)
{
    if (!data || size == 0)
        return false;

    // The string may already hold text, so the padding is worked out from the new digits only.
    const size_t start = out.size();
    uint32_t bits = 0;
    unsigned bitCount = 0;
    for (size_t i = 0; i < size; ++i)
    {
        bits = bits << 8 | static_cast<const uint8_t*>(data)[i];
        for (bitCount += 8; bitCount >= kBitsPerDigit; bitCount -= kBitsPerDigit)
            out += alphabet[bits >> (bitCount - kBitsPerDigit) & kDigitMask];
    }
    // Leftover bits are filled up with zeros on the right: the single byte 0x4D gives digit 19 and
    // 2 bits that become 16, so "TQ==" after padding.
    if (bitCount != 0)
        out += alphabet[bits << (kBitsPerDigit - bitCount) & kDigitMask];
    while ((out.size() - start) % kGroupDigits != 0)
        out += kPadding;
    return true;
}

size_t Base64DecodeWith(std::string_view text, void* out, const Base64Alphabet& alphabet)
{
    return Decode(text, out, alphabet, Base64Mode::Strict);
}

}  // namespace cvwebtools
