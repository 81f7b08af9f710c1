/*
 * Holds the encoding, digest, cipher and JSON helpers to fixed results and to the edges of their
 * input. Where there is a way back, the bytes are encoded and decoded again; the digests are
 * compared with known values. The remaining checks feed in empty, broken, short or wrongly typed
 * data and expect a plain result or false.
 */
#include "cvwebtools/Base64.h"
#include "cvwebtools/Digest.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/Scrambler.h"
#include "cvwebtools/UrlEncoding.h"
#include "cvwebtools/Xxtea.h"

#include <gtest/gtest.h>

using namespace cvwebtools;

namespace
{

std::string Decode(std::string_view text, Base64Mode mode)
{
    // The buffer has exactly the announced size, and Base64Decode must report writing just as
    // much. The filler would show up in the result if bytes were left unwritten.
    std::string bytes(Base64DecodedSize(text, mode), '?');
    EXPECT_EQ(Base64Decode(text, bytes.data(), mode), bytes.size());
    return bytes;
}

TEST(Base64, MatchesThePublishedVectorsAndBreaksLines)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}};
    for (const auto& [bytes, expected] : vectors)
    {
        std::string text;
        EXPECT_TRUE(Base64Encode(bytes.data(), bytes.size(), text));
        EXPECT_EQ(text, expected);
        EXPECT_EQ(Decode(text, Base64Mode::Strict), bytes);
    }

    std::string lines;
    // A break goes after every 4 characters but not after the last group. Decoding the result
    // needs the lenient mode, which passes over the line ends.
    Base64Encode("foobar", 6, lines, 4);
    EXPECT_EQ(lines, "Zm9v\r\nYmFy");
    EXPECT_EQ(Decode(lines, Base64Mode::Lenient), "foobar");
    EXPECT_EQ(Decode("====", Base64Mode::Strict), "");
    EXPECT_FALSE(Base64Encode("", 0, lines));
}

TEST(UrlEncoding, EscapesAllButTheUnreservedAndSurvivesBrokenEscapes)
{
    std::string encoded;
    UrlEncode("a b~/\xE9", encoded);
    EXPECT_EQ(encoded, "a%20b~%2F%E9");

    std::string decoded;
    // A plus stays a plus, and lower-case hex digits are accepted. The escape with wrong digits
    // and the one cut off at the end are copied as they are.
    UrlDecode("a+%2f%E9%zz%4", decoded);
    EXPECT_EQ(decoded, "a+/\xE9%zz%4");
}

TEST(Digest, MatchesThePublishedVectors)
{
    std::string md5(kMd5HexLength, '?');
    EXPECT_TRUE(Md5Hex("abc", 3, md5.data()));
    EXPECT_EQ(md5, "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Sha256Hex("abc"), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");

    Md5Context context;
    context.Update("a", 1);
    context.Update("bc", 2);
    // 0x72 is the last pair of the hex digest above, so feeding the text in two pieces must end in
    // the same result as one.
    EXPECT_EQ(context.Final().back(), 0x72);
}

TEST(Xxtea, MatchesThePublishedVectorAndPads)
{
    std::array<uint32_t, 2> zeros{};
    ASSERT_TRUE(XxteaEncrypt(zeros.data(), 8, zeros.data(), 8, {}));
    EXPECT_EQ(zeros, (std::array<uint32_t, 2>{0x053704AB, 0x575D8C80}));

    const XxteaKey key = {1, 2, 3, 4};
    std::string bytes(12, '?');
    // The cipher works on at least two 32-bit words, so 7 bytes are refused although the buffer is
    // large enough.
    EXPECT_FALSE(XxteaEncrypt("1234567", 7, bytes.data(), 12, key));
    // 9 bytes are padded to the next multiple of 4, which is 12, so a buffer of 11 is too small.
    EXPECT_FALSE(XxteaEncrypt("123456789", 9, bytes.data(), 11, key));
    ASSERT_TRUE(XxteaEncrypt("123456789", 9, bytes.data(), 12, key));
    ASSERT_TRUE(XxteaDecrypt(bytes.data(), 12, bytes.data(), 12, key));
    // The padding comes back as zero bytes. The true length is not restored, so a caller has to
    // keep it.
    EXPECT_EQ(bytes, std::string("123456789\0\0\0", 12));
}

TEST(Scrambler, HidesEachCopyDifferentlyAndGivesItBack)
{
    const std::string secret = "some bytes \xFF";
    const Scrambler first(secret.data(), secret.size());
    EXPECT_NE(first.GetEncoded(), Scrambler(secret.data(), secret.size()).GetEncoded());

    Scrambler copy;
    EXPECT_EQ(copy.GetDigest(), "");
    // The encoded bytes can be read only with the two keys they were made with, so all three are
    // handed over together.
    copy.Assign(first.GetEncoded(), first.GetKey1(), first.GetKey2());
    std::string decoded;
    copy.Decode(decoded);
    EXPECT_EQ(decoded, secret);
    EXPECT_EQ(copy.GetDigest(), first.GetDigest());
}

TEST(JsonAccessors, NeverThrowWhateverTheyMeet)
{
    Json::Value values;
    ASSERT_TRUE(json::Parse(R"([-1, 1e30, "7", true, [1], {"a": 2.9}])", values));
    // Numbers out of range are clamped: -1 becomes 0 and 1e30 becomes INT32_MAX. The text "7" is
    // not read as a number and gives the default 5, while 2.9 is cut to 2.
    EXPECT_EQ(json::AsUInt(values[0]), 0u);
    EXPECT_EQ(json::AsInt(values[1]), INT32_MAX);
    EXPECT_EQ(json::AsInt(values[2], 5), 5);
    EXPECT_EQ(json::AsString(values[3]), "true");
    EXPECT_EQ(json::AsString(values[4]), "");
    EXPECT_EQ(json::AsInt(json::Member(values[5], "a")), 2);
    EXPECT_TRUE(json::Member(values, "a").isNull());
    EXPECT_TRUE(json::Element(values[5], 0).isNull());

    // values is still an array here; asking for a member turns it into an object and drops the six
    // elements. The written text also shows that bytes outside ASCII, even invalid UTF-8, go out
    // unescaped.
    json::MakeMember(values, "\xC3\xA9") = "\xFF";
    EXPECT_EQ(json::Write(values), "{\"\xC3\xA9\":\"\xFF\"}\n");
    // Nesting this deep must end in false and not in an exception.
    EXPECT_FALSE(json::Parse(std::string(5000, '['), values));
}

}  // namespace
