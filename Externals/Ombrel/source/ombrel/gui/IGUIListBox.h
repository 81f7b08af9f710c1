#pragma once

#include "ombrel/gui/IGUIElement.h"
#include "ombrel/video/SColor.h"

namespace ombrel::gui
{

class IGUISpriteBank;

/// The colours that a list box item may override.
enum E_GUI_LISTBOX_COLOR : int32_t
{
    EGUI_LBC_TEXT = 0,
    EGUI_LBC_TEXT_HIGHLIGHT,
    EGUI_LBC_ICON,
    EGUI_LBC_ICON_HIGHLIGHT,
    EGUI_LBC_COUNT
};

/// A vertical list of text items with optional icons and colours, one of which may be selected.
class IGUIListBox : public IGUIElement
{
public:
    IGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_LIST_BOX, environment, parent, id, rectangle)
    {
    }

    virtual uint32_t getItemCount() const = 0;
    /// Null outside the list.
    virtual const wchar_t* getListItem(uint32_t index) const = 0;
    virtual uint32_t addItem(const wchar_t* text) = 0;
    /// `icon` is a sprite number of the bank, -1 for none.
    virtual uint32_t addItem(const wchar_t* text, int32_t icon) = 0;
    virtual void removeItem(uint32_t index) = 0;
    virtual int32_t getIcon(uint32_t index) const = 0;
    virtual void setSpriteBank(const boost::intrusive_ptr<IGUISpriteBank>& bank) = 0;
    virtual void clear() = 0;
    /// -1 for none.
    virtual int32_t getSelected() const = 0;
    /// Sends no event.
    virtual void setSelected(int32_t index) = 0;
    virtual void setAutoScrollEnabled(bool scroll) = 0;
    virtual bool isAutoScrollEnabled() const = 0;
    virtual void setItemOverrideColor(uint32_t index, video::SColor color) = 0;
    virtual void setItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind, video::SColor color) = 0;
    virtual void clearItemOverrideColor(uint32_t index) = 0;
    virtual void clearItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind) = 0;
    virtual bool hasItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind) const = 0;
    virtual video::SColor getItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind) const = 0;
    virtual video::SColor getItemDefaultColor(E_GUI_LISTBOX_COLOR kind) const = 0;
    virtual void setItem(uint32_t index, const wchar_t* text, int32_t icon) = 0;
    virtual int32_t insertItem(uint32_t index, const wchar_t* text, int32_t icon) = 0;
    virtual void swapItems(uint32_t index1, uint32_t index2) = 0;
};

}  // namespace ombrel::gui
