/*
 * Decodes bit fields, numbers, strings and nested tags from a `File`. Bit reads use up
 * `m_currentByte` from the top, and reads of whole bytes drop what is left of it. A read that
 * comes up short sets `m_failed`, which nothing here clears. `openTag` pushes an end position that
 * `closeTag` pops and `holds` measures against, so the two calls must be paired.
 */
#include "swfplayer/core/io/Stream.h"

#include "swfplayer/core/io/EncodedU32.h"
#include "swfplayer/core/io/File.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace swfplayer
{
namespace
{

static_assert(std::endian::native == std::endian::little, "numbers are read as they lie in the file");

constexpr uint32_t kLongTagLength = 0x3F;
constexpr int kTagTypeShift = 6;

/// Strings grow by this much at a time, so that a false length costs no more memory than the file has bytes.
constexpr uint32_t kStringChunk = 4096;

}  // namespace

int Stream::getPosition() const
{
    return m_input.tell();
}

void Stream::setPosition(int position)
{
    align();
    if (m_input.seek(position) != position)
        m_failed = true;
}

uint32_t Stream::readUInt(int bitCount)
{
    uint32_t value = 0;
    while (bitCount > 0)
    {
        if (m_bitsLeft == 0)
        {
            // `readU8` aligns and so zeroes `m_bitsLeft`; the count must be set after it.
            m_currentByte = readU8();
            m_bitsLeft = 8;
        }
        const int taken = std::min(bitCount, m_bitsLeft);
        m_bitsLeft -= taken;
        bitCount -= taken;
        // With 3 bits left in 0xB3 and 5 wanted, this takes 011 and then the top 2 bits of the
        // next byte.
        value = value << taken | (m_currentByte >> m_bitsLeft & ((1u << taken) - 1));
    }
    return value;
}

int32_t Stream::readSInt(int bitCount)
{
    if (bitCount <= 0)
        return 0;
    // Moves the sign bit up to bit 31 and back down: the 4-bit field 1110 becomes 0xE0000000, then
    // -2.
    const int unused = std::max(32 - bitCount, 0);
    return static_cast<int32_t>(readUInt(bitCount) << unused) >> unused;
}

uint32_t Stream::readU32()
{
    return readEncodedU32([this] { return readU8(); });
}

float Stream::readFixed()
{
    return static_cast<float>(readValue<int32_t>()) / 65536.0f;
}

float Stream::readFloat16()
{
    constexpr uint32_t kBiasChange = 127 - 15;
    const uint32_t word = readU16();
    // An exponent of 0 stays 0, so that zero remains zero. Others are rebiased: 0x3C00 has 15,
    // which becomes 127 and gives 1.0.
    const uint32_t exponent = word >> 10 & 0x1F;
    return std::bit_cast<float>((word >> 15) << 31 | (exponent ? exponent + kBiasChange : 0) << 23 |
                                (word & 0x3FF) << 13);
}

void Stream::readBytes(void* destination, int count)
{
    align();
    if (const int got = m_input.read(destination, count); got < count)
    {
        std::memset(static_cast<char*>(destination) + got, 0, count - got);
        m_failed = true;
    }
}

String Stream::readString()
{
    m_scratch.clear();
    // Also ends when the data does, because a failed read gives zero.
    while (const uint8_t byte = readU8())
        m_scratch.push_back(static_cast<char>(byte));
    return String(m_scratch);
}

String Stream::readStringWithLength()
{
    const std::string_view text = readStringView(readU8());
    return String(text.substr(0, text.find('\0')));
}

std::string_view Stream::readStringView(uint32_t count)
{
    align();
    m_scratch.clear();
    while (m_scratch.size() < count)
    {
        const size_t start = m_scratch.size();
        const int wanted = static_cast<int>(std::min<size_t>(count - start, kStringChunk));
        m_scratch.resize(start + wanted);
        if (const int got = m_input.read(m_scratch.data() + start, wanted); got < wanted)
        {
            m_scratch.resize(start + got);
            m_failed = true;
            break;
        }
    }
    return m_scratch;
}

int Stream::openTag()
{
    const uint32_t header = readU16();
    uint32_t length = header & kLongTagLength;
    if (length == kLongTagLength)
        length = readUI32();
    // The sum is made in 64 bits and capped, since a 32-bit length can exceed an int. Header
    // 0x0085 is type 2 with 5 bytes.
    m_tagEnds.push_back(static_cast<int>(std::min<int64_t>(int64_t{getPosition()} + length, INT_MAX)));
    return static_cast<int>(header >> kTagTypeShift);
}

void Stream::closeTag()
{
    if (m_tagEnds.empty())
        return;
    setPosition(m_tagEnds.back());
    m_tagEnds.pop_back();
}

int Stream::getTagEndPosition() const
{
    return m_tagEnds.empty() ? INT_MAX : m_tagEnds.back();
}

bool Stream::holds(uint64_t count, uint32_t size) const
{
    const int left = getTagEndPosition() - getPosition();
    // Dividing avoids the overflow that `count * size` could cause. With 10 bytes left and a size
    // of 4, 2 records fit and 3 do not.
    return !m_failed && left >= 0 && count <= static_cast<uint64_t>(left) / std::max(size, 1u);
}

}  // namespace swfplayer
