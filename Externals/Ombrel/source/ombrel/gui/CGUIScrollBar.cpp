/*
 * Implements a horizontal or vertical scroll bar with two arrow buttons, a track and a thumb.
 * Input changes Pos through setPos(), which clamps it and has updateThumb() derive the thumb's
 * pixels; draw() turns those into SliderRect, which later pointer events are tested against.
 * Holding the button on the track just records DesiredPos, and draw() pages toward it at
 * intervals. User input reports to the parent with EGET_SCROLL_BAR_CHANGED, while a direct
 * setPos() stays silent.
 */
#include "ombrel/gui/CGUIScrollBar.h"

#include "ombrel/Timer.h"
#include "ombrel/gui/CGUIButton.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpriteBank.h"
#include "ombrel/io/IAttributes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ombrel::gui
{
namespace
{

// The shortest time between two paging steps while the track is held; without it the bar would
// page once per drawn frame.
constexpr uint64_t kPagingIntervalMs = 200;

}  // namespace

CGUIScrollBar::CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                             const core::rect<int32_t>& rectangle, bool noClip)
    : IGUIScrollBar(environment, parent, id, rectangle), Horizontal(horizontal)
{
    refreshControls();
    NoClip = noClip;
    TabStop = true;
    setTabOrder(-1);
    // Also computes the first DrawPos and DrawHeight through updateThumb().
    setPos(0);
}

int32_t CGUIScrollBar::thickness() const
{
    return Horizontal ? RelativeRect.getHeight() : RelativeRect.getWidth();
}

int32_t CGUIScrollBar::travel() const
{
    // The two square arrow buttons and the square thumb each take one thickness of the length. A
    // bar of 200 by 20 leaves 200 - 60 = 140 pixels. A short bar gives zero or less, which
    // posFromPoint() handles.
    return Horizontal ? RelativeRect.getWidth() - 3 * RelativeRect.getHeight()
                      : RelativeRect.getHeight() - 3 * RelativeRect.getWidth();
}

void CGUIScrollBar::setMax(int32_t max)
{
    // A maximum below 1 becomes 0, meaning nothing to scroll: the arrows are disabled and draw()
    // leaves out the thumb.
    Max = max < 1 ? 0 : max;
    const bool enable = Max > 0;
    if (UpButton)
        UpButton->setEnabled(enable);
    if (DownButton)
        DownButton->setEnabled(enable);
    // Clamps the position to the new maximum and rescales the thumb, even when the position itself
    // stays the same.
    setPos(Pos);
}

void CGUIScrollBar::setSmallStep(int32_t step)
{
    // Zero or a negative step would stall the arrows or turn them round, so it falls back to the
    // default.
    SmallStep = step > 0 ? step : 10;
}

void CGUIScrollBar::setLargeStep(int32_t step)
{
    LargeStep = step > 0 ? step : 50;
}

void CGUIScrollBar::setPos(int32_t pos)
{
    // Keeps Pos between 0 and Max, so callers may pass a value past either end, such as Pos -
    // LargeStep.
    Pos = pos < 0 ? 0 : std::min(pos, Max);
    updateThumb();
}

void CGUIScrollBar::updateThumb()
{
    const float t = float(thickness());
    // Pixels per position, with Max 0 kept out of the division. For a bar of 200 by 20 with Max
    // 100 and Pos 50 it is 1.4, and DrawPos becomes 10 + 70 = 80.
    const float f = Max != 0 ? float(travel()) / float(Max) : 0.0f;
    DrawPos = static_cast<int32_t>(t * 0.5f + f * float(Pos));
    DrawHeight = thickness();
}

