/*
 * Implements a pop-up menu whose items can carry submenus of the same class, so layout,
 * highlighting and clicks run recursively through the open branch. Mouse moves set HighLighted,
 * and a later left release sends the highlighted item as an event to the parent, or to EventParent
 * without one. Only the menu that holds the focus tracks the mouse; its submenus refuse the focus
 * and are reached through it. Losing the focus to something outside its own branch removes a menu
 * that accepts focus. Item sizes come from the skin's menu font, so changes to the items or the
 * font call for recalculateSize().
 */
#include "ombrel/gui/CGUIContextMenu.h"

#include "ombrel/Timer.h"
#include "ombrel/gui/GUIItemNames.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpriteBank.h"
#include "ombrel/io/IAttributes.h"

#include <algorithm>

namespace ombrel::gui
{
namespace
{

constexpr int32_t kMinWidth = 100;        ///< pixels
constexpr int32_t kSeparatorHeight = 10;  ///< pixels
constexpr int32_t kMinHeight = 10;        ///< pixels, also of a menu without items
constexpr int32_t kItemExtraWidth = 40;   ///< pixels beside an item's text, for the check and submenu icons
constexpr int32_t kSubMenuOverlap = 5;    ///< pixels by which a submenu covers its menu's right edge
constexpr uint32_t kNoItem = uint32_t(-1);

}  // namespace

CGUIContextMenu::CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                                 const core::rect<int32_t>& rectangle, bool getFocus, bool allowFocus)
    : CGUIContextMenu(EGUIET_CONTEXT_MENU, environment, parent, id, rectangle, getFocus, allowFocus)
{
}

CGUIContextMenu::CGUIContextMenu(E_GUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                                 const core::rect<int32_t>& rectangle, bool getFocus, bool allowFocus)
    : IGUIContextMenu(type, environment, parent, id, rectangle), Pos(rectangle.UpperLeft), AllowFocus(allowFocus)
{
    // A virtual call in a constructor reaches this class's version, not an override, so derived
    // kinds have to lay themselves out in their own constructor.
    if (type == EGUIET_CONTEXT_MENU)
        recalculateSize();
    if (getFocus)
        Environment->setFocus(this);
    // A submenu lies almost wholly outside the rectangle of the menu that is its parent, so
    // clipping to the parent would cut it away.
    NoClip = true;
}

CGUIContextMenu::~CGUIContextMenu()
{
    LastFont = nullptr;
    Items.clear();
}

// Items

uint32_t CGUIContextMenu::addItem(const wchar_t* text, int32_t commandId, bool enabled, bool hasSubMenu, bool checked)
{
    SItem item;
    item.Enabled = enabled;
    item.Checked = checked;
    item.Text = text ? text : L"";
    // A null text makes a separator, while an empty string makes an ordinary item without text.
    item.IsSeparator = text == nullptr;
    item.CommandId = commandId;
    if (hasSubMenu)
    {
        // The submenu refuses the focus, so it stays with the menu that tracks the mouse. The 100
        // by 100 rectangle is provisional: with a font at hand the submenu's constructor shrinks
        // it to 100 by 10, the size of a menu without items.
        item.SubMenu = new CGUIContextMenu(Environment, this, commandId, {0, 0, 100, 100}, false, false);
        item.SubMenu->setVisible(false);
    }
    Items.push_back(std::move(item));
    // Also moves the new submenu beside its item, which has no PosY until now.
    recalculateSize();
    return uint32_t(Items.size() - 1);
}

void CGUIContextMenu::addSeparator()
{
    addItem(nullptr, -1, true, false, false);
}

const wchar_t* CGUIContextMenu::getItemText(uint32_t index) const
{
    return index < Items.size() ? Items[index].Text.c_str() : nullptr;
}

void CGUIContextMenu::setItemText(uint32_t index, const wchar_t* text)
{
    if (index >= Items.size())
        return;
    Items[index].Text = text ? text : L"";
    recalculateSize();
}

bool CGUIContextMenu::isItemEnabled(uint32_t index) const
{
    return index < Items.size() && Items[index].Enabled;
}

