/*
 * Feeds short byte sequences to CBinaryStream and checks the numbers, strings and failure flag
 * that come out, then the bytes it writes. Strings come in two forms: an index into a table
 * announced by a DICT header, or inline characters of four bytes each after a byte length.
 */
#include "Data/CBinaryStream.h"

#include <gmock/gmock.h>

using namespace std::string_literals;

namespace
{

std::string NextString(CBinaryStream& stream)
{
    // The old text shows that ReadString also overwrites its argument when the result is empty.
    std::string text = "stale";
    stream.ReadString(text);
    return text;
}

TEST(BinaryStream, ReadsSignedBigEndianNumbersAndZerosPastTheEnd)
{
    CBinaryStream stream({0xFF, 0x80, 0x00, 0xFF, 0xFF, 0xFF, 0xFE, 0x3F, 0xC0, 0x00, 0x00, 0x01});
    stream.BeginRead();
    EXPECT_EQ(stream.ReadByte(), -1);
    EXPECT_EQ(stream.ReadShort(), -32768);
    EXPECT_EQ(stream.ReadInt(), -2);
    EXPECT_EQ(stream.ReadFloat(), 1.5f);
    EXPECT_FALSE(stream.HasFailed());
    // The reads so far took 1 + 2 + 4 + 4 of the 12 bytes, so one byte is left where four are
    // needed.
    EXPECT_EQ(stream.ReadInt(), 0);
    EXPECT_TRUE(stream.HasFailed());
}

TEST(BinaryStream, AnIndexOutsideTheTableIsAnEmptyString)
{
    // The header takes 9 bytes and gives the table's offset, 0x19 or 25, which is 9 plus four
    // indexes of 4 bytes. The indexes are 1, -1, 2 and 0 for a table of two strings. The s suffix
    // keeps the zero bytes.
    const auto bytes = "DICT\0\0\0\x19\0"
                       "\0\0\0\1\xFF\xFF\xFF\xFF\0\0\0\2\0\0\0\0"
                       "\0\0\0\2\0\0\0\1x\0\0\0\2yz"s;
    CBinaryStream stream(bytes.data(), bytes.size());
    stream.BeginRead();
    EXPECT_EQ(stream.GetPosition(), 9u);
    for (const char* expected : {"yz", "", ""})
        EXPECT_EQ(NextString(stream), expected);
    EXPECT_EQ(stream.ReadStringRef(), "x");
    EXPECT_FALSE(stream.HasFailed());
}

TEST(BinaryStream, AnInlineStringIsPassedByItsByteLength)
{
    // Six bytes hold one whole character and two spare bytes, which are skipped so that the next
    // length is read in the right place.
    CBinaryStream stream({0, 0, 0, 6, 'a', 0, 0, 0, 9, 9, 0, 0, 0, 4, 'b', 0, 0, 0});
    EXPECT_EQ(NextString(stream), "a");
    EXPECT_EQ(stream.ReadStringRef(), "");
    EXPECT_EQ(stream.GetRemaining(), 0u);
    EXPECT_FALSE(stream.HasFailed());
}

TEST(BinaryStream, WritesSignExtendedStringsButNeverToBorrowedBytes)
{
    CBinaryStream stream;
    stream.WriteByte(7);
    stream.WriteString("\xE9");
    const std::vector bytes(stream.GetBytes().begin(), stream.GetBytes().end());
    // 0xE9 is negative as a signed char, so it widens to 0xFFFFFFE9 and is stored low byte first.
    EXPECT_THAT(bytes, testing::ElementsAre(7, 0, 0, 0, 4, 0xE9, 0xFF, 0xFF, 0xFF));

    CBinaryStream borrowed(bytes.data(), bytes.size());
    // This write is ignored and does not move the position, so the next read still gets the first
    // byte.
    borrowed.WriteInt(0);
    EXPECT_EQ(borrowed.ReadByte(), 7);
    EXPECT_EQ(NextString(borrowed), "\xE9");

    for (const auto& [text, index] : {std::pair{"", -1}, {"a", 0}, {"b", 1}, {"a", 0}})
        EXPECT_EQ(stream.AddStringToDictionary(text), index);
}

}  // namespace
