#pragma once

#include "ombrel/gui/IGUIElement.h"

namespace ombrel::gui
{

/// A labelled box that a click or an activation key toggles.
class IGUICheckBox : public IGUIElement
{
public:
    IGUICheckBox(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_CHECK_BOX, environment, parent, id, rectangle)
    {
    }

    /// Sends no event.
    virtual void setChecked(bool checked) = 0;
    virtual bool isChecked() const = 0;
};

}  // namespace ombrel::gui