void CGUIContextMenu::setItemEnabled(uint32_t index, bool enabled)
{
    if (index < Items.size())
        Items[index].Enabled = enabled;
}

void CGUIContextMenu::setItemChecked(uint32_t index, bool checked)
{
    if (index < Items.size())
        Items[index].Checked = checked;
}

bool CGUIContextMenu::isItemChecked(uint32_t index) const
{
    return index < Items.size() && Items[index].Checked;
}

void CGUIContextMenu::removeItem(uint32_t index)
{
    if (index >= Items.size())
        return;
    Items.erase(Items.begin() + index);
    recalculateSize();
}

void CGUIContextMenu::removeAllItems()
{
    Items.clear();
    recalculateSize();
}

int32_t CGUIContextMenu::getItemCommandId(uint32_t index) const
{
    // -1 is also the default command id, so the answer does not tell a bad index from an item
    // without an id.
    return index < Items.size() ? Items[index].CommandId : -1;
}

void CGUIContextMenu::setItemCommandId(uint32_t index, int32_t id)
{
    if (index < Items.size())
        Items[index].CommandId = id;
}

boost::intrusive_ptr<IGUIContextMenu> CGUIContextMenu::getSubMenu(uint32_t index) const
{
    return index < Items.size() ? Items[index].SubMenu : nullptr;
}

void CGUIContextMenu::setSubMenu(uint32_t index, const boost::intrusive_ptr<CGUIContextMenu>& menu)
{
    if (index >= Items.size())
        return;
    Items[index].SubMenu = menu;
    if (menu)
    {
        menu->setVisible(false);
        // Must come before the focus is moved: OnEvent() removes a menu that loses the focus while
        // AllowFocus is still set.
        menu->AllowFocus = false;
        // The mouse is tracked only by the menu with the focus, so this menu takes it over from
        // its new submenu.
        if (Environment->getFocus() == menu)
            Environment->setFocus(this);
    }
    recalculateSize();
}

void CGUIContextMenu::setEventParent(IGUIElement* parent)
{
    // Kept as a plain pointer, which does not keep the element alive. sendClick() uses it only
    // when Parent is null.
    EventParent = parent;
    for (const SItem& item : Items)
        if (item.SubMenu)
            item.SubMenu->setEventParent(parent);
}

bool CGUIContextMenu::hasOpenSubMenu() const
{
    return std::any_of(Items.begin(), Items.end(),
                       [](const SItem& item) { return item.SubMenu && item.SubMenu->isVisible(); });
}

// Hiding a submenu runs its setVisible(), which closes its own submenus in turn, so the whole
// branch folds up.
void CGUIContextMenu::closeAllSubMenus()
{
    for (const SItem& item : Items)
        if (item.SubMenu)
            item.SubMenu->setVisible(false);
}

void CGUIContextMenu::setVisible(bool visible)
{
    // The highlight is dropped on showing as well as on hiding, so a menu opens with no item lit.
    HighLighted = -1;
    ChangeTime = timer::getVirtualTime();
    closeAllSubMenus();
    IGUIElement::setVisible(visible);
}

// Layout

void CGUIContextMenu::recalculateSize()
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const boost::intrusive_ptr<IGUIFont> font = skin ? skin->getFont(EGDF_MENU) : nullptr;
    // Without a font the old layout stays. draw() calls again once it meets a font other than
    // LastFont.
    if (!font)
        return;

    int32_t width = kMinWidth;
    int32_t height = 8;
    if (!Items.empty())
    {
        // Items are stacked from 3 pixels below the top, with 5 pixels left under the last. For a
        // text of 80 by 16 followed by a separator, the item gets 120 by 16 at 3 and the separator
        // starts at 19; y ends at 29, so the menu becomes 120 wide and 34 high.
        int32_t y = 3;
        for (SItem& item : Items)
        {
            if (item.IsSeparator)
                item.Dim = {kMinWidth, kSeparatorHeight};
            else
            {
                item.Dim = font->getDimension(item.Text.c_str());
                item.Dim.Width += kItemExtraWidth;
                width = std::max(width, item.Dim.Width);
            }
            item.PosY = y;
            y += item.Dim.Height;
        }
        height = y + 5;
    }
    height = std::max(height, kMinHeight);
    setRelativeRect({RelativeRect.UpperLeft.X, RelativeRect.UpperLeft.Y, RelativeRect.UpperLeft.X + width,
                     RelativeRect.UpperLeft.Y + height});

    for (const SItem& item : Items)
        if (item.SubMenu)
        {
            const core::rect<int32_t>& place = item.SubMenu->getAbsolutePosition();
            // The rectangle is relative to this menu. In a menu 120 wide, a submenu of 100 by 10
            // at an item with PosY 19 gets (115, 19) to (215, 29). The submenu keeps its own size,
            // which its own items decide.
            const int32_t x = width - kSubMenuOverlap;
            item.SubMenu->setRelativeRect({x, item.PosY, x + place.getWidth(), item.PosY + place.getHeight()});
        }
}

