/*
 * Shows rows of text cells under a header whose columns can be clicked to sort, dragged to resize
 * and scrolled both ways. Columns and rows are kept side by side: a row holds one cell per column,
 * and the methods that add or remove columns change the rows with them. Changes to the content
 * update TotalItemWidth or TotalItemHeight and then call checkScrollbars, which shows or hides the
 * bars and sets their range. Drawing and hit tests take the scroll offset from the bars
 * themselves, so no separate copy of it is kept. A cell stores its full text and a shortened copy
 * fitted to the column, and the copy is what gets painted.
 */
#include "ombrel/gui/CGUITable.h"

#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IAttributes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ombrel::gui
{

// The names follow the order of the enum values, because readAttributes casts the index of a name
// straight back to the enum. The null ends the list.
const char* const kGUIColumnOrderingNames[EGCO_COUNT + 1] = {"none",    "custom",         "ascend",
                                                             "descend", "ascend_descend", nullptr};
const char* const kGUIOrderingModeNames[EGOM_COUNT + 1] = {"none", "ascending", "descending", nullptr};

namespace
{

// A column edge at X 100 reacts from 97 up to and including 102.
constexpr int32_t kResizeGrip = 3;         ///< pixels on each side of a column edge that start a resize
constexpr int32_t kCaptionIconSpace = 15;  ///< pixels beside a caption for the ordering icon
constexpr int32_t kWheelStep = 10;         ///< pixels per wheel notch
constexpr int32_t kOrderIconInset = 5;     ///< pixels from the column's right edge to the ordering icon
constexpr int32_t kOrderIconTop = 7;       ///< pixels from the header's top to the ordering icon
constexpr int32_t kMaxPadding = 1024;      ///< pixels; files may carry any number
// Caps widths from files and from setColumnWidth, which keeps their sum and the pixel arithmetic
// within range.
constexpr int32_t kMaxColumnWidth = 1 << 16;

// Builds keys such as Column0name. Writing and reading both go through it, so a change here makes
// files already saved unreadable.
std::string columnName(size_t column, const char* field)
{
    return "Column" + std::to_string(column) + field;
}

// Builds keys such as Row2cell1text, with row and cell counted from 0.
std::string cellName(size_t row, size_t cell, const char* field)
{
    return "Row" + std::to_string(row) + "cell" + std::to_string(cell) + field;
}

}  // namespace

CGUITable::CGUITable(IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                     const core::rect<int32_t>& rectangle, bool clip, bool drawBack, bool moveOverSelect)
    : IGUITable(environment, parent, id, rectangle), Clip(clip), DrawBack(drawBack), MoveOverSelect(moveOverSelect)
{
    // The rectangles are placeholders; checkScrollbars places the bars. Both must exist before
    // refreshControls, which uses them without a test.
    VerticalScrollBar = Environment->addScrollBar(false, {0, 0, 100, 100}, this, -1);
    VerticalScrollBar->setNotClipped(false);
    VerticalScrollBar->setSubElement(true);
    HorizontalScrollBar = Environment->addScrollBar(true, {0, 0, 100, 100}, this, -1);
    HorizontalScrollBar->setNotClipped(false);
    HorizontalScrollBar->setSubElement(true);
    refreshControls();
}

CGUITable::~CGUITable()
{
    VerticalScrollBar = nullptr;
    HorizontalScrollBar = nullptr;
    Font = nullptr;
}

// Geometry

int32_t CGUITable::headerLeft() const
{
    // The X of the first column on screen, left of the table once it is scrolled. A hidden bar
    // counts as position 0, whatever it still holds. For a table at 100 with the bar at 30 this
    // gives 71.
    return AbsoluteRect.UpperLeft.X + 1 - (HorizontalScrollBar->isVisible() ? HorizontalScrollBar->getPos() : 0);
}

int32_t CGUITable::rowsTop() const
{
    // The Y of row 0 on screen, below the header. With the table at 0 and an ItemHeight of 20 it
    // is 22, and -28 when scrolled down by 50.
    return AbsoluteRect.UpperLeft.Y + ItemHeight + 2 -
           (VerticalScrollBar->isVisible() ? VerticalScrollBar->getPos() : 0);
}

void CGUITable::recalculateWidths()
{
    // Has to run after a column is added, removed or resized and before checkScrollbars, which
    // compares this sum with the width of the table.
    TotalItemWidth = 0;
    for (const SColumn& column : Columns)
        TotalItemWidth += column.Width;
}

void CGUITable::updateItemHeight()
{
    TotalItemHeight = 0;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const boost::intrusive_ptr<IGUIFont> font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    // The row height is computed only when the font differs from the one last used. A change of
    // the padding alone has no effect until Font is cleared, which readAttributes does for this
    // reason.
    if (font != Font)
    {
        Font = font;
        // A letter height of 14 with a padding of 2 gives rows of 18. Without a font the height is
        // 0, so code that divides by it tests for that first.
        ItemHeight = Font ? Font->getDimension(L"A").Height + 2 * CellHeightPadding : 0;
    }
    TotalItemHeight = ItemHeight * int32_t(Rows.size());
    checkScrollbars();
}

void CGUITable::refreshControls()
{
    updateAbsoluteRect();
    // Hiding the bars first makes checkScrollbars treat them as newly shown, which puts them back
    // to position 0.
    VerticalScrollBar->setVisible(false);
    HorizontalScrollBar->setVisible(false);
    updateItemHeight();
    recalculateWidths();
    checkScrollbars();
}

void CGUITable::checkScrollbars()
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!HorizontalScrollBar || !VerticalScrollBar || !skin)
        return;
    const int32_t s = skin->getSize(EGDS_SCROLLBAR_SIZE);
    // The old state is kept because both bars are hidden before the new decision; it tells a bar
    // that just appeared from one that was there and should keep its position.
    const bool wasHorizontal = HorizontalScrollBar->isVisible();
    const bool wasVertical = VerticalScrollBar->isVisible();
    HorizontalScrollBar->setVisible(false);
    VerticalScrollBar->setVisible(false);

    int32_t clientWidth = AbsoluteRect.getWidth() - 1;
    int32_t clientBottom = AbsoluteRect.LowerRight.Y;
    // A horizontal bar takes its thickness off the height, so it is decided before the rows are
    // measured.
    if (clientWidth < TotalItemWidth)
    {
        HorizontalScrollBar->setVisible(true);
        HorizontalScrollBar->setMax(TotalItemWidth - clientWidth);
        clientBottom -= s;
    }
    const int32_t clientHeight = clientBottom - (AbsoluteRect.UpperLeft.Y + ItemHeight + 2);
    if (clientHeight < TotalItemHeight)
    {
        VerticalScrollBar->setVisible(true);
        VerticalScrollBar->setMax(TotalItemHeight - clientHeight);
        // The vertical bar narrows the view, which can make a horizontal bar necessary after all.
        // In a table 201 wide with columns of 190 and bars of 16, the columns fit into 200 but not
        // into 184, so the bar appears with a maximum of 6.
        if (!HorizontalScrollBar->isVisible())
        {
            clientWidth = AbsoluteRect.getWidth() - 1 - s;
            if (clientWidth < TotalItemWidth)
            {
                HorizontalScrollBar->setVisible(true);
                HorizontalScrollBar->setMax(TotalItemWidth - clientWidth);
            }
        }
    }

    const int32_t w = RelativeRect.getWidth();
    const int32_t h = RelativeRect.getHeight();
    if (VerticalScrollBar->isVisible())
    {
        // A bar that was hidden starts at the beginning and not at a position left from earlier
        // content.
        if (!wasVertical)
            VerticalScrollBar->setPos(0);
        // Where both bars show, each ends before the corner so that they do not overlap.
        VerticalScrollBar->setRelativeRect({w - s, 1, w - 1, HorizontalScrollBar->isVisible() ? h - 1 - s : h - 1});
    }
    if (HorizontalScrollBar->isVisible())
    {
        if (!wasHorizontal)
            HorizontalScrollBar->setPos(0);
        HorizontalScrollBar->setRelativeRect({1, h - s, VerticalScrollBar->isVisible() ? w - 1 - s : w - 1, h - 1});
    }
}

