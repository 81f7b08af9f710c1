/*
 * Checks the free functions for text, languages, tags, files and the shared keychain by calling
 * them directly, without a running game. Several work on the string or vector passed in, so some
 * checks build on what the call before them left.
 */
#include "App/Text/TextUtils.h"

#include <gmock/gmock.h>

#include <memory>

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

TEST(TextUtils, SplittingKeepsEmptyTokensBetweenSeparatorsOnly)
{
    // The stale token shows that the vector is emptied before it is filled.
    std::vector<std::string> tokens{"stale"};
    SplitString("a,,b", tokens, ',');
    EXPECT_THAT(tokens, ElementsAre("a", "", "b"));
    // A separator at the end adds no empty token, while one at the start does: "a," gives one
    // token and ",a" gives two.
    SplitString("a,", tokens, ',');
    EXPECT_THAT(tokens, ElementsAre("a"));
    SplitString(",a", tokens, ',');
    EXPECT_THAT(tokens, ElementsAre("", "a"));
    SplitString("", tokens, ',');
    EXPECT_THAT(tokens, IsEmpty());
}

TEST(TextUtils, TrimmingRemovesOnlyAsciiWhiteSpace)
{
    std::string blank = " \t\n\v\f\r";
    EXPECT_EQ(TrimString(blank), "");
    std::string padded = "\t x y \n";
    EXPECT_EQ(TrimLeft(padded), "x y \n");
    // TrimLeft has already shortened the string itself, so only the end is left to trim; the space
    // inside stays.
    EXPECT_EQ(TrimRight(padded), "x y");
    std::string accented = "\xC2\xA0word\xC2\xA0";
    EXPECT_EQ(TrimString(accented), accented) << "bytes above 0x7F are never white space";
}

TEST(TextUtils, LanguagesHaveTwoNumberings)
{
    // GetLanguageIndex counts from 1 and ignores case, while GetLanguageCode counts from 0:
    // English is 1 in the first and 0 in the second.
    EXPECT_EQ(GetLanguageIndex("ko"), 9);
    EXPECT_EQ(GetLanguageIndex("EN"), 1);
    EXPECT_EQ(GetLanguageCode(0), "en");
    EXPECT_EQ(GetLanguageCode(10), "ru");
    // The last three pairs lie outside the known languages and fall back to 0, the same number as
    // language 1.
    for (const auto& [language, service] :
         {std::pair{1, 0}, {4, 4}, {5, 3}, {7, 8}, {12, 11}, {0, 0}, {13, 0}, {-1, 0}})
        EXPECT_EQ(ToServiceLanguageIndex(language), service) << language;
}

TEST(TextUtils, TagsAndPrefixes)
{
    // The empty second argument leaves its separating space behind, hence the two spaces before
    // the slash.
    EXPECT_EQ(MakeImageTag("a.png", ""), "<img src='a.png'  />");
    EXPECT_EQ(MakeFontTag("#ff0000", "hot"), "<font color='#ff0000'>hot</font>");
    EXPECT_TRUE(StartsWith("speedhall", ""));
    EXPECT_TRUE(StartsWith("speedhall", "speed"));
    EXPECT_FALSE(StartsWith("sp", "speed"));

    std::string twice = "%n and %n";
    EXPECT_TRUE(ReplaceFirst(twice, "%n", "Ada"));
    EXPECT_EQ(twice, "Ada and %n");
}

TEST(TextUtils, AMissingFileReadsAsAnEmptyText)
{
    // The caller owns the array. A missing file yields a lone terminator rather than null, so the
    // text can be read without a check.
    const std::unique_ptr<char[]> text(ReadWholeFile("no/such/file.txt"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text[0], '\0');
}

TEST(TextUtils, TheSharedKeychainRefusesNullKeys)
{
    // A null key or value gives 2 and success gives 0; reading with a null key gives an empty
    // text.
    EXPECT_EQ(SetSharedKeychainItem(nullptr, "x"), 2);
    EXPECT_EQ(SetSharedKeychainItem("GameCenterMatch_1", nullptr), 2);
    EXPECT_EQ(SetSharedKeychainItem("GameCenterMatch_1", "data"), 0);
    EXPECT_EQ(GetSharedKeychainItem("GameCenterMatch_1"), "data");
    EXPECT_EQ(GetSharedKeychainItem(nullptr), "");
}

}  // namespace
