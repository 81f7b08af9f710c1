#pragma once

#include "ombrel/gui/IGUIElement.h"
#include "ombrel/video/SColor.h"

namespace ombrel::gui
{

/// One page of a tab control; its children are the page's content.
class IGUITab : public IGUIElement
{
public:
    IGUITab(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_TAB, environment, parent, id, rectangle)
    {
    }

    virtual int32_t getNumber() const = 0;
    virtual void setDrawBackground(bool draw) = 0;
    virtual void setBackgroundColor(video::SColor color) = 0;
    virtual bool isDrawingBackground() const = 0;
    virtual video::SColor getBackgroundColor() const = 0;
    virtual void setTextColor(video::SColor color) = 0;
    virtual video::SColor getTextColor() const = 0;
    virtual void setNumber(int32_t number) = 0;
};

/// A row of tab buttons along the top or bottom edge over the page of the active tab.
class IGUITabControl : public IGUIElement
{
public:
    IGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_TAB_CONTROL, environment, parent, id, rectangle)
    {
    }

    /// Null without a skin.
    virtual boost::intrusive_ptr<IGUITab> addTab(const wchar_t* caption, int32_t id = -1) = 0;
    virtual int32_t getTabCount() const = 0;
    virtual boost::intrusive_ptr<IGUITab> getTab(int32_t index) const = 0;
    /// False for an index out of range.
    virtual bool setActiveTab(int32_t index) = 0;
    virtual bool setActiveTab(IGUITab* tab) = 0;
    virtual int32_t getActiveTab() const = 0;
    /// Pixels.
    virtual void setTabHeight(int32_t height) = 0;
    virtual int32_t getTabHeight() const = 0;
    /// "upperLeft" puts the row at the top, anything else at the bottom.
    virtual void setTabVerticalAlignment(E_GUI_ALIGNMENT alignment) = 0;
    virtual E_GUI_ALIGNMENT getTabVerticalAlignment() const = 0;
    /// Pixels added to every caption's width.
    virtual void setTabExtraWidth(int32_t width) = 0;
    virtual int32_t getTabExtraWidth() const = 0;
    /// Takes a child tab under its own number.
    virtual void addTab(IGUITab* tab) = 0;
};

}  // namespace ombrel::gui
