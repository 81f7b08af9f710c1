/*
 * Runs a message box: a window with a wrapped text and a row of answer buttons chosen by the bits
 * in Flags. refreshControls() builds or updates the children and fits the height to the text; it
 * runs after construction and again after attributes are read. Button clicks and key releases both
 * end in answer(), which sends the parent an event and removes the box. A key press merely marks
 * the button and sets Pressed, and the release that follows gives the answer.
 */
#include "ombrel/gui/CGUIMessageBox.h"

#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IAttributes.h"

#include <cmath>

namespace ombrel::gui
{

CGUIMessageBox::CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, int32_t flags,
                               IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
    : CGUIWindow(EGUIET_MESSAGE_BOX, environment, parent, id, rectangle), Flags(flags), MessageText(text ? text : L"")
{
    Environment->setFocus(nullptr);
    if (const auto restore = getMaximizeButton())
        restore->remove();
    if (const auto minimize = getMinimizeButton())
        minimize->remove();
    if (caption)
        setText(caption);
    // The box must hold the focus before refreshControls() runs, because that method passes the
    // focus to the first answer button only if the box has it.
    Environment->setFocus(this);
    refreshControls();
}

// Can run repeatedly: existing children are moved and relabelled, missing ones are created, and
// buttons whose flag is gone are removed. Without a skin there are no sizes to lay out with, so
// nothing is created or changed.
void CGUIMessageBox::refreshControls()
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;
    const int32_t bh = skin->getSize(EGDS_BUTTON_HEIGHT);
    const int32_t bw = skin->getSize(EGDS_BUTTON_WIDTH);
    const int32_t titleHeight = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 2;
    const int32_t width = ClipRect.getWidth();
    const int32_t height = ClipRect.getHeight();

    // With a button of 80 by 30 and a window button width of 15, titleHeight is 17 and the text
    // starts at (40, 32), half a button in from the side and below the title.
    const core::rect<int32_t> textArea(bw / 2, titleHeight + bh / 2, width - bw / 2,
                                       titleHeight + bh / 2 + height - 3 * bh);
    if (!StaticText)
    {
        StaticText = Environment->addStaticText(MessageText.c_str(), textArea, false, false, this, -1, false);
        StaticText->setWordWrap(true);
        StaticText->setSubElement(true);
    }
    else
    {
        StaticText->setRelativeRect(textArea);
        StaticText->setText(MessageText.c_str());
    }
    // The label has its width and wrapping by now, so the height of the wrapped text can be
    // measured; the label is then cut to that height.
    const int32_t textHeight = StaticText->getTextHeight();
    core::rect<int32_t> placed = StaticText->getRelativePosition();
    placed.LowerRight.Y = placed.UpperLeft.Y + textHeight;
    StaticText->setRelativeRect(placed);

    // With the sizes above and a text 20 high this gives 75 + 17 + 20 = 112. The text ends at 52
    // and the buttons span 67 to 97, which leaves 15 pixels above and below them.
    const int32_t boxHeight = static_cast<int32_t>(std::floor(2.5f * float(bh))) + titleHeight + textHeight;
    core::rect<int32_t> box = DesiredRect;
    if (Parent)
    {
        // The box is centred again vertically because its height has changed; its horizontal place
        // stays as DesiredRect has it.
        const int32_t parentHeight = Parent->getAbsolutePosition().getHeight();
        box.UpperLeft.Y = (parentHeight - boxHeight) / 2;
    }
    box.LowerRight.Y = box.UpperLeft.Y + boxHeight;
    setRelativeRect(box);

    int32_t count = 0;
    for (int32_t bit = 0; bit < 4; ++bit)
        if (Flags & (1 << bit))
            ++count;
    // One button plus the gap after it. Two buttons of 80 with a gap of 15 take 190, so in a box
    // 500 wide the first starts at 155 and the second at 250.
    const int32_t step = bw + skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
    const int32_t x = (ClipRect.getWidth() - count * step) / 2;
    const int32_t y = titleHeight + bh + textHeight;
    core::rect<int32_t> place(x, y, x + bw, y + bh);

    struct SAnswer
    {
        int32_t flag;
        // A reference to the member, so that creating or clearing a button in the loop below
        // changes the box's own pointer.
        boost::intrusive_ptr<IGUIButton>& button;
        int32_t text;
    };
    SAnswer answers[] = {{Ok, OkButton, EGDT_MSG_BOX_OK},
                         {Cancel, CancelButton, EGDT_MSG_BOX_CANCEL},
                         {Yes, YesButton, EGDT_MSG_BOX_YES},
                         {No, NoButton, EGDT_MSG_BOX_NO}};
    // The first shown button in the order OK, Cancel, Yes, No receives the focus.
    IGUIElement* focusTarget = nullptr;
    for (SAnswer& entry : answers)
    {
        if (!(Flags & entry.flag))
        {
            if (entry.button)
            {
                entry.button->remove();
                entry.button = nullptr;
            }
            continue;
        }
        if (!entry.button)
        {
            entry.button = Environment->addButton(place, this, -1, nullptr, nullptr);
            entry.button->setSubElement(true);
        }
        else
            entry.button->setRelativeRect(place);
        entry.button->setText(skin->getDefaultText(entry.text));
        // Advances for shown buttons alone, so a skipped answer leaves no hole in the row.
        place += core::vector2d<int32_t>(step, 0);
        if (!focusTarget)
            focusTarget = entry.button.get();
    }
    if (focusTarget && Environment->hasFocus(this))
        Environment->setFocus(focusTarget);
}

