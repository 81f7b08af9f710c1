#pragma once

#include "ombrel/gui/IGUIButton.h"

namespace ombrel::gui
{

/// A movable frame with a title bar, a caption and title-bar buttons, of which only close is shown.
class IGUIWindow : public IGUIElement
{
public:
    IGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle,
               E_GUI_ELEMENT_TYPE type = EGUIET_WINDOW)
        : IGUIElement(type, environment, parent, id, rectangle)
    {
    }

    virtual boost::intrusive_ptr<IGUIButton> getCloseButton() const = 0;
    virtual boost::intrusive_ptr<IGUIButton> getMinimizeButton() const = 0;
    /// The restore button.
    virtual boost::intrusive_ptr<IGUIButton> getMaximizeButton() const = 0;
};

}  // namespace ombrel::gui
