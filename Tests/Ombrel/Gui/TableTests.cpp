/*
 * Exercises a table of three rows and two columns: its columns, ordering, selection, shortened
 * cell texts and stored attributes. The fixture fills the table under a probe that covers the
 * window, and the tests click on points worked out from the font height or call the table
 * directly. They then read the cells back and look at the events the probe heard. The rows start
 * out of alphabetical order, so sorting by the first column has something to move.
 */
#include "Ombrel/Gui/GuiTest.h"
#include "ombrel/gui/CGUITable.h"
#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"

namespace ombrel::gui
{
namespace
{

class TableTests : public GuiTest
{
protected:
    TableTests()
    {
        table->addColumn(L"Driver");
        table->addColumn(L"Time");
        for (const auto& [driver, time] : {std::pair{L"Mira", L"1:02"}, {L"Ansel", L"0:58"}, {L"Oona", L"1:10"}})
        {
            // Each row is added at the current row count, so at the end, and the returned index is
            // used to fill its cells.
            const uint32_t row = table->addRow(uint32_t(table->getRowCount()));
            table->setCellText(row, 0, driver);
            table->setCellText(row, 1, time);
        }
    }
    int32_t RowHeight() const { return gui.getSkin()->getFont(EGDF_DEFAULT)->getDimension(L"A").Height + 4; }
    /// A point in a row, or in the header for -1.
    core::vector2d<int32_t> RowPoint(int32_t row) const
    {
        const int32_t top = table->getAbsolutePosition().UpperLeft.Y;
        // The header takes one row height plus 2, and the rows follow. For a table top of 10 and a
        // row height of 12, row 1 gives 10 + 12 + 2 + 12 + 6 = 42. An X of 20 lies in the first
        // column, as the table starts at 10.
        return {20, row < 0 ? top + 3 : top + RowHeight() + 2 + row * RowHeight() + RowHeight() / 2};
    }
    std::vector<std::wstring> Column(uint32_t column) const
    {
        std::vector<std::wstring> texts;
        for (int32_t r = 0; r < table->getRowCount(); ++r)
            texts.emplace_back(table->getCellText(uint32_t(r), column));
        return texts;
    }

    boost::intrusive_ptr<EventProbe> parent = Probe({0, 0, 320, 240});
    // Declared after parent, because its initialiser needs the probe to exist.
    boost::intrusive_ptr<CGUITable> table =
        static_cast<CGUITable*>(gui.addTable({10, 10, 300, 200}, parent.get(), 5, true).get());
};

TEST_F(TableTests, ColumnsGiveEveryRowACellAndKeepAnActiveOne)
{
    EXPECT_EQ(table->getActiveColumn(), 0) << "the first column added is active";
    // Inserting at 1 gives the existing rows an empty cell there and moves the times to column 2.
    table->addColumn(L"Car", 1);
    EXPECT_EQ(table->getColumnCount(), 3);
    EXPECT_STREQ(table->getCellText(0, 1), L"");
    EXPECT_STREQ(table->getCellText(0, 2), L"1:02");

    table->removeColumn(0);
    EXPECT_EQ(table->getActiveColumn(), 0);
    table->removeColumn(0);
    table->removeColumn(0);
    EXPECT_EQ(table->getActiveColumn(), -1) << "no column is left";
    // With no column left the cell does not exist and the answer is null, unlike the empty text of
    // a new cell.
    EXPECT_EQ(table->getCellText(0, 0), nullptr);
}

TEST_F(TableTests, HeaderClicksOrderTheRows)
{
    table->setColumnOrdering(0, EGCO_FLIP_ASCENDING_DESCENDING);
    const auto header = RowPoint(-1);
    // The first click sorts ascending and the second flips the same column to descending.
    Click(header.X, header.Y);
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"Ansel", L"Mira", L"Oona"}));
    Click(header.X, header.Y);
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"Oona", L"Mira", L"Ansel"}));

    table->setColumnOrdering(1, EGCO_CUSTOM);
    // Drops the events of the clicks above, so that the count below covers the change to column 1
    // alone.
    parent->events.clear();
    table->setActiveColumn(1, true);
    EXPECT_EQ(std::count(parent->events.begin(), parent->events.end(), EGET_TABLE_HEADER_CHANGED), 2)
        << "a custom header tells the parent, and so does the change of column";
}