// The reverse of updateThumb(). The result isn't limited to 0 and Max, because setPos() does that
// when the value is used.
int32_t CGUIScrollBar::posFromPoint(const core::vector2d<int32_t>& point) const
{
    const float p = float(Horizontal ? point.X - AbsoluteRect.UpperLeft.X : point.Y - AbsoluteRect.UpperLeft.Y);
    // One and a half thicknesses take off the first button and half the thumb, so the pointer
    // means the thumb's centre. On the bar of 200 by 20 with Max 100, point 100 gives 70 / 140 *
    // 100 = 50.
    const float fromMiddle = p - 1.5f * float(thickness());
    // A bar no longer than its buttons and thumb leaves the thumb no travel: the pointer's side of it decides.
    if (travel() <= 0)
        return fromMiddle < 0.0f ? 0 : Max;
    const double q = std::trunc(fromMiddle / float(travel()) * float(Max));
    // A pointer far off a bar with a large Max can exceed the integer range, where the conversion
    // would be undefined, so the value is limited first.
    return static_cast<int32_t>(
        std::clamp(q, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

void CGUIScrollBar::tellParent()
{
    if (Parent)
        Parent->OnEvent(GUIEvent(this, EGET_SCROLL_BAR_CHANGED));
}

void CGUIScrollBar::moveTo(int32_t pos)
{
    const int32_t old = Pos;
    setPos(pos);
    // The clamped result is compared, so dragging on past an end sends no further events.
    if (Pos != old)
        tellParent();
}

// Creates the arrow buttons on the first call and afterwards only places and restyles them, so it
// can run on each layout change. Both are squares of the bar's thickness: on a horizontal bar of
// 200 by 20 they cover 0 to 20 and 180 to 200.
void CGUIScrollBar::refreshControls()
{
    const GUIPtr<IGUISkin> skin = Environment ? Environment->getSkin() : nullptr;
    const boost::intrusive_ptr<IGUISpriteBank> bank = skin ? skin->getSpriteBank() : nullptr;
    const video::SColor color = skin ? skin->getColor(EGDC_WINDOW_SYMBOL) : video::kWhite;
    const int32_t w = RelativeRect.getWidth();
    const int32_t h = RelativeRect.getHeight();

    struct SArrow
    {
        // A reference, so the button created in the loop lands in UpButton or DownButton.
        boost::intrusive_ptr<IGUIButton>& button;
        core::rect<int32_t> place;
        int32_t icon;
        E_GUI_ALIGNMENT left, right, top, bottom;
    };
    SArrow arrows[] = {
        Horizontal ? SArrow{UpButton,
                            {0, 0, h, h},
                            EGDI_CURSOR_LEFT,
                            EGUIA_UPPERLEFT,
                            EGUIA_UPPERLEFT,
                            EGUIA_UPPERLEFT,
                            EGUIA_LOWERRIGHT}
                   : SArrow{UpButton,
                            {0, 0, w, w},
                            EGDI_CURSOR_UP,
                            EGUIA_UPPERLEFT,
                            EGUIA_LOWERRIGHT,
                            EGUIA_UPPERLEFT,
                            EGUIA_UPPERLEFT},
        Horizontal ? SArrow{DownButton,
                            {w - h, 0, w, h},
                            EGDI_CURSOR_RIGHT,
                            EGUIA_LOWERRIGHT,
                            EGUIA_LOWERRIGHT,
                            EGUIA_UPPERLEFT,
                            EGUIA_LOWERRIGHT}
                   : SArrow{DownButton,
                            {0, h - w, w, h},
                            EGDI_CURSOR_DOWN,
                            EGUIA_UPPERLEFT,
                            EGUIA_LOWERRIGHT,
                            EGUIA_LOWERRIGHT,
                            EGUIA_LOWERRIGHT},
    };
    for (SArrow& arrow : arrows)
    {
        if (!arrow.button)
        {
            arrow.button = new CGUIButton(Environment, this, -1, arrow.place, NoClip);
            arrow.button->setSubElement(true);
            // The tab key stops at the bar itself, which handles the arrow keys, and not at its
            // buttons.
            arrow.button->setTabStop(false);
        }
        if (bank)
        {
            arrow.button->setSpriteBank(bank);
            arrow.button->setSprite(EGBS_BUTTON_UP, int32_t(skin->getIcon(arrow.icon)), color);
            arrow.button->setSprite(EGBS_BUTTON_DOWN, int32_t(skin->getIcon(arrow.icon)), color);
        }
        arrow.button->setRelativeRect(arrow.place);
        // The alignment ties the first button to the near end and the second to the far end, and
        // stretches them across the thickness when the bar is resized.
        arrow.button->setAlignment(arrow.left, arrow.right, arrow.top, arrow.bottom);
    }
}

void CGUIScrollBar::updateAbsoluteRect()
{
    // The base class goes first because the buttons and the thumb are measured from the rectangle
    // it updates.
    IGUIElement::updateAbsoluteRect();
    refreshControls();
    updateThumb();
}

// Reached only while Dragging is set, for moves and releases. The drag is either on the thumb,
// which follows the pointer, or on the track, where draw() does the paging.
bool CGUIScrollBar::onPointer(const dravo::CoreEvent& event)
{
    const core::vector2d<int32_t> point = pointOf(event);
    const auto inside = [&point](const core::rect<int32_t>& r) {
        return point.X >= r.UpperLeft.X && point.X <= r.LowerRight.X && point.Y >= r.UpperLeft.Y &&
               point.Y <= r.LowerRight.Y;
    };
    // Ends the drag but doesn't return, so the release point still moves a dragged thumb a last
    // time.
    if (event.type == dravo::IET_MOUSE_BTN_UP && isLeftButton(event, dravo::IET_MOUSE_BTN_UP))
        Dragging = false;
    const int32_t q = posFromPoint(point);
    // Tested before the bounds, so a dragged thumb keeps following a pointer that has left the
    // bar.
    if (DraggedBySlider)
        moveTo(q);
    else if (!inside(ClipRect))
    {
        // Paging rests while the pointer is off the bar, and resumes when it comes back over the
        // track.
        TrayClick = false;
        if (event.type == dravo::IET_MOUSE_BTN_UP)
            DesiredPos = q;
    }
    else if (!inside(SliderRect))
    {
        DraggedBySlider = false;
        TrayClick = true;
        DesiredPos = q;
    }
    else
    {
        // A track drag that meets the thumb turns into a thumb drag, so paging stops once the
        // thumb has reached the pointer.
        DraggedBySlider = true;
        TrayClick = false;
        moveTo(q);
    }
    return true;
}

bool CGUIScrollBar::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);

    if (const GUIEvent* gui = asGUIEvent(event))
    {
        // Without this a release that goes to another element would leave the drag running.
        if (gui->EventType == EGET_ELEMENT_FOCUS_LOST && gui->Caller == this)
            Dragging = false;
        else if (gui->EventType == EGET_BUTTON_CLICKED &&
                 (gui->Caller == UpButton.get() || gui->Caller == DownButton.get()))
        {
            // Unlike moveTo(), this tells the parent even if the position was already at its end.
            setPos(gui->Caller == UpButton.get() ? Pos - SmallStep : Pos + SmallStep);
            tellParent();
            return true;
        }
        return IGUIElement::OnEvent(event);
    }

    switch (event.type)
    {
    case dravo::IET_MOUSE_BTN_DOWN: {
        const core::vector2d<int32_t> point = pointOf(event);
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_DOWN) || !isPointInside(point))
            break;
        Dragging = true;
        // Tests against the rectangle of the last draw(), the thumb as the user saw it. When Max
        // is 0 that is the whole bar.
        DraggedBySlider = point.X >= SliderRect.UpperLeft.X && point.X <= SliderRect.LowerRight.X &&
                          point.Y >= SliderRect.UpperLeft.Y && point.Y <= SliderRect.LowerRight.Y;
        TrayClick = !DraggedBySlider;
        DesiredPos = posFromPoint(point);
        return true;
    }
    case dravo::IET_MOUSE_BTN_UP:
    case dravo::IET_MOUSE_MOVED:
        if (Dragging)
            return onPointer(event);
        break;
    case dravo::IET_MOUSE_WHEEL:
        // The wheel needs the focus, so turning it over an unfocused bar goes on to the base
        // class.
        if (Environment->hasFocus(this))
        {
            // A positive delta lowers the position: delta 1 with SmallStep 10 takes 50 to 40.
            setPos(Pos - static_cast<int32_t>(event.As<dravo::MouseEvent>().wheelDelta) * SmallStep);
            tellParent();
            return true;
        }
        break;
    case dravo::IET_KEY_PRESSED: {
        const int32_t old = Pos;
        switch (event.As<dravo::KeyEvent>().keyIndex)
        {
        case EGK_RIGHT:
        case EGK_DOWN: setPos(Pos + SmallStep); break;
        case EGK_UP:
        case EGK_LEFT: setPos(Pos - SmallStep); break;
        case EGK_HOME: setPos(0); break;
        case EGK_END: setPos(Max); break;
        case EGK_PAGE_UP: setPos(Pos - LargeStep); break;
        case EGK_PAGE_DOWN: setPos(Pos + LargeStep); break;
        default: return IGUIElement::OnEvent(event);
        }
        if (Pos != old)
            tellParent();
        // The key is used up even at the end of the range, where no event is sent.
        return true;
    }
    default: break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIScrollBar::draw()
{
    if (!Visible)
        return;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;

    // Paging runs from draw(), so it needs no further pointer events while the button is held
    // still. From Pos 10 with LargeStep 50 and DesiredPos 95 it goes to 60, then straight to 95,
    // since less than a full step remains.
    if (Dragging && TrayClick && !DraggedBySlider)
    {
        const uint64_t now = timer::getRealTime();
        if (now > LastChange + kPagingIntervalMs)
        {
            LastChange = now;
            if (DesiredPos >= Pos + LargeStep)
                moveTo(Pos + LargeStep);
            else if (DesiredPos <= Pos - LargeStep)
                moveTo(Pos - LargeStep);
            else
                moveTo(DesiredPos);
        }
    }

    // Starts as the whole bar, which is painted as the track, and is then narrowed along the bar
    // to the thumb. With DrawPos 80 and thickness 20 the thumb covers 80 + 20 - 10 = 90 to 110.
    SliderRect = AbsoluteRect;
    skin->draw2DRectangle(this, skin->getColor(EGDC_SCROLLBAR), SliderRect, &ClipRect);
    if (Max != 0)
    {
        if (Horizontal)
        {
            SliderRect.UpperLeft.X = AbsoluteRect.UpperLeft.X + DrawPos + thickness() - DrawHeight / 2;
            SliderRect.LowerRight.X = SliderRect.UpperLeft.X + DrawHeight;
        }
        else
        {
            SliderRect.UpperLeft.Y = AbsoluteRect.UpperLeft.Y + DrawPos + thickness() - DrawHeight / 2;
            SliderRect.LowerRight.Y = SliderRect.UpperLeft.Y + DrawHeight;
        }
        skin->drawButtonPane(this, SliderRect, &ClipRect);
    }
    IGUIElement::draw();
}

void CGUIScrollBar::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addBool("Horizontal", Horizontal);
    out->addInt("Value", Pos);
    out->addInt("Max", Max);
    out->addInt("SmallStep", SmallStep);
    out->addInt("LargeStep", LargeStep);
}

void CGUIScrollBar::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    IGUIElement::readAttributes(in, options);
    // The order matters: the direction decides how the thumb is measured, and Max must be known
    // before the value or the value would be clamped to the old maximum.
    Horizontal = in->getBool("Horizontal");
    setMax(in->getInt("Max"));
    setPos(in->getInt("Value"));
    setSmallStep(in->getInt("SmallStep"));
    setLargeStep(in->getInt("LargeStep"));
    // The direction may have changed, which moves the buttons and swaps their icons.
    refreshControls();
}

}  // namespace ombrel::gui
