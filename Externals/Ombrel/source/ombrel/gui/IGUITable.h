#pragma once

#include "ombrel/gui/IGUIElement.h"
#include "ombrel/video/SColor.h"

namespace ombrel::gui
{

/// What a click on a column's header does.
enum E_GUI_COLUMN_ORDERING : int32_t
{
    EGCO_NONE = 0,
    EGCO_CUSTOM,  ///< the parent is told and orders the rows itself
    EGCO_ASCENDING,
    EGCO_DESCENDING,
    EGCO_FLIP_ASCENDING_DESCENDING,  ///< each click turns the order round
    EGCO_COUNT
};

enum E_GUI_ORDERING : int32_t
{
    EGOM_NONE = 0,
    EGOM_ASCENDING,
    EGOM_DESCENDING,
    EGOM_COUNT
};

/// The names of the two enumerations, then null.
extern const char* const kGUIColumnOrderingNames[EGCO_COUNT + 1];
extern const char* const kGUIOrderingModeNames[EGOM_COUNT + 1];

/// What a table draws besides its cells.
enum E_GUI_TABLE_DRAW_FLAGS : int32_t
{
    EGTDF_ROWS = 1,
    EGTDF_COLUMNS = 2,
    EGTDF_ACTIVE_ROW = 4,
};

/// Rows of cells under a header of columns, with selection by row, ordering by a header click and columns that
/// their header's edges resize. Indices outside the table are ignored.
class IGUITable : public IGUIElement
{
public:
    IGUITable(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_TABLE, environment, parent, id, rectangle)
    {
    }

    /// An index outside the columns appends.
    virtual void addColumn(const wchar_t* caption, int32_t index = -1) = 0;
    virtual void removeColumn(uint32_t index) = 0;
    virtual int32_t getColumnCount() const = 0;
    /// With `doOrder` the rows are ordered as the column's mode says.
    virtual bool setActiveColumn(int32_t index, bool doOrder = false) = 0;
    virtual int32_t getActiveColumn() const = 0;
    virtual E_GUI_ORDERING getActiveColumnOrdering() const = 0;
    /// Never narrower than the caption.
    virtual void setColumnWidth(uint32_t index, uint32_t width) = 0;
    virtual void setResizableColumns(bool resizable) = 0;
    virtual bool hasResizableColumns() const = 0;
    virtual void setColumnOrdering(uint32_t index, E_GUI_COLUMN_ORDERING mode) = 0;
    /// -1 for none.
    virtual int32_t getSelected() const = 0;
    virtual int32_t getSelectedColumn() const = 0;
    virtual int32_t getRowCount() const = 0;
    virtual uint32_t addRow(uint32_t index) = 0;
    virtual void removeRow(uint32_t index) = 0;
    virtual void clearRows() = 0;
    virtual void swapRows(uint32_t rowIndexA, uint32_t rowIndexB) = 0;
    /// Column -1 is the active column.
    virtual void orderRows(int32_t columnIndex = -1, E_GUI_ORDERING mode = EGOM_NONE) = 0;
    /// Leaves the outputs alone where nothing is found; the row is -1 below the last one.
    virtual void getCellAt(int32_t x, int32_t y, int32_t& row, int32_t& column) const = 0;
    virtual void setCellText(uint32_t rowIndex, uint32_t columnIndex, const wchar_t* text) = 0;
    virtual void setCellText(uint32_t rowIndex, uint32_t columnIndex, const wchar_t* text, video::SColor color) = 0;
    virtual void setCellData(uint32_t rowIndex, uint32_t columnIndex, void* data) = 0;
    virtual void setCellColor(uint32_t rowIndex, uint32_t columnIndex, video::SColor color) = 0;
    /// Null outside the table.
    virtual const wchar_t* getCellText(uint32_t rowIndex, uint32_t columnIndex) const = 0;
    virtual void* getCellData(uint32_t rowIndex, uint32_t columnIndex) const = 0;
    /// Removes every row and column.
    virtual void clear() = 0;
    virtual void setDrawFlags(int32_t flags) = 0;
    virtual int32_t getDrawFlags() const = 0;
    virtual void setColumnSelect(bool select) = 0;
    virtual bool getColumnSelect() const = 0;
};

}  // namespace ombrel::gui