core::rect<int32_t> CGUIContextMenu::getHRect(const SItem& item, const core::rect<int32_t>& absolute) const
{
    return {absolute.UpperLeft.X, absolute.UpperLeft.Y + item.PosY, absolute.LowerRight.X,
            absolute.UpperLeft.Y + item.PosY + item.Dim.Height};
}

core::rect<int32_t> CGUIContextMenu::getRect(const SItem& item, const core::rect<int32_t>& absolute) const
{
    core::rect<int32_t> area = getHRect(item, absolute);
    // These 20 pixels hold the check icon. They are half of kItemExtraWidth; the other half stays
    // free at the right for the submenu arrow.
    area.UpperLeft.X += 20;
    return area;
}

// Input

bool CGUIContextMenu::highlight(const core::vector2d<int32_t>& point, bool canOpenSubMenu)
{
    // The open submenu is asked before this menu's own lines, because it covers the menu's right
    // edge by kSubMenuOverlap and a point in that strip belongs to the submenu.
    int32_t openItem = -1;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].SubMenu && Items[i].SubMenu->isVisible())
        {
            openItem = int32_t(i);
            break;
        }
    if (openItem >= 0 && Items[size_t(openItem)].SubMenu->highlight(point, canOpenSubMenu))
    {
        // The item that leads to the hit submenu stays lit too, so the path to the pointer remains
        // visible.
        HighLighted = openItem;
        ChangeTime = timer::getVirtualTime();
        return true;
    }

    for (size_t i = 0; i < Items.size(); ++i)
        if (getHRect(Items[i], AbsoluteRect).contains(point))
        {
            HighLighted = int32_t(i);
            ChangeTime = timer::getVirtualTime();
            for (size_t j = 0; j < Items.size(); ++j)
                if (Items[j].SubMenu)
                {
                    // With canOpenSubMenu the hit item's submenu opens and the others close.
                    // Without it the others still close, but the hit item's submenu stays as it
                    // was.
                    if (canOpenSubMenu)
                        Items[j].SubMenu->setVisible(j == i);
                    else if (j != i)
                        Items[j].SubMenu->setVisible(false);
                }
            return true;
        }

    // On a miss the highlight returns to the item whose submenu is open, or to -1 when none is.
    HighLighted = openItem;
    return false;
}

uint32_t CGUIContextMenu::sendClick(const core::vector2d<int32_t>& point)
{
    for (const SItem& item : Items)
        if (item.SubMenu && item.SubMenu->isVisible())
        {
            // A nonzero answer is final. 0 means that the click missed the submenu's branch, so
            // this menu then tests itself.
            if (const uint32_t answer = item.SubMenu->sendClick(point))
                return answer;
            break;
        }

    // The point only decides whether the menu was hit; the item is the one that highlight() lit
    // before. A HighLighted of -1 becomes the largest uint32_t and fails the range test.
    if (!isPointInside(point) || uint32_t(HighLighted) >= Items.size() || uint32_t(HighLighted) == kNoItem)
        return 0;
    const SItem& item = Items[size_t(HighLighted)];
    // 2 makes OnEvent() keep the focus, so a click on a disabled item, a separator or a submenu's
    // item leaves the menu open.
    if (!item.Enabled || item.IsSeparator || item.SubMenu)
        return 2;

    // The event names only the menu, so the receiver learns the item from getSelectedItem(). The
    // receiver may change Items, so the reference to the item must not be used after the call.
    const GUIEvent chosen(this, EGET_MENU_ITEM_SELECTED);
    if (Parent)
        Parent->OnEvent(chosen);
    else if (EventParent)
        EventParent->OnEvent(chosen);
    return 1;
}

