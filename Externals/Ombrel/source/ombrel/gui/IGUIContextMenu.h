#pragma once

#include "ombrel/gui/IGUIElement.h"

namespace ombrel::gui
{

/// A pop-up list of items (texts or separators, optionally checked, disabled or opening a submenu). Releasing the
/// mouse on an enabled plain item sends "menu item selected" to the parent.
class IGUIContextMenu : public IGUIElement
{
public:
    IGUIContextMenu(E_GUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                    const core::rect<int32_t>& rectangle)
        : IGUIElement(type, environment, parent, id, rectangle)
    {
    }

    virtual uint32_t getItemCount() const = 0;
    /// A null text makes a separator. Answers the new item's index.
    virtual uint32_t addItem(const wchar_t* text, int32_t commandId = -1, bool enabled = true, bool hasSubMenu = false,
                             bool checked = false) = 0;
    virtual void addSeparator() = 0;
    /// Null outside the list.
    virtual const wchar_t* getItemText(uint32_t index) const = 0;
    virtual void setItemText(uint32_t index, const wchar_t* text) = 0;
    virtual bool isItemEnabled(uint32_t index) const = 0;
    virtual void setItemEnabled(uint32_t index, bool enabled) = 0;
    virtual void setItemChecked(uint32_t index, bool checked) = 0;
    virtual bool isItemChecked(uint32_t index) const = 0;
    virtual void removeItem(uint32_t index) = 0;
    virtual void removeAllItems() = 0;
    /// The highlighted item, -1 for none.
    virtual int32_t getSelectedItem() const = 0;
    /// -1 outside the list.
    virtual int32_t getItemCommandId(uint32_t index) const = 0;
    virtual void setItemCommandId(uint32_t index, int32_t id) = 0;
    virtual boost::intrusive_ptr<IGUIContextMenu> getSubMenu(uint32_t index) const = 0;
};

}  // namespace ombrel::gui
