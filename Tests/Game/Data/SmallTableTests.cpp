/*
 * Checks a table whose slots remember the type last written to them, and a filter that looks for
 * listed words inside names.
 */
#include "Data/DataBase.h"
#include "Data/ProfanityFilter.h"
#include "Game/Support/MemoryFileSystem.h"

#include <gtest/gtest.h>

namespace
{

TEST(DataBase, ASlotReadsOnlyAsTheTypeLastWritten)
{
    DataBase table;
    EXPECT_EQ(table.ReadInt(eDBLabel::Sensitivity), 0);
    table.WriteToDB(eDBLabel::Sensitivity, 7);
    EXPECT_EQ(table.ReadInt(eDBLabel::Sensitivity), 7);
    EXPECT_EQ(table.ReadDouble(eDBLabel::Sensitivity), 0.0);
    table.Reset();
    // The default is a double, which is why the integer read on the fresh table gave 0.
    EXPECT_EQ(table.ReadDouble(eDBLabel::Sensitivity), 50.0);
}

TEST(ProfanityFilter, FindsTheFirstListedWordInAnyCase)
{
    test::MemoryFileSystem fileSystem;
    EXPECT_EQ(ProfanityFilter(fileSystem).FindBadWord("darn"), "");

    fileSystem.files["badWordList.csv"] = "darn\r\n\nHeck\rzid\n" + std::string(200, 'x') + "\nunended";
    const ProfanityFilter filter(fileSystem);
    // The list's order decides, not the name's: DARN is listed before HECK. A last line without a
    // line end is not listed.
    for (const auto& [name, word] : {std::pair{"oh hECk, DArn", "DARN"},
                                     {"heckler", "HECK"},
                                     {"Rozidoz", ""},
                                     {"rozidoz", "ZID"},
                                     {"unended", ""},
                                     {"", ""}})
        EXPECT_EQ(filter.FindBadWord(name), word) << name;
    // The 200-letter word is kept only up to 127 letters, so this shorter name still matches it.
    EXPECT_EQ(filter.FindBadWord(std::string(127, 'x')).size(), 127u);
}

}  // namespace
