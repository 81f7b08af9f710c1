#pragma once

#include "ombrel/gui/IGUIElement.h"

namespace ombrel::gui
{

/// A movable dialog with a hue ring and a number field and scroll bar for each of alpha, red, green, blue, hue,
/// saturation and lightness. "OK" sends "dialog confirmed" to the parent, "Cancel" and the close button "dialog
/// cancelled"; either removes the dialog.
class IGUIColorSelectDialog : public IGUIElement
{
public:
    IGUIColorSelectDialog(IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                          const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_COLOR_SELECT_DIALOG, environment, parent, id, rectangle)
    {
    }
};

}  // namespace ombrel::gui
