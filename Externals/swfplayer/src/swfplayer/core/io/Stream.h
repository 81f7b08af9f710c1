#pragma once

#include "swfplayer/core/strings/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace swfplayer
{

class File;

/// Reads the bits, little-endian numbers, strings and tags of a movie.
///
/// Past the end of the data every read gives zero and `hasFailed` turns true for good. A loop whose count comes from
/// the file asks `holds` first and stops on `hasFailed`.
class Stream
{
public:
    /// The input is not owned. Positions in a compressed movie count from the end of its 8-byte header.
    explicit Stream(File& input, bool isCompressed = false) : m_input(input), m_isCompressed(isCompressed) {}

    bool isCompressed() const { return m_isCompressed; }
    bool hasFailed() const { return m_failed; }

    int getPosition() const;
    void setPosition(int position);

    /// Skips the rest of the current byte, as every read of whole bytes does.
    void align() { m_bitsLeft = 0; }

    /// Bit fields of 0 to 32 bits, the most significant bit first.
    uint32_t readUInt(int bitCount);
    int32_t readSInt(int bitCount);
    bool readBool() { return readUInt(1) != 0; }

    uint8_t readU8() { return readValue<uint8_t>(); }
    int8_t readS8() { return readValue<int8_t>(); }
    uint16_t readU16() { return readValue<uint16_t>(); }
    int16_t readS16() { return readValue<int16_t>(); }
    uint32_t readUI32() { return readValue<uint32_t>(); }
    float readFloat() { return readValue<float>(); }
    double readDouble() { return readValue<double>(); }

    /// One to five bytes of seven bits each.
    uint32_t readU32();

    /// 16.16 fixed point.
    float readFixed();
    float readFloat16();

    /// Bytes that the data lacks are zero.
    void readBytes(void* destination, int count);

    /// Up to and including a zero byte.
    String readString();

    /// A length byte, then the bytes; the text ends at the first zero among them.
    String readStringWithLength();

    /// Valid until the next string is read. Shorter than `count` when the data ends.
    std::string_view readStringView(uint32_t count);

    /// Reads a tag header and returns the tag's type.
    int openTag();

    /// Moves to the end of the innermost open tag, however much of it was read.
    void closeTag();

    /// The largest position when no tag is open.
    int getTagEndPosition() const;

    /// Whether the rest of the open tag has room for `count` records of `size` bytes.
    bool holds(uint64_t count, uint32_t size = 1) const;

private:
    template <class T>
    T readValue()
    {
        T value;
        readBytes(&value, sizeof value);
        return value;
    }

    File& m_input;
    std::vector<int> m_tagEnds;  ///< innermost last
    std::string m_scratch;
    uint8_t m_currentByte = 0;
    int m_bitsLeft = 0;  ///< the unread low bits of `m_currentByte`
    bool m_isCompressed = false;
    bool m_failed = false;
};

}  // namespace swfplayer
