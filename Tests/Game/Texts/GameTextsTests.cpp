#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Game/Support/EnglishStrings.h"
#include "Menus/Race/RaceMenuLinks.h"
#include "host/Log.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{

using GameTexts = test::EnglishStrings;

std::string Conversions(const char* text)
{
    static const std::regex kConversion("%[0-9$.+#lh-]*([cdfisu])");
    std::string letters;
    const std::string all = text ? text : "";
    for (auto match = std::sregex_iterator(all.begin(), all.end(), kConversion); match != std::sregex_iterator();
         ++match)
        letters += (*match)[1].str();
    return letters;
}

TEST_F(GameTexts, EveryEntryOfEveryPackHasItsNameAtItsIndex)
{
    int first = 0;
    for (int pack = 0; pack < kStringPackCount; ++pack)
    {
        const int count = StringPackEntryCounts[pack];
        // The last entry of each pack sits where the running index says, and one more would be the next pack's.
        for (const int entry : {0, count - 1})
        {
            const int id = MakeTextId(pack, entry);
            const std::string name = pack == 6 && entry >= 1 && entry <= 60
                                         ? "bot_name_" + std::to_string(entry)
                                         : strings->GetTextInLanguage(id, Language::None);
            EXPECT_EQ(strings->FindId(name.c_str()), id) << name;
            if (const char* text = strings->GetText(id); text && std::string(text) != "!!NOT LOADED!!")
            {
                EXPECT_STREQ(strings->FindText(first + entry), text) << pack << '.' << entry;
            }
        }
        first += count;
    }
    EXPECT_EQ(first, 1225);
}

TEST_F(GameTexts, FormatsTakeTheArgumentsTheirCallersPass)
{
    struct Caller
    {
        int id;
        const char* conversions;
    };
    const Caller callers[] = {
        // The race screen: a whole distance and its unit.
        {MakeTextId(0, hud::kTextLeadMissing), "ds"},
        {MakeTextId(0, hud::kTextDistanceToLast), "ds"},
        {MakeTextId(0, hud::kTextDistanceAhead), "ds"},
        {MakeTextId(0, hud::kTextDistanceToOvertake), "ds"},
        {MakeTextId(0, hud::kTextRivalAhead), ""},
        {MakeTextId(0, hud::kTextMetres), ""},
        {MakeTextId(0, hud::kTextFeet), ""},
        // Notifications: upgrade and car; a friend's name; none.
        {MakeTextId(3, 107), "ss"},
        {MakeTextId(3, 108), "s"},
        {MakeTextId(3, 109), ""},
        {MakeTextId(3, 113), ""},
        {MakeTextId(3, 296), "ss"},
        // A currency gift: the amount and its picture. The award text is filled by name, not as a format.
        {MakeTextId(3, 175), "ss"},
        {MakeTextId(3, 390), ""},
        // Shared messages: the player's name and a circuit or car. The error's code is put in by name.
        {MakeTextId(6, 170), ""},
        {MakeTextId(6, 81), "ss"},
        {MakeTextId(6, 82), "ss"},
        {MakeTextId(6, 83), "ss"},
        {MakeTextId(6, 84), "ss"},
        {MakeTextId(6, 85), "ss"},
    };
    for (const Caller& caller : callers)
    {
        const char* text = strings->GetText(caller.id);
        ASSERT_NE(text, nullptr);
        EXPECT_NE(*text, '\0') << std::hex << caller.id;
        EXPECT_EQ(Conversions(text), caller.conversions) << std::hex << caller.id << ": " << text;
    }
    EXPECT_EQ(FillFormat(strings->GetText(MakeTextId(0, hud::kTextDistanceAhead)), {"42", "m"}),
              "42 m to the car ahead");
}

TEST_F(GameTexts, DriversKeepTheirNames)
{
    for (int entry = 1; entry <= 60; ++entry)
    {
        const char* name = strings->GetText(MakeTextId(6, entry));
        ASSERT_NE(name, nullptr);
        EXPECT_NE(*name, '\0') << entry;
        EXPECT_EQ(std::string(name).find('%'), std::string::npos) << name;
    }
}

}  // namespace