// Columns

void CGUITable::addColumn(const wchar_t* caption, int32_t index)
{
    SColumn column;
    column.Name = caption ? caption : L"";
    // Room for the caption, the padding on both sides and the ordering icon. A caption of 40
    // pixels with a padding of 5 gives 65.
    column.Width =
        (Font ? Font->getDimension(column.Name.c_str()).Width : 0) + 2 * CellWidthPadding + kCaptionIconSpace;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    column.TextColor = skin ? skin->getColor(EGDC_BUTTON_TEXT) : video::SColor();
    // An index outside the present columns, such as -1, appends the column.
    if (index >= 0 && index < int32_t(Columns.size()))
    {
        Columns.insert(Columns.begin() + index, column);
        // The rows get an empty cell at the same place. Cell access checks the column index
        // against Columns only, so a shorter row would be read past its end.
        for (SRow& row : Rows)
            row.Items.insert(row.Items.begin() + index, SCell());
    }
    else
    {
        Columns.push_back(column);
        for (SRow& row : Rows)
            row.Items.emplace_back();
    }
    // The first column added becomes the active one.
    if (ActiveColumn == -1)
        ActiveColumn = 0;
    recalculateWidths();
    checkScrollbars();
}

void CGUITable::removeColumn(uint32_t index)
{
    if (index < Columns.size())
    {
        Columns.erase(Columns.begin() + index);
        for (SRow& row : Rows)
            row.Items.erase(row.Items.begin() + index);
    }
    // An active column at or behind the removed one falls back to the first column, or to -1 when
    // none is left.
    if (ActiveColumn >= int32_t(index))
        ActiveColumn = Columns.empty() ? -1 : 0;
    recalculateWidths();
    checkScrollbars();
}