bool CGUIMessageBox::answer(E_GUI_EVENT_TYPE type)
{
    // remove() may drop the last reference held on this box, so a local one keeps it alive until
    // the method returns. The parent hears the answer before the box leaves it.
    const boost::intrusive_ptr<IGUIElement> keep(this);
    if (Parent)
        Parent->OnEvent(GUIEvent(this, type));
    remove();
    return true;
}

bool CGUIMessageBox::onKey(const dravo::KeyEvent& key, bool pressed)
{
    const int32_t code = key.keyIndex;
    const auto closeButton = getCloseButton();
    const bool closeShown = closeButton && closeButton->isVisible();
    if (pressed)
    {
        // Shows the button as pressed and notes that a key is held. A button that doesn't exist
        // leaves Pressed alone, so the key has no effect.
        const auto press = [this](const boost::intrusive_ptr<IGUIButton>& button) {
            if (button)
            {
                button->setPressed(true);
                Pressed = true;
            }
        };
        if (code == EGK_RETURN)
            press(OkButton);
        else if (code == EGK_YES)
            press(YesButton);
        else if (code == EGK_NO)
            press(NoButton);
        else if (code == EGK_ESCAPE)
        {
            // Escape during a held answer key takes that answer back instead of cancelling the
            // box: with Pressed cleared, letting go of Enter no longer answers.
            if (Pressed)
            {
                for (const auto* button : {&OkButton, &YesButton, &NoButton})
                    if (*button)
                        (*button)->setPressed(false);
                Pressed = false;
            }
            else if (CancelButton)
                press(CancelButton);
            else if (closeShown)
                press(closeButton);
        }
        return CGUIWindow::OnEvent(key);
    }
    // A release counts only after a press seen here, so letting go of the Enter key that opened
    // the box doesn't answer it at once.
    if (Pressed)
    {
        if (code == EGK_RETURN && OkButton)
            return answer(EGET_MESSAGEBOX_OK);
        if (code == EGK_ESCAPE && (CancelButton || closeButton))
            return answer(EGET_MESSAGEBOX_CANCEL);
        if (code == EGK_YES && YesButton)
            return answer(EGET_MESSAGEBOX_YES);
        if (code == EGK_NO && NoButton)
            return answer(EGET_MESSAGEBOX_NO);
    }
    return CGUIWindow::OnEvent(key);
}

bool CGUIMessageBox::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return CGUIWindow::OnEvent(event);
    if (const GUIEvent* gui = asGUIEvent(event); gui && gui->EventType == EGET_BUTTON_CLICKED)
    {
        // The null test is needed because the pointer of an absent button is null as well and
        // would match an event without a caller.
        if (gui->Caller && gui->Caller == OkButton.get())
            return answer(EGET_MESSAGEBOX_OK);
        if (gui->Caller && (gui->Caller == CancelButton.get() || gui->Caller == getCloseButton().get()))
            return answer(EGET_MESSAGEBOX_CANCEL);
        if (gui->Caller && gui->Caller == YesButton.get())
            return answer(EGET_MESSAGEBOX_YES);
        if (gui->Caller && gui->Caller == NoButton.get())
            return answer(EGET_MESSAGEBOX_NO);
    }
    if (event.type == dravo::IET_KEY_PRESSED || event.type == dravo::IET_KEY_RELEASED)
        return onKey(event.As<dravo::KeyEvent>(), event.type == dravo::IET_KEY_PRESSED);
    return CGUIWindow::OnEvent(event);
}

void CGUIMessageBox::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    CGUIWindow::writeAttributes(out, options);
    out->addBool("OkayButton", (Flags & Ok) != 0);
    out->addBool("CancelButton", (Flags & Cancel) != 0);
    out->addBool("YesButton", (Flags & Yes) != 0);
    out->addBool("NoButton", (Flags & No) != 0);
    out->addStringW("MessageText", MessageText.c_str());
}

void CGUIMessageBox::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    // The flags and the text must be in place before refreshControls() runs, since it adds and
    // removes buttons by them. It comes after the window's own attributes so that the layout
    // starts from what they set.
    Flags = (in->getBool("OkayButton") ? Ok : 0) | (in->getBool("CancelButton") ? Cancel : 0) |
            (in->getBool("YesButton") ? Yes : 0) | (in->getBool("NoButton") ? No : 0);
    MessageText = in->getStringW("MessageText");
    CGUIWindow::readAttributes(in, options);
    refreshControls();
}

}  // namespace ombrel::gui
