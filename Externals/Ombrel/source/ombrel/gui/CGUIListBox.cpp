/*
 * Implements a scrolling list of text rows with optional icons and colours, where at most one row
 * is selected by mouse, arrow and page keys or typed letters. Input arrives in OnEvent(), which
 * hands it to selectAt(), selectByKey() or searchFor(); these change Selected, scroll it into view
 * and report to the parent. Row height comes from the skin's font, and changes to the items or the
 * box size must be followed by recalculateItemHeight() to keep the scroll range right. Times are
 * in virtual milliseconds.
 */
#include "ombrel/gui/CGUIListBox.h"

#include "ombrel/Timer.h"
#include "ombrel/core/Text.h"
#include "ombrel/gui/CGUIScrollBar.h"
#include "ombrel/gui/GUIItemNames.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IAttributes.h"

#include <algorithm>
#include <string>

namespace ombrel::gui
{
namespace
{

constexpr uint32_t kSelectAgainMs = 500;  ///< the same item chosen again within this is a double selection
constexpr uint32_t kSearchPauseMs = 500;  ///< typing after this long starts a new search
constexpr int32_t kWheelStep = 10;        ///< pixels per wheel notch

// Ties a colour kind to the attribute names it is saved under and to the skin colour used when an
// item has no override.
struct SColorNames
{
    const char* use;
    const char* color;
    int32_t skinColor;
};
// Indexed by E_GUI_LISTBOX_COLOR, so the rows must stay in the order of that enumeration. Changing
// a name would stop existing saved attributes from being found.
constexpr SColorNames kColorNames[EGUI_LBC_COUNT] = {{"UseColText", "ColText", EGDC_BUTTON_TEXT},
                                                     {"UseColTextHl", "ColTextHl", EGDC_HIGH_LIGHT_TEXT},
                                                     {"UseColIcon", "ColIcon", EGDC_ICON},
                                                     {"UseColIconHl", "ColIconHl", EGDC_ICON_HIGH_LIGHT}};

}  // namespace

CGUIListBox::CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                         const core::rect<int32_t>& rectangle, bool clip, bool drawBack, bool moveOverSelect)
    : IGUIListBox(environment, parent, id, rectangle), DrawBack(drawBack), MoveOverSelect(moveOverSelect)
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    // 14 pixels is the bar width when there is no skin to ask.
    const int32_t size = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 14;
    const int32_t w = rectangle.getWidth();
    const int32_t h = rectangle.getHeight();
    ScrollBar = new CGUIScrollBar(false, Environment, this, 0, {w - size, 0, w, h}, !clip);
    ScrollBar->setSubElement(true);
    ScrollBar->setTabStop(false);
    // Three edges follow the right or lower side of the box and the top stays put, so the bar
    // keeps its width and grows in height with the box.
    ScrollBar->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    // Hidden until recalculateItemHeight() finds more rows than fit.
    ScrollBar->setVisible(false);
    ScrollBar->setPos(0);

    NoClip = !clip;
    TabStop = true;
    setTabOrder(-1);
    // Must follow the creation of the scroll bar, since this also sets the bar's range and
    // visibility.
    updateAbsoluteRect();
}

const wchar_t* CGUIListBox::getListItem(uint32_t index) const
{
    // The pointer leads into the item's own string, so it must not be kept across changes to the
    // list.
    return index < Items.size() ? Items[index].Text.c_str() : nullptr;
}

uint32_t CGUIListBox::addItem(const wchar_t* text, int32_t icon)
{
    SListItem item;
    // A null text is stored as an empty string, since a std::wstring can't be built from null.
    item.Text = text ? text : L"";
    item.Icon = icon;
    Items.push_back(item);
    recalculateItemHeight();
    recalculateIconWidth(icon);
    return static_cast<uint32_t>(Items.size() - 1);
}

void CGUIListBox::removeItem(uint32_t index)
{
    if (index >= Items.size())
        return;
    if (int32_t(index) == Selected)
        Selected = -1;
    else if (int32_t(index) < Selected)
    {
        // Later items move down by one, so the index follows its item: with 5 selected, removing
        // item 2 leaves 4 selected.
        --Selected;
        SelectTime = timer::getVirtualTime();
    }
    Items.erase(Items.begin() + index);
    recalculateItemHeight();
}

int32_t CGUIListBox::getIcon(uint32_t index) const
{
    return index < Items.size() ? Items[index].Icon : -1;
}