void CGUITable::setColumnWidth(uint32_t index, uint32_t width)
{
    if (index >= Columns.size())
        return;
    // A column cannot get narrower than its caption with padding, though the space for the icon
    // may go. With a caption of 40 and a padding of 5, a wish for 30 ends at 50.
    const uint32_t least =
        uint32_t((Font ? Font->getDimension(Columns[index].Name.c_str()).Width : 0) + 2 * CellWidthPadding);
    Columns[index].Width = int32_t(std::min(std::max(width, least), uint32_t(kMaxColumnWidth)));
    // The shortened texts depend on the width and are rebuilt for the whole column.
    for (SRow& row : Rows)
        breakText(row.Items[index].Text, row.Items[index].BrokenText, uint32_t(Columns[index].Width));
    recalculateWidths();
    checkScrollbars();
}

void CGUITable::setColumnOrdering(uint32_t index, E_GUI_COLUMN_ORDERING mode)
{
    if (index < Columns.size())
        Columns[index].OrderingMode = mode;
}

bool CGUITable::setActiveColumn(int32_t index, bool doOrder)
{
    if (index < 0 || index >= int32_t(Columns.size()))
        return false;
    // Taken before ActiveColumn is overwritten; the event at the end depends on it.
    const bool changed = index != ActiveColumn;
    ActiveColumn = index;
    if (doOrder)
    {
        switch (Columns[size_t(index)].OrderingMode)
        {
        // The parent is told so that it can order the rows itself; with EGOM_NONE the orderRows
        // call below leaves them as they are.
        case EGCO_CUSTOM:
            CurrentOrdering = EGOM_NONE;
            tellParent(EGET_TABLE_HEADER_CHANGED);
            break;
        case EGCO_ASCENDING: CurrentOrdering = EGOM_ASCENDING; break;
        case EGCO_DESCENDING: CurrentOrdering = EGOM_DESCENDING; break;
        // Ascending turns into descending and all else into ascending, so the first click on an
        // unsorted table sorts upwards and the next one downwards.
        case EGCO_FLIP_ASCENDING_DESCENDING:
            CurrentOrdering = CurrentOrdering == EGOM_ASCENDING ? EGOM_DESCENDING : EGOM_ASCENDING;
            break;
        default: CurrentOrdering = EGOM_NONE; break;
        }
        orderRows(ActiveColumn, CurrentOrdering);
    }
    // Sent after sorting, so the parent finds the rows in their new order.
    if (changed)
        tellParent(EGET_TABLE_HEADER_CHANGED);
    return true;
}

// Rows

uint32_t CGUITable::addRow(uint32_t index)
{
    // An index equal to the row count appends. A larger one adds nothing and is handed back
    // unchanged, so the result does not show whether a row was added.
    if (index > Rows.size())
        return index;
    SRow row;
    // A new row starts with one empty cell per column, as the other methods expect.
    row.Items.resize(Columns.size());
    Rows.insert(Rows.begin() + index, std::move(row));
    updateItemHeight();
    return index;
}

void CGUITable::removeRow(uint32_t index)
{
    if (index >= Rows.size())
        return;
    Rows.erase(Rows.begin() + index);
    // Keeps the selection inside the table. Removing the last of three rows while it is selected
    // selects index 1; removing the only row gives -1.
    if (Selected >= int32_t(Rows.size()))
        Selected = int32_t(Rows.size()) - 1;
    updateItemHeight();
}

void CGUITable::clearRows()
{
    Rows.clear();
    Selected = -1;
    if (VerticalScrollBar)
        VerticalScrollBar->setPos(0);
    updateItemHeight();
}

void CGUITable::swapRows(uint32_t rowIndexA, uint32_t rowIndexB)
{
    if (rowIndexA >= Rows.size() || rowIndexB >= Rows.size())
        return;
    std::swap(Rows[rowIndexA], Rows[rowIndexB]);
    // The selection follows its row and not its place, so sorting leaves the same entry
    // highlighted.
    if (Selected == int32_t(rowIndexA))
        Selected = int32_t(rowIndexB);
    else if (Selected == int32_t(rowIndexB))
        Selected = int32_t(rowIndexA);
}