bool CGUIContextMenu::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);

    if (const GUIEvent* gui = asGUIEvent(event))
    {
        // Absorbing the event is how a menu without AllowFocus declines the focus.
        if (gui->EventType == EGET_ELEMENT_FOCUSED && gui->Caller == this && !AllowFocus)
            return true;
        // The focus may move to a descendant without closing the menu; gui->Element is the element
        // that is compared.
        if (gui->EventType == EGET_ELEMENT_FOCUS_LOST && gui->Caller == this && AllowFocus &&
            !isAncestorOf(gui->Element))
        {
            // Noted while Parent is still set, so that the menu and its submenus have a receiver
            // once they are out of the tree.
            setEventParent(Parent);
            // The tree's reference may be the last one.
            const boost::intrusive_ptr<IGUIElement> self(this);
            remove();
            return false;
        }
        return IGUIElement::OnEvent(event);
    }

    switch (event.type)
    {
    case dravo::IET_MOUSE_BTN_DOWN:
        // The press is only absorbed; the choice is made on release.
        if (isLeftButton(event, dravo::IET_MOUSE_BTN_DOWN))
            return true;
        break;
    case dravo::IET_MOUSE_MOVED:
        if (Environment->hasFocus(this))
            highlight(pointOf(event), true);
        return true;
    case dravo::IET_MOUSE_BTN_UP:
        if (isLeftButton(event, dravo::IET_MOUSE_BTN_UP))
        {
            const uint32_t answer = sendClick(pointOf(event));
            // Answers 0 and 1 both end the menu: giving up the focus leads to the focus-lost
            // branch above, which removes it. The focus is tested after the click because the
            // receiver may already have moved it.
            if (answer != 2 && Environment->hasFocus(this))
            {
                const boost::intrusive_ptr<IGUIElement> self(this);
                Environment->removeFocus(this);
            }
            return true;
        }
        break;
    default: break;
    }
    return IGUIElement::OnEvent(event);
}

// Drawing

void CGUIContextMenu::draw()
{
    if (!Visible)
        return;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;
    const boost::intrusive_ptr<IGUIFont> font = skin->getFont(EGDF_MENU);
    // The items were measured with the former font. LastFont starts null, so the first draw with a
    // font lays the menu out as well.
    if (font != LastFont)
    {
        LastFont = font;
        recalculateSize();
    }
    const boost::intrusive_ptr<IGUISpriteBank> bank = skin->getSpriteBank();
    skin->drawMenuPane(this, AbsoluteRect, nullptr);

    const uint32_t now = timer::getVirtualTime();
    for (size_t i = 0; i < Items.size(); ++i)
    {
        const SItem& item = Items[i];
        if (item.IsSeparator)
        {
            core::rect<int32_t> line(AbsoluteRect.UpperLeft.X + 5, AbsoluteRect.UpperLeft.Y + item.PosY + 3,
                                     AbsoluteRect.LowerRight.X - 5, AbsoluteRect.UpperLeft.Y + item.PosY + 4);
            skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW), line, nullptr);
            line += core::vector2d<int32_t>(1, 0);
            skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), line, nullptr);
            continue;
        }
        const core::rect<int32_t> area = getRect(item, AbsoluteRect);
        const bool highlighted = int32_t(i) == HighLighted;
        if (highlighted && item.Enabled)
            skin->draw2DRectangle(
                this, skin->getColor(EGDC_HIGH_LIGHT),
                {AbsoluteRect.UpperLeft.X + 5, area.UpperLeft.Y, AbsoluteRect.LowerRight.X - 5, area.LowerRight.Y},
                nullptr);
        // Disabled wins over highlighted: such an item can be lit by the mouse, yet it gets
        // neither the bar nor the highlight colour.
        const int32_t kind = !item.Enabled ? EGDC_GRAY_TEXT : highlighted ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT;
        const video::SColor color = skin->getColor(kind);
        if (font)
            font->draw(item.Text.c_str(), area, color, false, true, nullptr);
        if (!bank)
            continue;
        // A lit item's icons animate from ChangeTime on; for the others both times are 0, so no
        // time passes and the icon stands still.
        const uint32_t start = highlighted ? ChangeTime : 0;
        const uint32_t current = highlighted ? now : 0;
        const int32_t middle = (area.UpperLeft.Y + area.LowerRight.Y) / 2;
        // Icons are centred about 7 pixels inside the margins. With area reaching from 70 to 170,
        // the arrow is centred at x (340 - 15) / 2 = 162 and the check at (140 - 15) / 2 = 62.
        if (item.SubMenu)
            bank->draw2DSprite(skin->getIcon(EGDI_CURSOR_RIGHT), {(2 * area.LowerRight.X - 15) / 2, middle}, nullptr,
                               &color, start, current, highlighted, true);
        if (item.Checked)
            bank->draw2DSprite(skin->getIcon(EGDI_CHECK_BOX_CHECKED), {(2 * area.UpperLeft.X - 15) / 2, middle},
                               nullptr, &color, start, current, highlighted, true);
    }
    IGUIElement::draw();
}