void CGUIListBox::clear()
{
    Items.clear();
    // The icon width otherwise only grows, so this is where it gets back to 0.
    ItemsIconWidth = 0;
    Selected = -1;
    if (ScrollBar)
        ScrollBar->setPos(0);
    recalculateItemHeight();
}

// Measures the row height again only when the skin's font has changed, but updates the total
// height and the scroll bar on each call. Without a font the height is 0, which code that divides
// by it must check.
void CGUIListBox::recalculateItemHeight()
{
    const GUIPtr<IGUISkin> skin = Environment ? Environment->getSkin() : nullptr;
    const boost::intrusive_ptr<IGUIFont> font = skin ? skin->getFont() : nullptr;
    if (font != Font)
    {
        Font = font;
        ItemHeight = font ? font->getDimension(L"A").Height + 4 : 0;
    }
    TotalItemHeight = ItemHeight * static_cast<int32_t>(Items.size());
    if (ScrollBar)
    {
        // Ten rows of 20 pixels in a box 150 high give a range of 50 and a visible bar.
        ScrollBar->setMax(TotalItemHeight - AbsoluteRect.getHeight());
        ScrollBar->setVisible(TotalItemHeight > AbsoluteRect.getHeight());
    }
}

// Widens the icon column if this sprite needs it, going by the sprite's first frame alone. A
// missing bank, a negative icon or an index out of range leaves the width as it was.
void CGUIListBox::recalculateIconWidth(int32_t icon)
{
    if (icon < 0 || !IconBank || uint32_t(icon) >= IconBank->getSprites().size())
        return;
    const SGUISprite& sprite = IconBank->getSprites()[size_t(icon)];
    if (sprite.Frames.empty() || sprite.Frames[0].rectNumber >= IconBank->getPositions().size())
        return;
    ItemsIconWidth = std::max(ItemsIconWidth, IconBank->getPositions()[sprite.Frames[0].rectNumber].getWidth());
}

void CGUIListBox::setSelected(int32_t index)
{
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends
    // and gives -1.
    Selected = static_cast<uint32_t>(index) < Items.size() ? index : -1;
    SelectTime = timer::getVirtualTime();
    recalculateScrollPos();
}

// Scrolls just far enough to bring the selected row fully into the box, and not at all if it is
// already there. With nothing selected it aims past the last row, at the end of the list.
void CGUIListBox::recalculateScrollPos()
{
    if (!AutoScroll || !ScrollBar)
        return;
    // The row's top measured from the top of the box. With rows of 20, a box of 100 and position
    // 0, row 7 has offset 140 and room is 80, so the position becomes 60 and the row fills the
    // last 20 pixels.
    const int32_t offset = (Selected == -1 ? TotalItemHeight : Selected * ItemHeight) - ScrollBar->getPos();
    const int32_t room = AbsoluteRect.getHeight() - ItemHeight;
    if (offset < 0)
        ScrollBar->setPos(ScrollBar->getPos() + offset);
    else if (offset > room)
        ScrollBar->setPos(ScrollBar->getPos() + offset - room);
}

void CGUIListBox::tellParent(E_GUI_EVENT_TYPE type)
{
    if (Parent)
        Parent->OnEvent(GUIEvent(this, type));
}

// Selects the row under a screen height y and reports it, even if the selection stays the same.
// The same row chosen twice within kSelectAgainMs is reported as selected again, otherwise as
// changed.
void CGUIListBox::selectAt(int32_t y)
{
    const int32_t old = Selected;
    // With the box top at 50, position 30 and rows of 20, y = 101 gives (101 - 1 - 50 + 30) / 20 =
    // row 4. The check prevents division by zero while no font is known.
    if (ItemHeight != 0)
        Selected = (y - 1 - AbsoluteRect.UpperLeft.Y + ScrollBar->getPos()) / ItemHeight;
    // A click below the last row selects the last one.
    Selected = Items.empty() ? -1 : std::clamp(Selected, 0, int32_t(Items.size()) - 1);
    recalculateScrollPos();
    // Unsigned subtraction keeps the interval right even when the millisecond counter wraps.
    // SelectTime may be replaced only after this comparison.
    const uint32_t now = timer::getVirtualTime();
    tellParent(Selected == old && now - SelectTime < kSelectAgainMs ? EGET_LISTBOX_SELECTED_AGAIN
                                                                    : EGET_LISTBOX_CHANGED);
    SelectTime = now;
}

