#pragma once

#include "ombrel/gui/IGUIElement.h"
#include "ombrel/video/SColor.h"
#include "ombrel/video/texture/TexturePtr.h"

namespace ombrel::gui
{

/// One texture shown at its own size or stretched over the element, tinted by a colour.
class IGUIImage : public IGUIElement
{
public:
    IGUIImage(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_IMAGE, environment, parent, id, rectangle)
    {
    }

    virtual void setImage(const video::TexturePtr& image) = 0;
    virtual void setColor(video::SColor color) = 0;
    virtual void setScaleImage(bool scale) = 0;
    virtual void setUseAlphaChannel(bool use) = 0;
    virtual bool getScaleImage() const = 0;
    virtual bool getUseAlphaChannel() const = 0;
};

}  // namespace ombrel::gui
