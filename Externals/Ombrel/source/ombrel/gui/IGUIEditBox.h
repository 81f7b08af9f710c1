#pragma once

#include "ombrel/gui/IGUIElement.h"
#include "ombrel/video/SColor.h"

namespace ombrel::gui
{

class IGUIFont;

/// A text field of one line or several, with a cursor, a selection, clipboard keys, a length limit and a password
/// mode. The return key sends "edit box enter" to the parent unless the box takes several lines.
class IGUIEditBox : public IGUIElement
{
public:
    IGUIEditBox(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_EDIT_BOX, environment, parent, id, rectangle)
    {
    }

    /// Null means the skin's default font.
    virtual void setOverrideFont(const boost::intrusive_ptr<IGUIFont>& font) = 0;
    /// Turns the override on.
    virtual void setOverrideColor(video::SColor color) = 0;
    virtual void enableOverrideColor(bool enable) = 0;
    virtual void setDrawBorder(bool border) = 0;
    virtual void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) = 0;
    virtual void setWordWrap(bool enable) = 0;
    virtual bool isWordWrapEnabled() const = 0;
    virtual void setMultiLine(bool enable) = 0;
    virtual bool isMultiLineEnabled() const = 0;
    virtual void setAutoScroll(bool enable) = 0;
    virtual bool isAutoScrollEnabled() const = 0;
    /// Turning it on ends multi-line and word-wrap mode.
    virtual void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') = 0;
    virtual bool isPasswordBox() const = 0;
    /// The size of all lines together, in pixels.
    virtual core::dimension2d<int32_t> getTextDimension() = 0;
    /// Characters; 0 means no limit. A longer text is cut.
    virtual void setMax(uint32_t max) = 0;
    virtual uint32_t getMax() const = 0;
};

}  // namespace ombrel::gui
