/*
 * Supplies the parts that dialogs have in common: placing, the three buttons, dragging and the
 * painted frame. The functions keep no state of their own; a drag lives in the caller's
 * SDialogDrag, which has to be the same object from press to release. Skin, sprite bank and font
 * may each be missing, and the code then falls back to plain values or draws less.
 */
#include "ombrel/gui/GUIDialogParts.h"

#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpriteBank.h"

namespace ombrel::gui
{

core::rect<int32_t> centredIn(const IGUIElement* parent, int32_t width, int32_t height)
{
    // Only the size of the parent's rectangle is used, which makes the result relative to the
    // parent. A 400 by 200 dialog in an 800 by 600 parent gets (200, 200, 600, 400).
    const core::rect<int32_t> area = parent ? parent->getAbsolutePosition() : core::rect<int32_t>();
    const int32_t x = (area.getWidth() - width) / 2;
    const int32_t y = (area.getHeight() - height) / 2;
    return {x, y, x + width, y + height};
}

SDialogButtons addDialogButtons(IGUIEnvironment& environment, IGUIElement* dialog)
{
    const GUIPtr<IGUISkin> skin = environment.getSkin();
    const video::SColor color = skin ? skin->getColor(EGDC_WINDOW_SYMBOL) : video::SColor(255, 255, 255, 255);
    const boost::intrusive_ptr<IGUISpriteBank> bank = skin ? skin->getSpriteBank() : nullptr;
    const int32_t w = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 0;
    const int32_t width = dialog->getRelativePosition().getWidth();
    const auto text = [&](int32_t kind, const wchar_t* fallback) {
        return skin ? skin->getDefaultText(kind) : fallback;
    };
    const auto place = [](const boost::intrusive_ptr<IGUIButton>& button) {
        button->setSubElement(true);
        // Both vertical edges follow the parent's right side and both horizontal ones its top, so
        // a button keeps its size and its place in the upper right corner when the dialog is
        // resized.
        button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
        return button;
    };

    SDialogButtons buttons;
    // With a dialog 300 wide and a button width of 15 this gives (281, 3, 296, 18).
    buttons.CloseButton = place(environment.addButton({width - w - 4, 3, width - 4, 3 + w}, dialog, -1, L"",
                                                      text(EGDT_WINDOW_CLOSE, L"Close")));
    buttons.CloseButton->setTabStop(false);
    // A bank can only come from a skin, so the skin needs no second test in here. The bank has to
    // be set first, because setSprite stores nothing without one.
    if (bank)
    {
        buttons.CloseButton->setSpriteBank(bank);
        buttons.CloseButton->setSprite(EGBS_BUTTON_UP, int32_t(skin->getIcon(EGDI_WINDOW_CLOSE)), color, false);
        buttons.CloseButton->setSprite(EGBS_BUTTON_DOWN, int32_t(skin->getIcon(EGDI_WINDOW_CLOSE)), color, false);
    }
    buttons.OKButton = place(
        environment.addButton({width - 80, 30, width - 10, 50}, dialog, -1, text(EGDT_MSG_BOX_OK, L"OK"), nullptr));
    buttons.CancelButton = place(environment.addButton({width - 80, 55, width - 10, 75}, dialog, -1,
                                                       text(EGDT_MSG_BOX_CANCEL, L"Cancel"), nullptr));
    return buttons;
}

bool dragDialog(IGUIElement& dialog, SDialogDrag& drag, const dravo::CoreEvent& event, bool releaseGivesUpFocus)
{
    switch (event.type)
    {
    case dravo::IET_MOUSE_BTN_DOWN:
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_DOWN))
            return false;
        drag.DragStart = pointOf(event);
        drag.Dragging = true;
        dialog.getEnvironment()->setFocus(&dialog);
        return true;
    case dravo::IET_MOUSE_BTN_UP:
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_UP))
            return false;
        drag.Dragging = false;
        if (releaseGivesUpFocus)
            dialog.getEnvironment()->removeFocus(&dialog);
        return true;
    case dravo::IET_MOUSE_MOVED: {
        if (!drag.Dragging)
            return false;
        // Each step moves the dialog by the distance since the last accepted point: from (100, 50)
        // to (110, 45) is a move by (10, -5). DragStart stays unchanged while the pointer is
        // outside, so on its return the dialog catches up and the pointer holds the same spot of
        // it.
        const core::vector2d<int32_t> point = pointOf(event);
        if (const IGUIElement* parent = dialog.getParent())
        {
            const core::rect<int32_t>& area = parent->getAbsolutePosition();
            if (point.X < area.UpperLeft.X + 1 || point.Y < area.UpperLeft.Y + 1 || point.X > area.LowerRight.X - 1 ||
                point.Y > area.LowerRight.Y - 1)
                return true;
        }
        dialog.move(point - drag.DragStart);
        drag.DragStart = point;
        return true;
    }
    default: return false;
    }
}

void drawDialogFrame(IGUIElement& dialog)
{
    const GUIPtr<IGUISkin> skin = dialog.getEnvironment()->getSkin();
    if (!skin)
        return;
    const core::rect<int32_t>& clip = dialog.getAbsoluteClippingRect();
    core::rect<int32_t> title = skin->drawWindowBackground(&dialog, true, skin->getColor(EGDC_ACTIVE_BORDER),
                                                           dialog.getAbsolutePosition(), &clip);
    const std::wstring_view text = dialog.getText();
    if (text.empty())
        return;
    title.UpperLeft.X += 2;
    // Keeps the caption clear of the close button; a button width of 15 takes 20 pixels off the
    // right.
    title.LowerRight.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 5;
    if (const boost::intrusive_ptr<IGUIFont> font = skin->getFont(EGDF_WINDOW))
        font->draw(dialog.getText(), title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &clip);
}

}  // namespace ombrel::gui