void CGUITable::orderRows(int32_t columnIndex, E_GUI_ORDERING mode)
{
    // A column of -1 stands for the active column.
    if (columnIndex == -1)
        columnIndex = ActiveColumn;
    // Modes other than ascending and descending keep the present order.
    if (columnIndex < 0 || columnIndex >= int32_t(Columns.size()) ||
        (mode != EGOM_ASCENDING && mode != EGOM_DESCENDING) || Rows.size() < 2)
        return;
    const size_t column = size_t(columnIndex);
    // A bubble sort: each pass moves the last entry in order to the end of the part still open.
    // Only strictly misplaced neighbours are swapped, so equal texts keep their order, and
    // swapRows carries the selection along. The time grows with the square of the row count.
    for (size_t pass = 0; pass + 1 < Rows.size(); ++pass)
        for (size_t i = 0; i + 1 < Rows.size() - pass; ++i)
        {
            const std::wstring& a = Rows[i].Items[column].Text;
            const std::wstring& b = Rows[i + 1].Items[column].Text;
            // Texts are compared character by character, so "10" sorts before "9".
            if (mode == EGOM_ASCENDING ? b < a : a < b)
                swapRows(uint32_t(i), uint32_t(i + 1));
        }
}

// Cells

void CGUITable::setCellText(uint32_t rowIndex, uint32_t columnIndex, const wchar_t* text)
{
    if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
        return;
    SCell& cell = Rows[rowIndex].Items[columnIndex];
    cell.Text = text ? text : L"";
    // The shortened copy must be rebuilt with the text, since draw paints only the copy.
    breakText(cell.Text, cell.BrokenText, uint32_t(Columns[columnIndex].Width));
    if (const GUIPtr<IGUISkin> skin = Environment->getSkin())
        cell.Color = skin->getColor(EGDC_BUTTON_TEXT);
}

void CGUITable::setCellText(uint32_t rowIndex, uint32_t columnIndex, const wchar_t* text, video::SColor color)
{
    if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
        return;
    // The text goes first, because the plain overload resets the colour to that of the skin.
    setCellText(rowIndex, columnIndex, text);
    Rows[rowIndex].Items[columnIndex].Color = color;
}

void CGUITable::setCellData(uint32_t rowIndex, uint32_t columnIndex, void* data)
{
    // The pointer is stored as it is and handed back by getCellData; writeAttributes does not save
    // it.
    if (rowIndex < Rows.size() && columnIndex < Columns.size())
        Rows[rowIndex].Items[columnIndex].Data = data;
}

void CGUITable::setCellColor(uint32_t rowIndex, uint32_t columnIndex, video::SColor color)
{
    if (rowIndex < Rows.size() && columnIndex < Columns.size())
        Rows[rowIndex].Items[columnIndex].Color = color;
}

const wchar_t* CGUITable::getCellText(uint32_t rowIndex, uint32_t columnIndex) const
{
    // The result points into the cell's own string. It can become invalid when the text, the row
    // or the column changes, so copy it to keep it. Null means an index out of range.
    return rowIndex < Rows.size() && columnIndex < Columns.size() ? Rows[rowIndex].Items[columnIndex].Text.c_str()
                                                                  : nullptr;
}

const wchar_t* CGUITable::getBrokenText(uint32_t rowIndex, uint32_t columnIndex) const
{
    return rowIndex < Rows.size() && columnIndex < Columns.size() ? Rows[rowIndex].Items[columnIndex].BrokenText.c_str()
                                                                  : nullptr;
}

void* CGUITable::getCellData(uint32_t rowIndex, uint32_t columnIndex) const
{
    return rowIndex < Rows.size() && columnIndex < Columns.size() ? Rows[rowIndex].Items[columnIndex].Data : nullptr;
}

void CGUITable::clear()
{
    Selected = -1;
    Rows.clear();
    Columns.clear();
    ActiveColumn = -1;
    if (VerticalScrollBar)
        VerticalScrollBar->setPos(0);
    if (HorizontalScrollBar)
        HorizontalScrollBar->setPos(0);
    updateItemHeight();
    // updateItemHeight has already checked the bars with the old width, so the check is repeated
    // once the width is 0; otherwise the horizontal bar could stay.
    TotalItemWidth = 0;
    checkScrollbars();
}