void CGUIListBox::selectByKey(int32_t key)
{
    const int32_t old = Selected;
    // Only whole rows count: a box of 110 with rows of 20 pages by 5.
    const int32_t page = ItemHeight != 0 ? AbsoluteRect.getHeight() / ItemHeight : 0;
    switch (key)
    {
    case EGK_UP: --Selected; break;
    case EGK_DOWN: ++Selected; break;
    case EGK_HOME: Selected = 0; break;
    case EGK_END: Selected = int32_t(Items.size()) - 1; break;
    case EGK_PAGE_UP: Selected -= page; break;
    // OnEvent() passes only the six navigation keys, so what is left here is page down.
    default: Selected += page; break;
    }
    // The steps above may overshoot either end. With nothing selected, up gives -2 and down gives
    // 0, and both end on row 0.
    Selected = Items.empty() ? -1 : std::clamp(Selected, 0, int32_t(Items.size()) - 1);
    recalculateScrollPos();
    if (Selected != old && !Selecting && !MoveOverSelect)
        tellParent(EGET_LISTBOX_CHANGED);
}

// Selects the next item whose text begins with the typed letters, ignoring case, and wraps round
// to the start. Letters typed in quick succession build a longer prefix in KeyBuffer.
void CGUIListBox::searchFor(wchar_t character)
{
    const uint32_t now = timer::getVirtualTime();
    // Typing "b" twice quickly leaves the buffer at "b", so repeated presses step through the
    // items beginning with b. Typing "b" then "e" makes it "be".
    if (now - LastKeyTime >= kSearchPauseMs)
        KeyBuffer.assign(1, character);
    else if (KeyBuffer != std::wstring(1, character))
        KeyBuffer += character;
    LastKeyTime = now;

    const auto matches = [this](const SListItem& item) {
        return item.Text.size() >= KeyBuffer.size() &&
               core::compareNoCase(std::wstring_view(item.Text).substr(0, KeyBuffer.size()), KeyBuffer) == 0;
    };
    // While a longer prefix is being typed, a selected item that still fits stays selected. A
    // single letter skips this check so that it can move on.
    if (Selected >= 0 && KeyBuffer.size() >= 2 && matches(Items[size_t(Selected)]))
        return;

    const int32_t count = int32_t(Items.size());
    for (int32_t i = Selected + 1; i < count; ++i)
        if (matches(Items[size_t(i)]))
        {
            if (i != Selected && !Selecting && !MoveOverSelect)
                tellParent(EGET_LISTBOX_CHANGED);
            setSelected(i);
            return;
        }
    // The second half of the round ends at the selected item itself. With nothing selected, the
    // first loop has already covered the whole list.
    for (int32_t i = 0; Selected >= 0 && i <= Selected; ++i)
        if (matches(Items[size_t(i)]))
        {
            const bool changed = i != Selected;
            setSelected(i);
            if (changed && !Selecting && !MoveOverSelect)
                tellParent(EGET_LISTBOX_CHANGED);
            return;
        }
}

bool CGUIListBox::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);

    if (const GUIEvent* gui = asGUIEvent(event))
    {
        // Losing the focus may mean the button release never gets here, so the pressed state is
        // dropped now.
        if (gui->EventType == EGET_ELEMENT_FOCUS_LOST && gui->Caller == this)
            Selecting = false;
        else if (gui->EventType == EGET_SCROLL_BAR_CHANGED && gui->Caller == ScrollBar.get())
            return true;
        return IGUIElement::OnEvent(event);
    }

    // Only non-GUI events get here. A case that returns true consumes the event, and one that
    // breaks leaves it to the base class.
    switch (event.type)
    {
    case dravo::IET_MOUSE_BTN_DOWN:
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_DOWN))
            break;
        Selecting = true;
        return true;
    case dravo::IET_MOUSE_BTN_UP:
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_UP))
            break;
        // Cleared even if the button is released outside the box, where nothing gets selected.
        Selecting = false;
        if (isPointInside(pointOf(event)))
            selectAt(pointOf(event).Y);
        return true;
    case dravo::IET_MOUSE_MOVED:
        if ((Selecting || MoveOverSelect) && isPointInside(pointOf(event)))
            return true;
        break;
    case dravo::IET_MOUSE_WHEEL:
        // A positive wheel delta lowers the position and so moves towards the top of the list.
        ScrollBar->setPos(ScrollBar->getPos() -
                          static_cast<int32_t>(event.As<dravo::MouseEvent>().wheelDelta) * kWheelStep);
        return true;
    case dravo::IET_KEY_PRESSED: {
        const auto& key = event.As<dravo::KeyEvent>();
        switch (key.keyIndex)
        {
        case EGK_UP:
        case EGK_DOWN:
        case EGK_HOME:
        case EGK_END:
        case EGK_PAGE_UP:
        case EGK_PAGE_DOWN: selectByKey(key.keyIndex); return true;
        default: break;
        }
        // The navigation keys have returned by now, so their characters can't reach the search.
        if (key.character != 0)
        {
            searchFor(static_cast<wchar_t>(key.character));
            return true;
        }
        break;
    }
    case dravo::IET_KEY_RELEASED:
        if (isActivationKey(event.As<dravo::KeyEvent>().keyIndex))
        {
            tellParent(EGET_LISTBOX_SELECTED_AGAIN);
            return true;
        }
        break;
    default: break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIListBox::updateAbsoluteRect()
{
    IGUIElement::updateAbsoluteRect();
    // The scroll range depends on the height of the box, so it is worked out after the base class
    // has updated the rectangle.
    recalculateItemHeight();
}

