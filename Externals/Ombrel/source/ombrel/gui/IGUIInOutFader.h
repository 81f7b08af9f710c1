#pragma once

#include "ombrel/gui/IGUIElement.h"
#include "ombrel/video/SColor.h"

namespace ombrel::gui
{

/// Covers its rectangle with a colour whose opacity runs from one colour to another over a time.
class IGUIInOutFader : public IGUIElement
{
public:
    IGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_IN_OUT_FADER, environment, parent, id, rectangle)
    {
    }

    virtual video::SColor getColor() const = 0;
    /// The colour opaque, then transparent.
    virtual void setColor(video::SColor color) = 0;
    virtual void setColor(video::SColor source, video::SColor destination) = 0;
    /// Times in ms.
    virtual void fadeIn(uint32_t timeMs) = 0;
    virtual void fadeOut(uint32_t timeMs) = 0;
    virtual bool isReady() const = 0;
};

}  // namespace ombrel::gui
