#pragma once

#include "ombrel/gui/IGUIElement.h"
#include "ombrel/video/SColor.h"

namespace ombrel::gui
{

class IGUIFont;

/// A label: text aligned in the element, optionally broken at word boundaries, over a background, in a frame.
class IGUIStaticText : public IGUIElement
{
public:
    IGUIStaticText(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_STATIC_TEXT, environment, parent, id, rectangle)
    {
    }

    virtual void setOverrideFont(const boost::intrusive_ptr<IGUIFont>& font) = 0;
    virtual boost::intrusive_ptr<IGUIFont> getOverrideFont() const = 0;
    /// Turns the override on.
    virtual void setOverrideColor(video::SColor color) = 0;
    virtual video::SColor getOverrideColor() const = 0;
    virtual void enableOverrideColor(bool enable) = 0;
    virtual bool isOverrideColorEnabled() const = 0;
    /// Turns the background on.
    virtual void setBackgroundColor(video::SColor color) = 0;
    /// Turns the frame on.
    virtual void setBorderColor(video::SColor color) = 0;
    virtual void setDrawBackground(bool draw) = 0;
    virtual void setDrawBorder(bool draw) = 0;
    virtual void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) = 0;
    virtual void setWordWrap(bool enable) = 0;
    virtual bool isWordWrapEnabled() const = 0;
    /// Pixels; 0 without a skin or a font.
    virtual int32_t getTextHeight() const = 0;
    virtual int32_t getTextWidth() const = 0;
};

}  // namespace ombrel::gui