void CGUITable::breakText(const std::wstring& text, std::wstring& brokenText, uint32_t cellWidth) const
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const boost::intrusive_ptr<IGUIFont> font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    // Without a font nothing can be measured and the old shortened text stays.
    if (!skin || !Font || !font)
        return;
    const int32_t available = int32_t(cellWidth) - 2 * CellWidthPadding;
    // With a cell of 60, a padding of 5 and dots 9 wide, available is 50 and dottedAvailable 41.
    // Letters of 10 pixels let "abcde" pass whole, while "abcdef" becomes "abcd...".
    const int32_t dottedAvailable = available - font->getDimension(L"...").Width;
    if (text.empty())
    {
        brokenText.clear();
        return;
    }

    // `cut` is the longest start of the text that still leaves room for the dots, so a cut text never runs past
    // its cell, and the first line of a text with several shows before its dots.
    std::wstring line;
    std::wstring cut;
    uint32_t pos = 0;
    bool wasCut = false;
    for (const wchar_t c : text)
    {
        // Only the first line of a text is shown, so a line break counts as a cut even if the line
        // itself fits.
        if (c == L'\n')
        {
            wasCut = true;
            break;
        }
        const wchar_t one[2] = {c, 0};
        // The overflow test adds up single character widths, while the place of the cut is found
        // by measuring the whole line so far.
        pos += uint32_t(font->getDimension(one).Width);
        if (pos > uint32_t(available))
        {
            wasCut = true;
            break;
        }
        line += c;
        if (font->getDimension(line.c_str()).Width <= dottedAvailable)
            cut = line;
    }
    // If not even one character fits beside the dots, the dots stand alone.
    brokenText = wasCut ? cut + L"..." : line;
}

// Selection

void CGUITable::tellParent(E_GUI_EVENT_TYPE type)
{
    if (Parent)
        Parent->OnEvent(GUIEvent(this, type));
}

void CGUITable::selectNew(int32_t y, bool quiet)
{
    // Points in the header do not select a row.
    if (!Environment->getSkin() || y < AbsoluteRect.UpperLeft.Y + ItemHeight)
        return;
    const int32_t old = Selected;
    if (Rows.empty())
        Selected = -1;
    else if (ItemHeight != 0)
    {
        const int32_t scrolled = VerticalScrollBar->isVisible() ? VerticalScrollBar->getPos() : 0;
        // Turns the point into a row, counting from the end of the header. With the table at 0 and
        // rows of 20, unscrolled, Y 45 gives 24 / 20, which is row 1. The clamp makes a point
        // below the last row select the last row.
        Selected = std::clamp((scrolled + y - AbsoluteRect.UpperLeft.Y - ItemHeight - 1) / ItemHeight, 0,
                              int32_t(Rows.size()) - 1);
    }
    // The parent hears of a repeated choice too, under its own event type, so it can react to a
    // second click on the same row.
    if (!quiet)
        tellParent(Selected == old ? EGET_TABLE_SELECTED_AGAIN : EGET_TABLE_CHANGED);
}

void CGUITable::selectColumn(int32_t x, bool quiet)
{
    if (!ColumnSelect)
        return;
    int32_t left = headerLeft();
    for (size_t i = 0; i < Columns.size(); ++i)
    {
        // The left edge belongs to the column and the right edge to the next one, so no X matches
        // two columns.
        if (x >= left && x < left + Columns[i].Width)
        {
            const int32_t old = SelectedColumn;
            SelectedColumn = int32_t(i);
            if (!quiet)
                tellParent(SelectedColumn == old ? EGET_TABLE_SELECTED_AGAIN : EGET_TABLE_CHANGED);
            return;
        }
        left += Columns[i].Width;
    }
}

void CGUITable::getCellAt(int32_t x, int32_t y, int32_t& row, int32_t& column) const
{
    // In the header both results stay untouched, and column also stays untouched when X hits no
    // column. Callers should set them before the call.
    if (!Environment->getSkin() || y < AbsoluteRect.UpperLeft.Y + ItemHeight)
        return;
    const int32_t scrolled = VerticalScrollBar->isVisible() ? VerticalScrollBar->getPos() : 0;
    // The offset is unsigned on purpose of the range test: on the first pixel below the header it
    // is -1, wraps to a huge number and gives row -1.
    const uint32_t offset = uint32_t(scrolled + y - AbsoluteRect.UpperLeft.Y - ItemHeight - 1);
    const uint32_t index = ItemHeight != 0 ? offset / uint32_t(ItemHeight) : 0;
    row = index < Rows.size() ? int32_t(index) : -1;
    int32_t right = headerLeft() + TotalItemWidth;
    // Walks from the right end to the left; the decrement in the condition lets an unsigned index
    // stop after 0.
    for (size_t i = Columns.size(); i-- > 0;)
    {
        if (x >= right - Columns[i].Width && x < right)
        {
            column = int32_t(i);
            return;
        }
        right -= Columns[i].Width;
    }
}

// Input

bool CGUITable::offerToScrollBars(const dravo::CoreEvent& event)
{
    const core::vector2d<int32_t> point = pointOf(event);
    // A bar gets the event only while it shows and the pointer is over it. The result is true only
    // if the bar also used the event.
    for (IGUIScrollBar* bar : {VerticalScrollBar.get(), HorizontalScrollBar.get()})
        if (bar->isVisible() && bar->getAbsolutePosition().contains(point) && bar->OnEvent(event))
            return true;
    return false;
}

