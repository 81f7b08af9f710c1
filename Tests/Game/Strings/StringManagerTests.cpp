/*
 * Checks how the string manager finds texts, changes language, refuses damaged files and formats
 * numbers and times. The tests work on in-memory copies of the fixture files and start with the
 * English texts loaded. Choosing a language and loading its texts are two steps, and several
 * checks look at the state between them.
 */
#include "App/Text/StringManager.h"
#include "Game/Support/EnglishStrings.h"
#include "Menus/Pause/PauseSettings.h"
#include "host/Log.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using Strings = test::EnglishStrings;

TEST_F(Strings, AnswerByIdByIndexAndByName)
{
    // An id holds the pack in its upper 16 bits and the text in the lower ones: 0x30007 is text 7
    // of pack 3. Pack 0 ends at text 114, so id 115 is an error, as is pack 13.
    const std::pair<int, const char*> ids[] = {
        {0x30007, "en 3.7"}, {0x60000, "en 6.0"}, {kNoText, nullptr},          {0xD0000, "ERR!!"},
        {-2, "ERR!!"},       {115, "ERR!!"},      {0x20000, "!!NOT LOADED!!"}, {0x50000, "!!NOT LOADED!!"}};
    for (const auto& [id, text] : ids)
        EXPECT_STREQ(strings->GetText(id), text) << id;

    // An index counts through all packs in a row: 115 is the first text of pack 1, and 1224 the
    // last of all.
    const std::pair<int, const char*> indices[] = {
        {0, "en 0.0"}, {115, "en 1.0"}, {1224, "en 12.27"}, {1225, nullptr}, {-1, nullptr}};
    for (const auto& [index, text] : indices)
        EXPECT_STREQ(strings->FindText(index), text) << index;

    EXPECT_STREQ(strings->GetTextByName("START"), "en 3.7");
    EXPECT_STREQ(strings->GetTextByName("TWICE"), "en 12.27");
    EXPECT_EQ(strings->GetTextByName(" "), nullptr);
}

TEST_F(Strings, ChangeLanguageOnlyWithAReload)
{
    // Starts as None, so that the check below proves the listener was called.
    Language heard = Language::None;
    strings->SetLanguageListener([&](Language language) { heard = language; });
    strings->SetLanguageByName("japanese");
    EXPECT_EQ(heard, Language::Japanese);
    EXPECT_TRUE(g_languageIsJapanese);
    EXPECT_EQ(strings->GetLanguageCode(), "ja");

    // Without a forced reload the English texts stay, though the language is already Japanese.
    strings->LoadPack(false);
    EXPECT_STREQ(strings->GetText(0), "en 0.0");
    strings->LoadPack(true);
    EXPECT_STREQ(strings->GetText(0), "日本 0.0");
    EXPECT_STREQ(strings->GetTextInLanguage(0x20001, Language::English), "en 2.1");
    // Index 116 is 115 texts of pack 0 plus one, so text 1 of pack 1. English can still be read
    // while Japanese is loaded.
    EXPECT_STREQ(strings->GetTextByIndexInLanguage(116, Language::English), "en 1.1");
    EXPECT_EQ(strings->GetTextInLanguage(0, Language::French), nullptr);
}

TEST_F(Strings, ThePauseMenuOffersOnlyTheLanguagesThatTheDataHoldsTextsFor)
{
    EXPECT_TRUE(strings->HasTexts(Language::English));
    EXPECT_TRUE(strings->HasTexts(Language::Japanese));
    EXPECT_FALSE(strings->HasTexts(Language::French)) << "the fixtures hold no FR.bar";
    EXPECT_FALSE(strings->HasTexts(Language::None));
    EXPECT_EQ(igm::OfferedLanguages(), (std::vector<std::string_view>{"english", "japanese"}));
    EXPECT_FALSE(igm::ApplyLanguage("french")) << "a language without texts is not taken";
}

TEST_F(Strings, ADamagedFileLeavesTheTextsAsTheyWere)
{
    strings->SetLanguage(Language::French);
    EXPECT_EQ(strings->LoadPack(true), StringManager::LoadResult::CannotOpen);

    // A good file is the base, so each copy below is bad through one change alone: another first
    // byte, a cut after 20 bytes, a missing last byte or one altered byte.
    const std::string whole = fileSystem.files["JP.bar"];
    std::string strayOffset = whole;
    strayOffset[57] = '\x7F';
    for (const std::string& bytes :
         {'\x0C' + whole.substr(1), whole.substr(0, 20), whole.substr(0, whole.size() - 1), strayOffset})
    {
        fileSystem.files["FR.bar"] = bytes;
        EXPECT_EQ(strings->LoadPack(true), StringManager::LoadResult::BadFormat);
        // A failed load must not have replaced any of the old texts, so the English one is still
        // there.
        EXPECT_STREQ(strings->GetText(0), "en 0.0");
    }
}

TEST_F(Strings, NumbersAndTimesAreFormatted)
{
    // French leaves four digits ungrouped and groups from five on. The minus sign does not count
    // as a digit: six digits get one separator.
    const std::tuple<Language, int, const char*> numbers[] = {{Language::English, 1234567, "1,234,567"},
                                                              {Language::French, 1234, "1234"},
                                                              {Language::French, 12345, "12 345"},
                                                              {Language::German, 1234, "1.234"},
                                                              {Language::Korean, 999, "999"},
                                                              {Language::English, -123456, "-123,456"}};
    for (const auto& [language, value, text] : numbers)
    {
        strings->SetLanguage(language);
        EXPECT_EQ(FormatNumber(value), text);
    }
    // The magnitude of INT_MIN does not fit an int. The commas come from English, the language of
    // the loop's last row.
    EXPECT_EQ(FormatNumber(INT_MIN, true), "2,147,483,648");

    // Hundredths are cut, not rounded: 83456 ms is 1 min 23.456 s and gives .45. A full hour wraps
    // to zero minutes.
    for (const auto& [ms, text] :
         {std::pair{83456, "01:23.45"}, {-1500, "-00:01.50"}, {3600000, "00:00.00"}, {59999, "00:59.99"}})
        EXPECT_EQ(FormatRaceTime(ms), text);
}

}  // namespace
