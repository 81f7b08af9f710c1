/*
 * Checks the encrypted query strings of ad links against the openssl command-line tool and against
 * fixed results. The same key and text go through the tool and through AdLink, and the two Base64
 * texts must be equal. Further tests cover the key's environment variable, the percent-encoding of
 * values and the language codes. The comparison needs an openssl program that can load its legacy
 * provider; without one the tool's answer is empty and the test fails.
 */
#include "Online/Ads/AdLinkQuery.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

std::string Hex(std::string_view key)
{
    std::string out;
    char digits[3];
    // Unsigned, because a signed 0x80 would be widened to ffffff80 and cut to "ff" by the
    // three-byte buffer.
    for (unsigned char c : key)
    {
        std::snprintf(digits, sizeof digits, "%02x", c);
        out += digits;
    }
    return out;
}

/// The command-line tool's answer for the same key and text: the oracle.
std::string OpensslAnswer(std::string_view key, std::string_view plain)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ad-link-" + std::to_string(getpid()) + ".txt");
    // The temporary stream closes here, so the text is complete on disk before the tool reads it.
    std::ofstream(file, std::ios::binary) << plain;
    // OpenSSL 3 keeps single DES in its legacy provider, and naming one provider stops the default
    // from loading by itself, so both are named. With -a -A the answer is Base64 on a single line.
    const std::string command = "openssl enc -des-ecb -K " + Hex(key) +
                                " -nosalt -a -A -provider legacy -provider default -in " + file.string();
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        std::array<char, 256> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
            out += buffer.data();
        pclose(pipe);
    }
    std::filesystem::remove(file);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::string Encrypted(std::string_view key, std::string_view plain)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(plain.data());
    const auto encrypted = AdLink::Encrypt(key, {bytes, plain.size()});
    // The failure text has brackets and a space, which Base64 never contains, so it cannot match a
    // real answer.
    return encrypted ? AdLink::Encode(*encrypted) : "(cipher failed)";
}

TEST(AdLinkQuery, EncryptionMatchesTheCommandLineTool)
{
    const std::string key = AdLink::LinkKey();
    struct Case
    {
        std::string_view plain;
        // Length of the Base64 text: one block of 8 bytes makes 12 characters, two blocks make 24.
        // With 0 the length is not checked.
        size_t length;
    };
    // 7 bytes pad to one block, 8 and 9 to two; then links as the ad layer builds them.
    const Case cases[] = {
        {"abcdefg", 12},
        {"abcdefgh", 24},
        {"abcdefghi", 24},
        {"game_code=SPH2&udid=00%3A11%3A22%3A33%3A44%3A55&lg=EN&freecash=1&qzx_rev=2", 0},
        {"from=SP2I&country=XX&lg=FR&d=iPhone5%2C2&f=16.0&game_ver=1.0.0&ver=1.0.0&width=480&height=320", 0},
        {"game=SPH2&provider=adcolony&idfa=00000000-0000-0000-0000-000000000000", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.plain));
        const std::string ours = Encrypted(key, c.plain);
        EXPECT_EQ(ours, OpensslAnswer(key, c.plain));
        if (c.length != 0)
        {
            EXPECT_EQ(ours.size(), c.length);
        }
    }
    EXPECT_EQ(Encrypted("12345678", "abcdefgh"), "lNRDa8O1tpP+uVm31GQvyw==");
    // Even an empty text is padded to a full block, hence 12 characters and not an empty string.
    EXPECT_EQ(Encrypted("12345678", ""), "/rlZt9RkL8s=");
}

TEST(AdLinkQuery, TheKeyIsASetting)
{
    ::setenv("SPEEDHALL_AD_LINK_KEY", "12345678", 1);
    EXPECT_EQ(AdLink::LinkKey(), "12345678");
    EXPECT_EQ(AdLink::Query().add("a", "bcdefgh").carriage(AdLink::LinkKey()),
              "data=" + Encrypted("12345678", "a=bcdefgh") + "&enc=2");
    ::unsetenv("SPEEDHALL_AD_LINK_KEY");
    // Only the length is checked once the variable is gone: DES takes a key of 8 bytes.
    EXPECT_EQ(AdLink::LinkKey().size(), 8u);
}

TEST(AdLinkQuery, ValuesArePercentEncodedFromPairs)
{
    AdLink::Query query;
    query.add("user", "a&b=c").add("lg", "EN").add("name", "Zoë LANG");
    // The & and = inside a value are escaped so that they cannot be taken for separators, and ë
    // becomes two escapes, one for each of its UTF-8 bytes.
    EXPECT_EQ(query.text(), "user=a%26b%3Dc&lg=EN&name=Zo%C3%AB%20LANG");

    // A value that is not UTF-8 fails the link rather than sending an empty or a shortened one.
    for (std::string_view bad : {"\xff", "\xc3", "\xe0\x80\x80", "\xed\xa0\x80"})
    {
        // In turn: a byte that UTF-8 never uses, a lead byte with nothing after it, an overlong
        // form, and a surrogate. The valid pair added first does not rescue the link.
        AdLink::Query broken;
        broken.add("lg", "EN").add("name", bad);
        EXPECT_FALSE(broken.text().has_value());
        EXPECT_FALSE(broken.carriage("12345678").has_value());
    }
}

TEST(AdLinkQuery, LanguageCodes)
{
    EXPECT_EQ(AdLink::LanguageCode(0), "EN");
    EXPECT_EQ(AdLink::LanguageCode(4), "SP");
    EXPECT_EQ(AdLink::LanguageCode(11), "AR");
    // Indexes on either side of 0 to 11 fall back to English.
    EXPECT_EQ(AdLink::LanguageCode(12), "EN");
    EXPECT_EQ(AdLink::LanguageCode(-1), "EN");
}

}  // namespace
