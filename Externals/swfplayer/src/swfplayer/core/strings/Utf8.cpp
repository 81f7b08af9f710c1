/*
 * Converts between code points and UTF-8 sequences of one to six bytes. Counting and advancing
 * both step with the decoder, so they agree on what one character is, malformed bytes included. A
 * decoded 0 ends their loops, so the text needs its terminator.
 */
#include "swfplayer/core/strings/Utf8.h"

#include <bit>

namespace swfplayer
{
namespace
{

/// The smallest code point that needs each length of sequence.
constexpr uint32_t kFirstOfLength[] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000, 0x80000000};

bool isForbidden(uint32_t codePoint)
{
    return (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint == 0xFFFE || codePoint == 0xFFFF;
}

}  // namespace

uint32_t utf8DecodeNext(const char*& cursor)
{
    const auto lead = static_cast<uint8_t>(*cursor);
    if (lead == 0)
        return 0;
    ++cursor;
    const int length = std::countl_one(lead);
    if (length == 0)
        return lead;
    if (length == 1 || length > kMaxUtf8Bytes)
        return kReplacementCharacter;

    uint32_t codePoint = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i, ++cursor)
    {
        const auto byte = static_cast<uint8_t>(*cursor);
        // A terminator that cuts a sequence short is not stepped over, so the next call gives 0
        // too.
        if (byte == 0)
            return 0;
        // The cursor stays on the offending byte, which the next call reads as a lead.
        if (std::countl_one(byte) != 1)
            return kReplacementCharacter;
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    // Overlong forms fail here: C0 80 decodes to 0, below the 0x80 where two bytes begin.
    return codePoint < kFirstOfLength[length] || isForbidden(codePoint) ? kReplacementCharacter : codePoint;
}

void utf8Encode(char* buffer, int& index, uint32_t codePoint)
{
    if (codePoint >= kFirstOfLength[kMaxUtf8Bytes + 1])
        return;
    int length = 1;
    while (codePoint >= kFirstOfLength[length + 1])
        ++length;
    int shift = 6 * (length - 1);
    // For 0x20AC the length is 3 and the shift 12: 0xE0 | 2 gives E2, then 82 and AC follow.
    buffer[index++] = static_cast<char>((length > 1 ? 0xFF00 >> length : 0) | codePoint >> shift);
    while ((shift -= 6) >= 0)
        buffer[index++] = static_cast<char>(0x80 | (codePoint >> shift & 0x3F));
}

int utf8Length(const char* bytes, int byteCount)
{
    int length = 0;
    for (const char* cursor = bytes; cursor - bytes < byteCount && utf8DecodeNext(cursor) != 0;)
        ++length;
    return length;
}

const char* utf8Advance(const char* cursor, int count)
{
    while (count > 0 && utf8DecodeNext(cursor) != 0)
        --count;
    return cursor;
}

}  // namespace swfplayer