video::SColor CGUIListBox::getItemDefaultColor(E_GUI_LISTBOX_COLOR kind) const
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    // The kind is checked before it indexes kColorNames; a bad kind or a missing skin gives a
    // default colour.
    if (!skin || kind < 0 || kind >= EGUI_LBC_COUNT)
        return {};
    return skin->getColor(kColorNames[kind].skinColor);
}

video::SColor CGUIListBox::colorOf(const SListItem& item, E_GUI_LISTBOX_COLOR kind) const
{
    return item.OverrideColors[kind].Use ? item.OverrideColors[kind].Color : getItemDefaultColor(kind);
}

void CGUIListBox::draw()
{
    if (!Visible)
        return;
    // Done on each draw so that a change of the skin's font is noticed.
    recalculateItemHeight();
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;
    const int32_t barWidth = ScrollBar->isVisible() ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 0;

    core::rect<int32_t> client(AbsoluteRect.UpperLeft.X + 1, AbsoluteRect.UpperLeft.Y + 1,
                               AbsoluteRect.LowerRight.X - barWidth, AbsoluteRect.LowerRight.Y - 1);
    client.clipTo(ClipRect);
    skin->drawSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect, &client);

    const bool highlight =
        HighlightWhenNotFocused || Environment->hasFocus(this) || Environment->hasFocus(ScrollBar.get());
    core::rect<int32_t> row(AbsoluteRect.UpperLeft.X + 1, AbsoluteRect.UpperLeft.Y,
                            AbsoluteRect.LowerRight.X - barWidth, AbsoluteRect.UpperLeft.Y + ItemHeight);
    // Row 0 starts above the box by the scroll position; the loop then moves the rectangle down
    // one row at a time.
    row += core::vector2d<int32_t>(0, -ScrollBar->getPos());
    const uint32_t now = timer::getVirtualTime();
    // The row moves on in the loop header, so the continue statements below can't leave it behind.
    for (size_t i = 0; i < Items.size(); ++i, row += core::vector2d<int32_t>(0, ItemHeight))
    {
        if (row.LowerRight.Y < AbsoluteRect.UpperLeft.Y || row.UpperLeft.Y > AbsoluteRect.LowerRight.Y)
            continue;
        const SListItem& item = Items[i];
        const bool selected = int32_t(i) == Selected;
        const bool lit = selected && highlight;
        if (lit)
            skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), row, &client);
        if (!Font)
            continue;
        if (IconBank && item.Icon >= 0)
        {
            // The point is the middle of the icon column and of the row: with icons 16 wide it
            // lies 3 + 8 = 11 pixels in. Rows that aren't selected pass 0 for both times.
            const video::SColor color = colorOf(item, lit ? EGUI_LBC_ICON_HIGHLIGHT : EGUI_LBC_ICON);
            IconBank->draw2DSprite(uint32_t(item.Icon),
                                   {row.UpperLeft.X + 3 + ItemsIconWidth / 2, row.UpperLeft.Y + row.getHeight() / 2},
                                   &client, &color, lit ? SelectTime : 0, selected ? now : 0, false, true);
        }
        core::rect<int32_t> text = row;
        // Texts line up behind the widest icon, at 3 + 16 + 3 = 22 pixels for a width of 16,
        // including rows that have no icon.
        text.UpperLeft.X += 3 + ItemsIconWidth + 3;
        Font->draw(item.Text.c_str(), text, colorOf(item, lit ? EGUI_LBC_TEXT_HIGHLIGHT : EGUI_LBC_TEXT), false, true,
                   &client);
    }
    IGUIElement::draw();
}

