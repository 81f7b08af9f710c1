#pragma once

#include "ombrel/gui/IGUIElement.h"

namespace ombrel::gui
{

/// A track with an arrow button at each end and a thumb that shows a position from 0 to a maximum.
class IGUIScrollBar : public IGUIElement
{
public:
    IGUIScrollBar(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_SCROLL_BAR, environment, parent, id, rectangle)
    {
    }

    virtual int32_t getMax() const = 0;
    /// Below 1 stores 0, which disables the arrows and hides the thumb.
    virtual void setMax(int32_t max) = 0;
    virtual int32_t getSmallStep() const = 0;
    virtual void setSmallStep(int32_t step) = 0;
    virtual int32_t getLargeStep() const = 0;
    virtual void setLargeStep(int32_t step) = 0;
    virtual int32_t getPos() const = 0;
    /// Limited to 0 to the maximum.
    virtual void setPos(int32_t pos) = 0;
};

}  // namespace ombrel::gui