bool CGUITable::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);

    if (const GUIEvent* gui = asGUIEvent(event))
    {
        // Losing the focus ends a running resize or selection, as the release of the button may
        // then go elsewhere. Changes of the table's own bars are consumed here without further
        // work, since draw reads their positions anew.
        if (gui->EventType == EGET_ELEMENT_FOCUS_LOST)
        {
            CurrentResizedColumn = -1;
            Selecting = false;
        }
        else if (gui->EventType == EGET_SCROLL_BAR_CHANGED &&
                 (gui->Caller == VerticalScrollBar.get() || gui->Caller == HorizontalScrollBar.get()))
            return true;
        return IGUIElement::OnEvent(event);
    }

    const int32_t headerBottom = AbsoluteRect.UpperLeft.Y + ItemHeight;
    switch (event.type)
    {
    case dravo::IET_MOUSE_BTN_DOWN: {
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_DOWN))
            break;
        const core::vector2d<int32_t> point = pointOf(event);
        // The bars come before the header and row tests, because they lie inside the table and a
        // press on them would otherwise start a selection.
        if (Environment->hasFocus(this) && offerToScrollBars(event))
            return true;
        // The grip is tested before the sort click, since both lie in the header and the grip
        // covers a few pixels of the columns beside it.
        if (ResizableColumns && point.Y <= headerBottom)
        {
            int32_t end = headerLeft() + TotalItemWidth;
            // Edges are tried from right to left, so where two edges lie close together the right
            // one is taken.
            for (size_t i = Columns.size(); i-- > 0;)
            {
                if (point.X >= end - kResizeGrip && point.X < end + kResizeGrip)
                {
                    CurrentResizedColumn = int32_t(i);
                    ResizeStart = point.X;
                    Environment->setFocus(this);
                    return true;
                }
                end -= Columns[i].Width;
            }
        }
        if (point.Y <= headerBottom)
        {
            int32_t left = headerLeft();
            for (size_t i = 0; i < Columns.size(); ++i)
            {
                if (point.X >= left && point.X < left + Columns[i].Width)
                {
                    // Pressing a caption sorts at once and does not wait for the release.
                    setActiveColumn(int32_t(i), true);
                    break;
                }
                left += Columns[i].Width;
            }
            return true;
        }
        // The press only starts the selection; the row is chosen by the next movement or by the
        // release.
        Selecting = true;
        Environment->setFocus(this);
        return true;
    }
    case dravo::IET_MOUSE_BTN_UP: {
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_UP))
            break;
        const core::vector2d<int32_t> point = pointOf(event);
        // Drag states end before the early return below, or the table would go on resizing after a
        // release over a bar.
        CurrentResizedColumn = -1;
        Selecting = false;
        // A release outside gives up the focus, which also keeps the scroll bars from being
        // offered the event.
        if (!AbsoluteRect.contains(point))
            Environment->removeFocus(this);
        if (Environment->hasFocus(this) && offerToScrollBars(event))
            return true;
        selectNew(point.Y, false);
        selectColumn(point.X, false);
        return true;
    }
    case dravo::IET_MOUSE_MOVED: {
        const core::vector2d<int32_t> point = pointOf(event);
        if (CurrentResizedColumn >= 0)
        {
            if (ResizableColumns && CurrentResizedColumn < int32_t(Columns.size()))
            {
                const int32_t width = Columns[size_t(CurrentResizedColumn)].Width;
                // The width changes by the distance moved since the last event: 80 pixels wide,
                // started at 200 and now at 190, gives 70. The lower bound of 0 is needed before
                // the cast, which would turn a negative width into a huge one.
                setColumnWidth(uint32_t(CurrentResizedColumn), uint32_t(std::max(0, point.X + width - ResizeStart)));
                // The start moves along with the pointer, so the next event adds only its own
                // distance.
                ResizeStart = point.X;
            }
            else
                CurrentResizedColumn = -1;
        }
        // With MoveOverSelect the row under the pointer is selected without a pressed button.
        // Movement outside the table changes nothing.
        if ((Selecting || MoveOverSelect) && AbsoluteRect.contains(point))
            selectNew(point.Y, false);
        return true;
    }
    case dravo::IET_MOUSE_WHEEL: {
        const float wheel = static_cast<const dravo::MouseEvent&>(event).wheelDelta;
        // A positive wheel value moves towards the first row, one notch by 10 pixels. Fractions
        // are cut off, so a delta of 0.05 does not move the table.
        VerticalScrollBar->setPos(VerticalScrollBar->getPos() - int32_t(std::trunc(wheel * float(kWheelStep))));
        return true;
    }
    default: break;
    }
    return IGUIElement::OnEvent(event);
}

// Drawing