void CGUIListBox::setItemOverrideColor(uint32_t index, video::SColor color)
{
    for (int32_t kind = 0; kind < EGUI_LBC_COUNT; ++kind)
        setItemOverrideColor(index, E_GUI_LISTBOX_COLOR(kind), color);
}

void CGUIListBox::setItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind, video::SColor color)
{
    if (index >= Items.size() || kind < 0 || kind >= EGUI_LBC_COUNT)
        return;
    Items[index].OverrideColors[kind] = {true, color};
}

void CGUIListBox::clearItemOverrideColor(uint32_t index)
{
    for (int32_t kind = 0; kind < EGUI_LBC_COUNT; ++kind)
        clearItemOverrideColor(index, E_GUI_LISTBOX_COLOR(kind));
}

void CGUIListBox::clearItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind)
{
    if (index >= Items.size() || kind < 0 || kind >= EGUI_LBC_COUNT)
        return;
    // The colour itself stays stored; only the flag decides whether colorOf() uses it.
    Items[index].OverrideColors[kind].Use = false;
}

bool CGUIListBox::hasItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind) const
{
    return index < Items.size() && kind >= 0 && kind < EGUI_LBC_COUNT && Items[index].OverrideColors[kind].Use;
}

video::SColor CGUIListBox::getItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind) const
{
    if (index >= Items.size() || kind < 0 || kind >= EGUI_LBC_COUNT)
        return {};
    return Items[index].OverrideColors[kind].Color;
}

void CGUIListBox::setItem(uint32_t index, const wchar_t* text, int32_t icon)
{
    if (index >= Items.size())
        return;
    Items[index].Text = text ? text : L"";
    Items[index].Icon = icon;
    recalculateItemHeight();
    recalculateIconWidth(icon);
}

int32_t CGUIListBox::insertItem(uint32_t index, const wchar_t* text, int32_t icon)
{
    // An index equal to the item count is allowed and appends.
    if (index > Items.size())
        return -1;
    SListItem item;
    item.Text = text ? text : L"";
    item.Icon = icon;
    Items.insert(Items.begin() + index, item);
    recalculateItemHeight();
    recalculateIconWidth(icon);
    return int32_t(index);
}

void CGUIListBox::swapItems(uint32_t index1, uint32_t index2)
{
    if (index1 >= Items.size() || index2 >= Items.size())
        return;
    std::swap(Items[index1], Items[index2]);
}

void CGUIListBox::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addBool("DrawBack", DrawBack);
    out->addBool("MoveOverSelect", MoveOverSelect);
    out->addBool("AutoScroll", AutoScroll);
    out->addInt("ItemCount", int32_t(Items.size()));
    for (uint32_t i = 0; i < Items.size(); ++i)
    {
        out->addStringW(itemName("text", i), Items[i].Text.c_str());
        for (int32_t kind = 0; kind < EGUI_LBC_COUNT; ++kind)
        {
            const SItemColorOverride& color = Items[i].OverrideColors[kind];
            out->addBool(itemName(kColorNames[kind].use, i), color.Use);
            // The flag is written for every kind but the colour only when in use, and
            // readAttributes() relies on the flag in the same way.
            if (color.Use)
                out->addColor(itemName(kColorNames[kind].color, i), color.Color);
        }
    }
}

void CGUIListBox::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    // Loading replaces the present items, and the selection is reset with them.
    clear();
    DrawBack = in->getBool("DrawBack");
    MoveOverSelect = in->getBool("MoveOverSelect");
    AutoScroll = in->getBool("AutoScroll");
    IGUIElement::readAttributes(in, options);

    // Each item's attributes lie in the file, so a count that the file cannot hold is not believed.
    const int32_t count = std::clamp(in->getInt("ItemCount"), 0, in->getAttributeCount());
    for (uint32_t i = 0; i < uint32_t(count); ++i)
    {
        // Decided for each item by whether its text exists under the itemName() form; if not, its
        // text and colours are looked up under the oldItemName() form.
        const bool decimal = in->existsAttribute(itemName("text", i));
        const auto name = [i, decimal](const char* base) { return decimal ? itemName(base, i) : oldItemName(base, i); };
        // Icons aren't among the saved attributes, so loaded items have none.
        addItem(in->getStringW(name("text")).c_str(), -1);
        for (int32_t kind = 0; kind < EGUI_LBC_COUNT; ++kind)
        {
            SItemColorOverride& color = Items.back().OverrideColors[kind];
            color.Use = in->getBool(name(kColorNames[kind].use));
            if (color.Use)
                color.Color = in->getColor(name(kColorNames[kind].color));
        }
    }
}

}  // namespace ombrel::gui
