/*
 * Keeps a checked flag that a full click or key stroke inverts, and draws it as a sunken box with
 * an icon and a text beside it. OnEvent first marks the box as pressed and calls toggle only on
 * release, so losing the focus or pressing Escape in between cancels the change. toggle flips the
 * flag and then tells the parent.
 */
#include "ombrel/gui/CGUICheckBox.h"

#include "ombrel/Timer.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IAttributes.h"

namespace ombrel::gui
{

CGUICheckBox::CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                           const core::rect<int32_t>& rectangle)
    : IGUICheckBox(environment, parent, id, rectangle), Checked(checked)
{
    TabStop = true;
    setTabOrder(-1);
}

// Parent must not be null; both callers test it. The flag changes before the event goes out, so a
// handler that calls isChecked reads the new value.
bool CGUICheckBox::toggle()
{
    Checked = !Checked;
    Parent->OnEvent(GUIEvent(this, EGET_CHECKBOX_CHANGED));
    return true;
}

bool CGUICheckBox::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);

    if (const GUIEvent* gui = asGUIEvent(event))
    {
        // Drops a press that was begun but not released, so a later release does not toggle the
        // box.
        if (gui->EventType == EGET_ELEMENT_FOCUS_LOST && gui->Caller == this)
            Pressed = false;
        return IGUIElement::OnEvent(event);
    }

    switch (event.type)
    {
    case dravo::IET_MOUSE_BTN_DOWN:
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_DOWN))
            break;
        Pressed = true;
        CheckTime = timer::getVirtualTime();
        Environment->setFocus(this);
        return true;
    case dravo::IET_MOUSE_BTN_UP: {
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_UP))
            break;
        // Read before removeFocus, because the focus lost event clears Pressed in the branch
        // above.
        const bool wasPressed = Pressed;
        Environment->removeFocus(this);
        Pressed = false;
        // Without a parent the release is used up but the box keeps its state.
        if (!wasPressed || !Parent)
            return true;
        // Releasing outside the element cancels the click.
        if (isPointInside(pointOf(event)))
            toggle();
        return true;
    }
    case dravo::IET_KEY_PRESSED: {
        const int32_t key = event.As<dravo::KeyEvent>().keyIndex;
        if (isActivationKey(key))
        {
            Pressed = true;
            return true;
        }
        // Escape clears the press, so the release of the activation key finds Pressed false and
        // changes nothing.
        if (key == EGK_ESCAPE && Pressed)
        {
            Pressed = false;
            return true;
        }
        break;
    }
    case dravo::IET_KEY_RELEASED:
        if (isActivationKey(event.As<dravo::KeyEvent>().keyIndex) && Pressed)
        {
            Pressed = false;
            return Parent ? toggle() : true;
        }
        break;
    default: break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUICheckBox::draw()
{
    if (!Visible)
        return;
    if (const GUIPtr<IGUISkin> skin = Environment->getSkin())
    {
        const int32_t size = skin->getSize(EGDS_CHECK_BOX_WIDTH);
        core::rect<int32_t> box;
        box.UpperLeft.X = AbsoluteRect.UpperLeft.X;
        // Centres the box vertically: for an element from 10 to 40 and a size of 14 the offset is
        // (40 - 14 - 10) / 2 = 8, so the box runs from 18 to 32.
        box.UpperLeft.Y = AbsoluteRect.UpperLeft.Y + (AbsoluteRect.LowerRight.Y - size - AbsoluteRect.UpperLeft.Y) / 2;
        box.LowerRight = box.UpperLeft + core::vector2d<int32_t>(size, size);

        // A pressed or disabled box is filled with the face colour instead of the usual one.
        skin->drawSunkenPane(this, skin->getColor(Pressed || !Enabled ? EGDC_3D_FACE : EGDC_ACTIVE_CAPTION), false,
                             true, box, &ClipRect);
        // The icon is placed by the middle of the box and gets the press time and the current time
        // for its animation.
        if (Checked)
            skin->drawIcon(this, EGDI_CHECK_BOX_CHECKED,
                           {(box.UpperLeft.X + box.LowerRight.X) / 2, (box.UpperLeft.Y + box.LowerRight.Y) / 2},
                           CheckTime, timer::getVirtualTime(), false, &ClipRect);

        if (!Text.empty())
        {
            core::rect<int32_t> area = AbsoluteRect;
            // The text starts 5 pixels to the right of the box.
            area.UpperLeft.X += size + 5;
            if (const GUIPtr<IGUIFont> font = skin->getFont(EGDF_DEFAULT))
                font->draw(Text.c_str(), area, skin->getColor(EGDC_BUTTON_TEXT), false, true, &ClipRect);
        }
    }
    IGUIElement::draw();
}

void CGUICheckBox::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addBool("Checked", Checked);
}

void CGUICheckBox::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    Checked = in->getBool("Checked");
    IGUIElement::readAttributes(in, options);
}

}  // namespace ombrel::gui