void CGUITable::draw()
{
    if (!Visible)
        return;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;
    const boost::intrusive_ptr<IGUIFont> font = skin->getFont(EGDF_DEFAULT);
    if (!font)
        return;
    // A font changed in the skin is picked up here, before positions are computed from ItemHeight.
    if (font != Font)
        updateItemHeight();

    const int32_t barSize = skin->getSize(EGDS_SCROLLBAR_SIZE);
    core::rect<int32_t> client(AbsoluteRect.UpperLeft.X + 1, AbsoluteRect.UpperLeft.Y + 1, AbsoluteRect.LowerRight.X,
                               AbsoluteRect.LowerRight.Y);
    if (VerticalScrollBar->isVisible())
        client.LowerRight.X -= barSize;
    if (HorizontalScrollBar->isVisible())
        client.LowerRight.Y -= barSize;
    // Rows get a smaller clip area that begins below the header, so scrolled rows do not show
    // through it. Both areas are then limited to what the parent leaves visible.
    core::rect<int32_t> rowClip = client;
    rowClip.UpperLeft.Y = AbsoluteRect.UpperLeft.Y + ItemHeight + 2;
    rowClip.clipTo(ClipRect);
    client.clipTo(ClipRect);

    skin->drawSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect,
                         Clip ? &ClipRect : nullptr);

    const int32_t left = headerLeft();
    int32_t top = rowsTop();
    for (size_t r = 0; r < Rows.size(); ++r, top += ItemHeight)
    {
        const core::rect<int32_t> rowRect(left, top, left + TotalItemWidth, top + ItemHeight);
        // Rows wholly above or below the table are skipped; top still advances in the loop header.
        if (rowRect.LowerRight.Y < AbsoluteRect.UpperLeft.Y || rowRect.UpperLeft.Y > AbsoluteRect.LowerRight.Y)
            continue;
        if (DrawFlags & EGTDF_ROWS)
            skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW),
                                  {left, rowRect.LowerRight.Y - 1, left + TotalItemWidth, rowRect.LowerRight.Y},
                                  &rowClip);
        const bool selected = int32_t(r) == Selected;
        if ((DrawFlags & EGTDF_ACTIVE_ROW) && selected)
            skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), rowRect, &rowClip);
        int32_t cellLeft = left;
        for (size_t c = 0; c < Columns.size() && c < Rows[r].Items.size(); ++c)
        {
            const SCell& cell = Rows[r].Items[c];
            const core::rect<int32_t> text(cellLeft + CellWidthPadding, top,
                                           cellLeft + Columns[c].Width - CellWidthPadding, top + ItemHeight);
            // Disabled grey wins over the highlight colour, and that wins over the cell's own
            // colour.
            const video::SColor color = !Enabled   ? skin->getColor(EGDC_GRAY_TEXT)
                                        : selected ? skin->getColor(EGDC_HIGH_LIGHT_TEXT)
                                                   : cell.Color;
            // The text is clipped to the row area and not to its cell, so it relies on breakText
            // to keep it out of the next column.
            font->draw(cell.BrokenText.c_str(), text, color, false, true, &rowClip);
            cellLeft += Columns[c].Width;
        }
    }

    // The header is drawn after the rows and keeps its height on screen; it moves only sideways,
    // with the cells.
    const int32_t headerTop = AbsoluteRect.UpperLeft.Y + 1;
    int32_t columnLeft = left;
    for (size_t c = 0; c < Columns.size(); ++c)
    {
        const SColumn& column = Columns[c];
        const core::rect<int32_t> header(columnLeft, headerTop, columnLeft + column.Width, headerTop + ItemHeight);
        skin->drawButtonPane(this, header, &client);
        if (DrawFlags & EGTDF_COLUMNS)
            skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW),
                                  {columnLeft, rowClip.UpperLeft.Y, columnLeft + 1, rowClip.LowerRight.Y}, &client);
        // The highlight has to come before the caption, which it would cover otherwise.
        if (ColumnSelect && int32_t(c) == SelectedColumn)
            skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT),
                                  {columnLeft, headerTop, columnLeft + column.Width, client.LowerRight.Y}, &client);
        const core::rect<int32_t> caption(columnLeft + CellWidthPadding, headerTop, header.LowerRight.X,
                                          header.LowerRight.Y);
        font->draw(column.Name.c_str(), caption, skin->getColor(Enabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), false,
                   true, &client);
        // Only the active column carries an icon: up for ascending, down for the other modes.
        if (int32_t(c) == ActiveColumn)
            skin->drawIcon(this, CurrentOrdering == EGOM_ASCENDING ? EGDI_CURSOR_UP : EGDI_CURSOR_DOWN,
                           {header.LowerRight.X - CellWidthPadding - kOrderIconInset, headerTop + kOrderIconTop}, 0, 0,
                           false, &client);
        columnLeft += column.Width;
    }
    // Fills the rest of the header to the right of the last column.
    skin->drawButtonPane(this, {columnLeft, headerTop, client.LowerRight.X, headerTop + ItemHeight}, &client);
    IGUIElement::draw();
}