// Attributes

void CGUIContextMenu::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addVector2di("Position", Pos);
    if (const auto* menu = dynamic_cast<const CGUIContextMenu*>(Parent))
    {
        uint32_t index = 0;
        // If no item refers to this menu, the index written equals the item count, which is past
        // the last item.
        while (index < menu->Items.size() && menu->Items[index].SubMenu.get() != this)
            ++index;
        out->addInt("ParentItem", int32_t(index));
    }
    out->addInt("ItemCount", int32_t(Items.size()));
    for (uint32_t i = 0; i < Items.size(); ++i)
    {
        const SItem& item = Items[i];
        out->addBool(itemName("IsSeparator", i), item.IsSeparator);
        if (item.IsSeparator)
            continue;
        out->addStringW(itemName("Text", i), item.Text.c_str());
        out->addInt(itemName("CommandID", i), item.CommandId);
        out->addBool(itemName("Enabled", i), item.Enabled);
        out->addBool(itemName("Checked", i), item.Checked);
    }
}

void CGUIContextMenu::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    IGUIElement::readAttributes(in, options);
    Pos = in->getVector2di("Position");
    if (auto* menu = dynamic_cast<CGUIContextMenu*>(Parent))
    {
        // setSubMenu() ignores an index past the end, so the parent's items must have been read
        // before its submenus.
        const int32_t index = in->getInt("ParentItem");
        if (index >= 0)
            menu->setSubMenu(uint32_t(index), this);
    }
    removeAllItems();
    // Each item's attributes lie in the file, so a count that the file cannot hold is not believed.
    const int32_t count = std::clamp(in->getInt("ItemCount"), 0, in->getAttributeCount());
    for (uint32_t i = 0; i < uint32_t(count); ++i)
    {
        // Tested for each item: if its name in the itemName() form is absent, the item is read
        // under its oldItemName() form.
        const bool decimal = in->existsAttribute(itemName("IsSeparator", i));
        const auto name = [i, decimal](const char* base) { return decimal ? itemName(base, i) : oldItemName(base, i); };
        // Items are added without a submenu; a submenu attaches itself through ParentItem when its
        // own attributes are read. The text passed is not null even when empty, so addItem() does
        // not turn it into a separator.
        if (in->getBool(name("IsSeparator")))
            addSeparator();
        else
            addItem(in->getStringW(name("Text")).c_str(), in->getInt(name("CommandID")), in->getBool(name("Enabled")),
                    false, in->getBool(name("Checked")));
    }
    recalculateSize();
}

}  // namespace ombrel::gui
