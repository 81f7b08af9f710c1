#pragma once

#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUIScrollBar.h"
#include "ombrel/gui/IGUITable.h"

#include <string>
#include <vector>

namespace ombrel::gui
{

class CGUITable : public IGUITable
{
public:
    CGUITable(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle,
              bool clip = true, bool drawBack = false, bool moveOverSelect = true);
    ~CGUITable() override;

    bool OnEvent(const dravo::CoreEvent& event) override;
    void draw() override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    void addColumn(const wchar_t* caption, int32_t index = -1) override;
    void removeColumn(uint32_t index) override;
    int32_t getColumnCount() const override { return int32_t(Columns.size()); }
    bool setActiveColumn(int32_t index, bool doOrder = false) override;
    int32_t getActiveColumn() const override { return ActiveColumn; }
    E_GUI_ORDERING getActiveColumnOrdering() const override { return CurrentOrdering; }
    void setColumnWidth(uint32_t index, uint32_t width) override;
    void setResizableColumns(bool resizable) override { ResizableColumns = resizable; }
    bool hasResizableColumns() const override { return ResizableColumns; }
    void setColumnOrdering(uint32_t index, E_GUI_COLUMN_ORDERING mode) override;
    int32_t getSelected() const override { return Selected; }
    int32_t getSelectedColumn() const override { return SelectedColumn; }
    int32_t getRowCount() const override { return int32_t(Rows.size()); }
    uint32_t addRow(uint32_t index) override;
    void removeRow(uint32_t index) override;
    void clearRows() override;
    void swapRows(uint32_t rowIndexA, uint32_t rowIndexB) override;
    void orderRows(int32_t columnIndex = -1, E_GUI_ORDERING mode = EGOM_NONE) override;
    void getCellAt(int32_t x, int32_t y, int32_t& row, int32_t& column) const override;
    void setCellText(uint32_t rowIndex, uint32_t columnIndex, const wchar_t* text) override;
    void setCellText(uint32_t rowIndex, uint32_t columnIndex, const wchar_t* text, video::SColor color) override;
    void setCellData(uint32_t rowIndex, uint32_t columnIndex, void* data) override;
    void setCellColor(uint32_t rowIndex, uint32_t columnIndex, video::SColor color) override;
    const wchar_t* getCellText(uint32_t rowIndex, uint32_t columnIndex) const override;
    void* getCellData(uint32_t rowIndex, uint32_t columnIndex) const override;
    void clear() override;
    void setDrawFlags(int32_t flags) override { DrawFlags = flags; }
    int32_t getDrawFlags() const override { return DrawFlags; }
    void setColumnSelect(bool select) override { ColumnSelect = select; }
    bool getColumnSelect() const override { return ColumnSelect; }

    /// Places the bars again and measures the rows and columns.
    void refreshControls();
    /// Shows the bars that the content needs, with the maxima that it needs.
    void checkScrollbars();
    const wchar_t* getBrokenText(uint32_t rowIndex, uint32_t columnIndex) const;

private:
    struct SColumn
    {
        std::wstring Name;
        video::SColor TextColor;
        int32_t Width = 0;
        E_GUI_COLUMN_ORDERING OrderingMode = EGCO_NONE;
    };
    struct SCell
    {
        std::wstring Text;
        std::wstring BrokenText;  ///< as shown: cut to the column and ended by "..."
        video::SColor Color;
        void* Data = nullptr;
    };
    struct SRow
    {
        std::vector<SCell> Items;
    };

    void updateItemHeight();
    void recalculateWidths();
    void breakText(const std::wstring& text, std::wstring& brokenText, uint32_t cellWidth) const;
    void selectNew(int32_t y, bool quiet);
    void selectColumn(int32_t x, bool quiet);
    /// The first row's top, and the header's left edge, as the bars have scrolled them.
    int32_t rowsTop() const;
    int32_t headerLeft() const;
    bool offerToScrollBars(const dravo::CoreEvent& event);
    void tellParent(E_GUI_EVENT_TYPE type);

    std::vector<SColumn> Columns;
    std::vector<SRow> Rows;
    boost::intrusive_ptr<IGUIFont> Font;
    boost::intrusive_ptr<IGUIScrollBar> VerticalScrollBar;
    boost::intrusive_ptr<IGUIScrollBar> HorizontalScrollBar;
    bool Clip = true;
    bool DrawBack = false;
    bool MoveOverSelect = false;
    bool Selecting = false;
    int32_t CurrentResizedColumn = -1;
    int32_t ResizeStart = 0;
    bool ResizableColumns = true;
    bool ColumnSelect = false;
    int32_t ItemHeight = 0;
    int32_t TotalItemHeight = 0;
    int32_t TotalItemWidth = 0;
    int32_t Selected = -1;
    int32_t SelectedColumn = 0;
    int32_t CellHeightPadding = 2;
    int32_t CellWidthPadding = 5;
    int32_t ActiveColumn = -1;
    E_GUI_ORDERING CurrentOrdering = EGOM_NONE;
    int32_t DrawFlags = EGTDF_ROWS | EGTDF_COLUMNS | EGTDF_ACTIVE_ROW;
};

}  // namespace ombrel::gui
