/*
 * Lays out and runs a horizontal menu bar on top of the context menu class. recalculateSize()
 * places the titles side by side and hangs their submenus below the bar; draw() and getHRect()
 * then work from those stored places, so it must run again when the font changes. Mouse events
 * move the highlight and open or close submenus, with the keyboard focus deciding whether the bar
 * reacts to movement.
 */
#include "ombrel/gui/CGUIMenu.h"

#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"

namespace ombrel::gui
{
namespace
{

constexpr int32_t kTitleExtraWidth = 20;  ///< pixels beside a title's text
constexpr int32_t kBarExtraHeight = 5;    ///< pixels under the height of "A"

}  // namespace

CGUIMenu::CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
    : CGUIContextMenu(EGUIET_MENU, environment, parent, id, rectangle, false, true)
{
    NoClip = false;
    recalculateSize();
}

void CGUIMenu::recalculateSize()
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const boost::intrusive_ptr<IGUIFont> font = skin ? skin->getFont(EGDF_MENU) : nullptr;
    // Without a font no title can be measured, so the bar only takes its size from the parent and
    // the skin.
    if (!font)
    {
        if (Parent && skin)
            setRelativeRect({0, 0, Parent->getAbsolutePosition().getWidth(), skin->getSize(EGDS_MENU_HEIGHT)});
        return;
    }

    const int32_t height = font->getDimension(L"A").Height + kBarExtraHeight;
    int32_t x = 0;
    for (SItem& item : Items)
    {
        if (item.IsSeparator)
            item.Dim = {0, height};
        else
        {
            item.Dim = font->getDimension(item.Text.c_str());
            item.Dim.Width += kTitleExtraWidth;
        }
        // PosY holds a horizontal offset here. Texts 30 and 50 pixels wide become titles of 50 and
        // 70, placed at 0 and 50, and x ends at 120.
        item.PosY = x;
        x += item.Dim.Width;
    }
    // The bar spans its parent; the sum of the titles counts only when there is none.
    const int32_t width = Parent ? Parent->getAbsolutePosition().getWidth() : x;
    setRelativeRect({0, 0, width, height});

    for (const SItem& item : Items)
        if (item.SubMenu)
        {
            // Each submenu keeps its size and is moved so that its left edge meets its title and
            // its top meets the lower edge of the bar.
            const core::rect<int32_t>& place = item.SubMenu->getAbsolutePosition();
            item.SubMenu->setRelativeRect(
                {item.PosY, height, item.PosY + place.getWidth(), height + place.getHeight()});
        }
}

void CGUIMenu::updateAbsoluteRect()
{
    // The right edge is set before the base class works out the absolute rectangle, so the bar
    // follows a parent that changes width.
    if (Parent)
        DesiredRect.LowerRight.X = Parent->getAbsolutePosition().getWidth();
    IGUIElement::updateAbsoluteRect();
}

core::rect<int32_t> CGUIMenu::getHRect(const SItem& item, const core::rect<int32_t>& absolute) const
{
    // Only the horizontal extent comes from the item; the height is that of the whole bar.
    return {absolute.UpperLeft.X + item.PosY, absolute.UpperLeft.Y, absolute.UpperLeft.X + item.PosY + item.Dim.Width,
            absolute.LowerRight.Y};
}

core::rect<int32_t> CGUIMenu::getRect(const SItem& item, const core::rect<int32_t>& absolute) const
{
    return getHRect(item, absolute);
}

void CGUIMenu::draw()
{
    if (!Visible)
        return;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;
    const boost::intrusive_ptr<IGUIFont> font = skin->getFont(EGDF_MENU);
    // The title widths were measured with the previous font, so the layout is redone before
    // anything is drawn.
    if (font != LastFont)
    {
        LastFont = font;
        recalculateSize();
    }
    skin->drawToolBarPane(this, AbsoluteRect, &ClipRect);

    for (size_t i = 0; i < Items.size(); ++i)
    {
        const SItem& item = Items[i];
        if (item.IsSeparator)
            continue;
        const core::rect<int32_t> area = getRect(item, AbsoluteRect);
        // A disabled title is never shown as highlighted, even when HighLighted points at it.
        const bool highlighted = int32_t(i) == HighLighted && item.Enabled;
        if (highlighted)
            skin->drawSunkenPane(this, skin->getColor(EGDC_3D_DARK_SHADOW), true, true, area, &ClipRect);
        const int32_t kind = !item.Enabled ? EGDC_GRAY_TEXT : highlighted ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT;
        if (font)
            font->draw(item.Text.c_str(), area, skin->getColor(kind), true, true, &ClipRect);
    }
    IGUIElement::draw();
}

bool CGUIMenu::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);

    if (const GUIEvent* gui = asGUIEvent(event))
    {
        // Focus passing to an element below this menu, such as a submenu, doesn't count as leaving
        // it; otherwise the submenus would close as soon as they were used.
        if (gui->EventType == EGET_ELEMENT_FOCUSED && gui->Caller == this && Parent)
            Parent->bringToFront(this);
        else if (gui->EventType == EGET_ELEMENT_FOCUS_LOST && gui->Caller == this && !isAncestorOf(gui->Element))
        {
            closeAllSubMenus();
            HighLighted = -1;
        }
        return IGUIElement::OnEvent(event);
    }

    switch (event.type)
    {
    case dravo::IET_MOUSE_MOVED:
        if (Environment->hasFocus(this))
            highlight(pointOf(event), hasOpenSubMenu());
        return true;
    case dravo::IET_MOUSE_BTN_UP: {
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_UP))
            break;
        const core::vector2d<int32_t> point = pointOf(event);
        if (!Environment->hasFocus(this))
        {
            Environment->setFocus(this);
            if (Parent)
                Parent->bringToFront(this);
        }
        // Read before highlight(), which can change what is open. A click on the bar while a
        // submenu was open therefore ends with closeAllSubMenus().
        const bool openBefore = hasOpenSubMenu();
        if (ClipRect.contains(point))
        {
            highlight(point, true);
            if (openBefore)
                closeAllSubMenus();
        }
        else
        {
            // The point is outside the bar's visible part, so the click is offered to sendClick().
            // The focus is kept only if the answer is 2.
            const uint32_t answer = sendClick(point);
            if (answer != 2 && Environment->hasFocus(this))
                Environment->removeFocus(this);
            highlight(point, true);
        }
        return true;
    }
    default: break;
    }
    return IGUIElement::OnEvent(event);
}

}  // namespace ombrel::gui