TEST_F(TableTests, SelectingTellsChangedOrAgainAndAnEmptyTableSelectsNothing)
{
    const auto second = RowPoint(1);
    Click(second.X, second.Y);
    EXPECT_EQ(table->getSelected(), 1);
    EXPECT_EQ(parent->events.back(), EGET_TABLE_CHANGED);
    Click(second.X, second.Y);
    EXPECT_EQ(parent->events.back(), EGET_TABLE_SELECTED_AGAIN);

    // Row 1 stays selected while row 2 goes. When row 1 goes too, one row is left and the
    // selection falls back to 0.
    table->removeRow(2);
    table->removeRow(1);
    EXPECT_EQ(table->getSelected(), 0) << "the selection stays on a row";
    table->clearRows();
    Click(second.X, second.Y);
    EXPECT_EQ(table->getSelected(), -1);
}

TEST_F(TableTests, CellsThatDoNotFitEndInDots)
{
    const auto font = gui.getSkin()->getFont(EGDF_DEFAULT);
    // A width of 0 is raised to the width of the caption plus 10, so the text has just the
    // caption's width to itself.
    table->setColumnWidth(0, 0);
    const int32_t least = font->getDimension(L"Driver").Width + 10;
    table->setCellText(0, 0, L"A name that is much too long for its column");
    table->setCellText(1, 0, L"ab\ncd");
    EXPECT_EQ(table->getColumnCount(), 2);
    const std::wstring cut = table->getBrokenText(0, 0);
    // A shorter text must stop the test here, since size() - 3 would wrap around in the substr
    // calls below.
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
    // The text keeps as many characters as leave room for the dots, and the whole stays inside the column.
    const int32_t perCharacter = font->getDimension(L"A").Width;
    const int32_t dots = font->getDimension(L"...").Width;
    // With 8 pixels for each character, "Driver" would be 48 wide and the dots 24, which leaves 24
    // / 8 = 3 characters: "A n...".
    EXPECT_EQ(int32_t(cut.size()) - 3, (least - 10 - dots) / perCharacter) << "the column keeps its caption's width";
    EXPECT_LE(font->getDimension(cut.c_str()).Width, least - 10);
    // Searching backwards from position 0 can match there alone, so this asks whether the kept
    // part is how the text begins.
    EXPECT_EQ(std::wstring(L"A name that is much too long").rfind(cut.substr(0, cut.size() - 3), 0), 0u) << "a start";
    EXPECT_STREQ(table->getBrokenText(1, 0), L"ab...") << "the first of several lines shows, then the dots";
    EXPECT_STREQ(table->getBrokenText(2, 0), L"Oona");
}

TEST_F(TableTests, AttributesComeBackAsTheyWere)
{
    table->setColumnOrdering(1, EGCO_DESCENDING);
    // Gives one cell a colour of its own, so that the attributes cover a coloured cell beside
    // plain ones.
    table->setCellText(1, 1, L"0:59", video::SColor(255, 200, 0, 255));
    auto attributes = gui.getFileSystem()->createEmptyAttributes();
    table->writeAttributes(attributes.get());
    // The copy starts with another rectangle and without the fixture's columns and rows. Writing
    // it out again and comparing by name shows whether reading brought the values over.
    auto copy = gui.addTable({0, 0, 100, 100}, parent.get());
    copy->readAttributes(attributes.get());
    auto again = gui.getFileSystem()->createEmptyAttributes();
    copy->writeAttributes(again.get());
    EXPECT_EQ(again->getAttributeCount(), attributes->getAttributeCount());
    for (int i = 0; i < attributes->getAttributeCount(); ++i)
    {
        const std::string name = attributes->getAttributeName(i);
        EXPECT_EQ(again->getStringW(name), attributes->getStringW(name)) << name;
    }
}

}  // namespace
}  // namespace ombrel::gui