// Attributes

void CGUITable::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addInt("ColumnCount", int32_t(Columns.size()));
    for (size_t c = 0; c < Columns.size(); ++c)
    {
        const SColumn& column = Columns[c];
        out->addStringW(columnName(c, "name"), column.Name.c_str());
        out->addColor(columnName(c, "color"), column.TextColor);
        out->addInt(columnName(c, "width"), column.Width);
        out->addEnum(columnName(c, "OrderingMode"), column.OrderingMode, kGUIColumnOrderingNames);
    }
    out->addInt("RowCount", int32_t(Rows.size()));
    // The shortened text is not saved; readAttributes builds it again from the full text and the
    // width.
    for (size_t r = 0; r < Rows.size(); ++r)
        for (size_t k = 0; k < Rows[r].Items.size(); ++k)
        {
            out->addStringW(cellName(r, k, "text"), Rows[r].Items[k].Text.c_str());
            out->addColor(cellName(r, k, "color"), Rows[r].Items[k].Color);
        }
    out->addBool("Clip", Clip);
    out->addBool("DrawBack", DrawBack);
    out->addBool("MoveOverSelect", MoveOverSelect);
    out->addBool("ResizableColumns", ResizableColumns);
    out->addInt("CellWidthPadding", CellWidthPadding);
    out->addInt("CellHeightPadding", CellHeightPadding);
    out->addEnum("CurrentOrdering", CurrentOrdering, kGUIOrderingModeNames);
    out->addInt("DrawFlags", DrawFlags);
}

void CGUITable::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    IGUIElement::readAttributes(in, options);

    // Counts are believed only as far as the file can hold what they count.
    const int32_t attributes = in->getAttributeCount();
    Columns.clear();
    const int32_t columns = std::clamp(in->getInt("ColumnCount"), 0, attributes);
    for (int32_t c = 0; c < columns; ++c)
    {
        SColumn column;
        column.Name = in->getStringW(columnName(size_t(c), "name"));
        column.TextColor = in->getColor(columnName(size_t(c), "color"));
        // Negative or huge widths from a file are brought into range before they enter the sums.
        column.Width = std::clamp(in->getInt(columnName(size_t(c), "width")), 0, kMaxColumnWidth);
        const int32_t mode = in->getEnumIndex(columnName(size_t(c), "OrderingMode"), kGUIColumnOrderingNames);
        // A negative index means the name was not found, and the column falls back to no ordering.
        column.OrderingMode = mode < 0 ? EGCO_NONE : static_cast<E_GUI_COLUMN_ORDERING>(mode);
        Columns.push_back(std::move(column));
    }

    Rows.clear();
    // Cells multiply the two counts, so the limit is divided by the columns: 100 attributes and 4
    // columns allow at most 25 rows. The lower bound of 1 avoids a division by zero in a table
    // without columns.
    const int32_t rows = std::clamp(in->getInt("RowCount"), 0, attributes / std::max(1, columns));
    for (int32_t r = 0; r < rows; ++r)
    {
        SRow row;
        // The row is sized from the columns just read, which keeps one cell per column.
        row.Items.resize(Columns.size());
        for (size_t k = 0; k < Columns.size(); ++k)
        {
            SCell& cell = row.Items[k];
            cell.Text = in->getStringW(cellName(size_t(r), k, "text"));
            breakText(cell.Text, cell.BrokenText, uint32_t(std::max(0, Columns[k].Width)));
            cell.Color = in->getColor(cellName(size_t(r), k, "color"));
        }
        Rows.push_back(std::move(row));
    }

    Clip = in->getBool("Clip");
    DrawBack = in->getBool("DrawBack");
    MoveOverSelect = in->getBool("MoveOverSelect");
    // A resize, selection or active column from before the read refers to content that is gone, so
    // these states are reset.
    CurrentResizedColumn = -1;
    ResizeStart = 0;
    ResizableColumns = in->getBool("ResizableColumns");
    Selected = -1;
    CellWidthPadding = std::clamp(in->getInt("CellWidthPadding"), 0, kMaxPadding);
    CellHeightPadding = std::clamp(in->getInt("CellHeightPadding"), 0, kMaxPadding);
    ActiveColumn = -1;
    Selecting = false;
    const int32_t ordering = in->getEnumIndex("CurrentOrdering", kGUIOrderingModeNames);
    CurrentOrdering = ordering < 0 ? EGOM_NONE : static_cast<E_GUI_ORDERING>(ordering);
    DrawFlags = in->getInt("DrawFlags");
    // Clearing the font makes updateItemHeight compute the row height again with the padding just
    // read; with the font unchanged it would keep the old height.
    Font = nullptr;
    // Comes last, because it derives sizes and scroll bars from the columns, rows and padding read
    // above.
    refreshControls();
}

}  // namespace ombrel::gui
