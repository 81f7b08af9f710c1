#pragma once

#include "ombrel/gui/IGUIElement.h"

namespace ombrel::gui
{

class IGUIEditBox;

/// A number in an edit box, with buttons that add or subtract a step and a range that the number is kept in. The
/// number lives only as the edit box's text.
class IGUISpinBox : public IGUIElement
{
public:
    IGUISpinBox(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_SPIN_BOX, environment, parent, id, rectangle)
    {
    }

    virtual boost::intrusive_ptr<IGUIEditBox> getEditBox() const = 0;
    virtual void setValue(float value) = 0;
    /// The text read as a decimal number; 0 when it is none.
    virtual float getValue() const = 0;
    virtual void setRange(float min, float max) = 0;
    virtual float getMin() const = 0;
    virtual float getMax() const = 0;
    virtual void setStepSize(float step) = 0;
    /// -1 shows as many places as the C library's "%f".
    virtual void setDecimalPlaces(int32_t places) = 0;
    virtual float getStepSize() const = 0;
    /// Puts a value outside the range on the nearer bound.
    virtual void verifyValueRange() = 0;
};

}  // namespace ombrel::gui
