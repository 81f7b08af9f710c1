#pragma once

#include "ombrel/gui/IGUIElement.h"

namespace ombrel::gui
{

/// One selected text out of a list, with a button that drops the list down below the box.
class IGUIComboBox : public IGUIElement
{
public:
    IGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_COMBO_BOX, environment, parent, id, rectangle)
    {
    }

    virtual uint32_t getItemCount() const = 0;
    /// Null outside the list.
    virtual const wchar_t* getItem(uint32_t index) const = 0;
    /// The first item becomes the selection.
    virtual uint32_t addItem(const wchar_t* text) = 0;
    virtual void removeItem(uint32_t index) = 0;
    virtual void clear() = 0;
    /// -1 for none.
    virtual int32_t getSelected() const = 0;
    /// An index out of range is ignored; -1 selects nothing.
    virtual void setSelected(int32_t index) = 0;
    virtual void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) = 0;
};

}  // namespace ombrel::gui
