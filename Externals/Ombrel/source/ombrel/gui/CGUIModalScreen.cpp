/*
 * Makes its children modal: it fills the parent, swallows input that would otherwise travel on,
 * and holds the focus among itself and its descendants. Focus events decide whether a change is
 * let through or refused, and a refusal stamps MouseDownTime. draw() reads that stamp to blink an
 * outline round the visible children. A new child takes the focus, and removing the last child
 * removes the screen too.
 */
#include "ombrel/gui/CGUIModalScreen.h"

#include "ombrel/Timer.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"

namespace ombrel::gui
{
namespace
{

// The outline shows in the odd periods of 70 ms within 300 ms of the stamp: at time 1050, 1050 /
// 70 = 15 draws it, while at 1120 the 16 doesn't.
constexpr uint32_t kBlinkDurationMs = 300;
constexpr uint32_t kBlinkPeriodMs = 70;

}  // namespace

CGUIModalScreen::CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, int32_t id)
    : IGUIElement(EGUIET_MODAL_SCREEN, environment, parent, id,
                  parent ? parent->getAbsolutePosition() : core::rect<int32_t>())
{
    setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    TabGroup = true;
}

bool CGUIModalScreen::isMineOrSelf(const IGUIElement* element) const
{
    // Null gives false, so moving the focus to nothing counts as leaving the screen.
    return element == this || (element && isAncestorOf(element));
}

bool CGUIModalScreen::OnEvent(const dravo::CoreEvent& event)
{
    if (const GUIEvent* gui = asGUIEvent(event))
    {
        switch (gui->EventType)
        {
        case EGET_ELEMENT_FOCUS_LOST:
            // A screen that has left the tree holds nothing back, or the focus could never leave it.
            if (!Parent || isMineOrSelf(gui->Element))
                return IGUIElement::OnEvent(event);
            MouseDownTime = timer::getVirtualTime();
            // Returning true without asking the base class is what refuses the focus change.
            return true;
        case EGET_ELEMENT_CLOSED: return IGUIElement::OnEvent(event);
        case EGET_ELEMENT_FOCUSED:
            // Focus that landed on an outside element by another way is pulled back to the screen.
            if (!isMineOrSelf(gui->Caller))
                Environment->setFocus(this);
            return false;
        default: IGUIElement::OnEvent(event); return true;
        }
    }
    if (isLeftButton(event, dravo::IET_MOUSE_BTN_DOWN))
        MouseDownTime = timer::getVirtualTime();
    // The base class's result is dropped and true returned, so the event counts as handled even if
    // nobody used it.
    IGUIElement::OnEvent(event);
    return true;
}

void CGUIModalScreen::updateAbsoluteRect()
{
    if (Parent)
    {
        const core::rect<int32_t>& area = Parent->getAbsolutePosition();
        // The screen takes the parent's whole size here, so the edge alignment must not add the change again.
        DesiredRect = {0, 0, area.getWidth(), area.getHeight()};
        LastParentRect = area;
    }
    IGUIElement::updateAbsoluteRect();
}

void CGUIModalScreen::addChild(IGUIElement* child)
{
    IGUIElement::addChild(child);
    if (child && Environment)
        Environment->setFocus(child);
}

void CGUIModalScreen::removeChild(IGUIElement* child)
{
    IGUIElement::removeChild(child);
    if (Children.empty())
        remove();
}

void CGUIModalScreen::draw()
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;
    const uint32_t now = timer::getVirtualTime();
    if (now - MouseDownTime < kBlinkDurationMs && (now / kBlinkPeriodMs) % 2 == 1)
        for (const ElementPtr& child : Children)
            if (child->isVisible())
            {
                // One pixel larger on each side and filled before the children draw over it, so a
                // rim is left showing around them.
                core::rect<int32_t> outline = child->getAbsolutePosition();
                outline.UpperLeft -= core::vector2d<int32_t>(1, 1);
                outline.LowerRight += core::vector2d<int32_t>(1, 1);
                skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), outline, &ClipRect);
            }
    IGUIElement::draw();
}

}  // namespace ombrel::gui
