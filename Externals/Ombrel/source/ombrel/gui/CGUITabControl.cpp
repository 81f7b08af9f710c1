/*
 * Keeps a row of captioned tabs above or below a stack of pages and shows one page at a time. Tabs
 * are held in a vector whose index is the tab's number; gaps are allowed, so loops over it test
 * for empty entries. Layout, overflow test, hit test and drawing walk the row with the same
 * tabWidth, starting at the first scrolled tab or a given one, which keeps clicks in line with
 * what is painted. Mouse releases go through selectTab to setActiveTab, which switches page
 * visibility and tells the parent. Changes of size, tabs or row height end in
 * recalculateScrollBar, which decides whether the two scroll buttons show.
 */
#include "ombrel/gui/CGUITabControl.h"

#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpriteBank.h"
#include "ombrel/io/IAttributes.h"

#include <algorithm>

namespace ombrel::gui
{
namespace
{

constexpr int32_t kScrollButtonWidthWithoutSkin = 16;  ///< pixels
/// Tab numbers read from a file leave empty entries before them; past this many a number is not trusted.
constexpr int32_t kMaxTabNumber = 1024;

}  // namespace

// A page

CGUITab::CGUITab(int32_t number, IGUIEnvironment* environment, IGUIElement* parent,
                 const core::rect<int32_t>& rectangle, int32_t id)
    : IGUITab(environment, parent, id, rectangle), Number(number)
{
    // Without an environment or a skin the text colour stays at the black set in the class.
    if (const GUIPtr<IGUISkin> skin = environment ? environment->getSkin() : nullptr)
        TextColor = skin->getColor(EGDC_BUTTON_TEXT);
}

void CGUITab::draw()
{
    if (!Visible)
        return;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    // The background goes down before the base class draws the children, or it would cover them.
    if (DrawBackground && skin)
        skin->draw2DRectangle(this, BackColor, AbsoluteRect, &ClipRect);
    IGUIElement::draw();
}

void CGUITab::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addInt("TabNumber", Number);
    out->addBool("DrawBackground", DrawBackground);
    out->addColor("BackColor", BackColor);
    out->addColor("TextColor", TextColor);
}

void CGUITab::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    IGUIElement::readAttributes(in, options);
    // The number has to be set before addTab below, because addTab uses it as the tab's place in
    // the control.
    setNumber(in->getInt("TabNumber"));
    setDrawBackground(in->getBool("DrawBackground"));
    setBackgroundColor(in->getColor("BackColor"));
    setTextColor(in->getColor("TextColor"));
    // A tab read from a file enters its control's list here; under another kind of parent it stays
    // a plain element.
    if (Parent && Parent->getType() == EGUIET_TAB_CONTROL)
    {
        auto* control = static_cast<IGUITabControl*>(Parent);
        control->addTab(this);
        // addTab refreshes visibility only when the tab lands on the active index, so a visible
        // tab at another place has to be made active here. Otherwise two pages could show at once.
        if (isVisible())
            control->setActiveTab(this);
    }
}

// The control

CGUITabControl::CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<int32_t>& rectangle,
                               bool fillBackground, bool border, int32_t id)
    : IGUITabControl(environment, parent, id, rectangle), Border(border), FillBackground(fillBackground)
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (skin)
        TabHeight = skin->getSize(EGDS_BUTTON_HEIGHT) + 2;
    // The rectangles are placeholders. setTabVerticalAlignment at the end of the constructor works
    // out the real places, so both buttons must exist by then.
    UpButton = Environment->addButton({0, 0, 10, 10}, this);
    DownButton = Environment->addButton({0, 0, 10, 10}, this);
    for (const auto* button : {&UpButton, &DownButton})
    {
        (*button)->setVisible(false);
        (*button)->setSubElement(true);
        (*button)->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
        (*button)->setOverrideFont(Environment->getBuiltInFont());
    }
    refreshSprites();
    setTabVerticalAlignment(EGUIA_UPPERLEFT);
}

void CGUITabControl::refreshSprites()
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;
    const video::SColor color = skin->getColor(EGDC_WINDOW_SYMBOL);
    // The up button scrolls towards the first tab and gets the left arrow, the down button gets
    // the right one. Pressed and released states share one icon.
    const std::pair<IGUIButton*, int32_t> arrows[] = {{UpButton.get(), EGDI_CURSOR_LEFT},
                                                      {DownButton.get(), EGDI_CURSOR_RIGHT}};
    for (const auto& [button, icon] : arrows)
    {
        button->setSpriteBank(skin->getSpriteBank());
        button->setSprite(EGBS_BUTTON_UP, int32_t(skin->getIcon(icon)), color);
        button->setSprite(EGBS_BUTTON_DOWN, int32_t(skin->getIcon(icon)), color);
    }
}

boost::intrusive_ptr<IGUITab> CGUITabControl::addTab(const wchar_t* caption, int32_t id)
{
    // A null result means that no tab was made, so callers have to check it.
    if (!Environment->getSkin())
        return nullptr;
    const int32_t w = AbsoluteRect.getWidth();
    const int32_t h = AbsoluteRect.getHeight();
    // The page fills the control except for the row and a one pixel frame. In a 200 by 100 control
    // with a row of 32 it is (1, 32, 199, 99) with the row on top and (1, 1, 199, 68) with the row
    // below.
    const core::rect<int32_t> page =
        rowOnTop() ? core::rect<int32_t>(1, TabHeight, w - 1, h - 1) : core::rect<int32_t>(1, 1, w - 1, h - TabHeight);
    // The count before the push_back is the index the tab is about to get, so number and index
    // agree.
    boost::intrusive_ptr<IGUITab> tab(new CGUITab(getTabCount(), Environment, this, page, id));
    tab->setText(caption);
    tab->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    tab->setVisible(false);
    Tabs.push_back(tab);
    // The first tab becomes active directly and not through setActiveTab, so the parent gets no
    // EGET_TAB_CHANGED for it.
    if (ActiveTab == -1)
    {
        ActiveTab = 0;
        tab->setVisible(true);
    }
    recalculateScrollBar();
    return tab;
}

void CGUITabControl::addTab(IGUITab* tab)
{
    // A tab already in the list is left alone; a second entry would give one page two places in
    // the row.
    if (!tab || std::any_of(Tabs.begin(), Tabs.end(), [tab](const auto& entry) { return entry.get() == tab; }))
        return;
    // A number of -1 means that no place was asked for, and the tab goes to the end.
    if (tab->getNumber() == -1)
        tab->setNumber(getTabCount());
    if (tab->getNumber() < 0 || tab->getNumber() > kMaxTabNumber)
        tab->setNumber(getTabCount());
    const int32_t number = tab->getNumber();
    // Empty entries fill the gap up to the wanted place. Number 3 in an empty control gives four
    // entries, of which the first three stay empty until their own tabs arrive.
    while (number >= getTabCount())
        Tabs.emplace_back();
    // The place is taken, so its present owner moves to the end and is renumbered. With tabs 0, 1
    // and 2, a new tab numbered 1 sends the old one to index 3.
    if (Tabs[size_t(number)] && Tabs[size_t(number)].get() != tab)
    {
        Tabs.push_back(Tabs[size_t(number)]);
        Tabs.back()->setNumber(getTabCount() - 1);
    }
    Tabs[size_t(number)] = tab;
    if (ActiveTab == -1)
        ActiveTab = number;
    // The index does not change here, so this only brings the visibility of the pages up to date
    // and sends no event. It also hides a former active page that was just moved to the end.
    if (number == ActiveTab)
        setActiveTab(ActiveTab);
}

boost::intrusive_ptr<IGUITab> CGUITabControl::getTab(int32_t index) const
{
    // The cast turns a negative index into a very large one, so a single comparison covers both
    // ends. An empty entry comes back as null too.
    return static_cast<uint32_t>(index) < Tabs.size() ? Tabs[size_t(index)] : nullptr;
}

bool CGUITabControl::setActiveTab(int32_t index)
{
    if (static_cast<uint32_t>(index) >= Tabs.size())
        return false;
    const bool changed = index != ActiveTab;
    ActiveTab = index;
    // Visibility is set for the whole list, also when the index is unchanged; addTab relies on
    // this to refresh the pages.
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (Tabs[i])
            Tabs[i]->setVisible(int32_t(i) == index);
    // The event goes out after ActiveTab and the pages are updated, so a parent that asks for the
    // active tab in its handler sees the new one.
    if (changed && Parent)
        Parent->OnEvent(GUIEvent(this, EGET_TAB_CHANGED));
    return true;
}

bool CGUITabControl::setActiveTab(IGUITab* tab)
{
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (Tabs[i].get() == tab)
            return setActiveTab(int32_t(i));
    return false;
}

void CGUITabControl::setTabHeight(int32_t height)
{
    TabHeight = std::max(height, 0);
    // This reserve holds until the next setTabVerticalAlignment, which derives it from the size of
    // the scroll buttons instead.
    TabMaxWidth = 2 * TabHeight;
    recalculateScrollBar();
}

void CGUITabControl::setTabExtraWidth(int32_t width)
{
    TabExtraWidth = std::max(width, 0);
    recalculateScrollBar();
}

void CGUITabControl::setTabVerticalAlignment(E_GUI_ALIGNMENT alignment)
{
    VerticalAlignment = alignment;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    // The buttons are square and never taller than the row they sit in.
    const int32_t s =
        skin ? std::min(skin->getSize(EGDS_WINDOW_BUTTON_WIDTH), TabHeight) : kScrollButtonWidthWithoutSkin;
    // The reserve is two and a half buttons wide. With s at 16 it is 40, so in a control 200 wide
    // x is 160, the up button spans 159 to 175 and the down button 176 to 192.
    TabMaxWidth = static_cast<int32_t>(float(s) * 2.5f);
    const int32_t x = RelativeRect.getWidth() - TabMaxWidth;
    int32_t y = 0;
    // Both buttons are anchored to the right edge and to the side the row is on, so they stay in
    // the row when the control is resized.
    for (const auto* button : {&UpButton, &DownButton})
    {
        if (rowOnTop())
            (*button)->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
        else
            (*button)->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
    }
    // Centres the buttons in the row. With a row of 32 and s at 16, y is 8 for a row on top, and
    // 76 for a row at the bottom of a control 100 high.
    y = rowOnTop() ? TabHeight / 2 - s / 2 : RelativeRect.getHeight() - TabHeight / 2 - s / 2;
    UpButton->setRelativeRect({x - 1, y, x - 1 + s, y + s});
    DownButton->setRelativeRect({x + s, y, x + 2 * s, y + s});
    recalculateScrollBar();
}

int32_t CGUITabControl::tabWidth(const IGUIFont& font, const IGUITab* tab) const
{
    // An empty entry has no caption but still takes TabExtraWidth pixels. A caption of 40 pixels
    // with the default extra of 20 gives a tab of 60.
    return (tab ? font.getDimension(tab->getText()).Width : 0) + TabExtraWidth;
}

bool CGUITabControl::needScrollControl(int32_t startIndex, bool withScrollControl) const
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const GUIPtr<IGUIFont> font = skin ? skin->getFont() : nullptr;
    if (!font || Tabs.empty())
        return false;
    // A start past the last tab is pulled back by one and then kept at 0 or above, since it
    // becomes an unsigned index below.
    if (startIndex >= getTabCount())
        startIndex -= 1;
    startIndex = std::max(startIndex, 0);
    const int32_t limit = AbsoluteRect.LowerRight.X - (withScrollControl ? TabMaxWidth : 0);
    int32_t x = AbsoluteRect.UpperLeft.X + 2;
    for (size_t i = size_t(startIndex); i < Tabs.size(); ++i)
    {
        x += tabWidth(*font, Tabs[i].get());
        // For a control from 0 to 200 with three tabs of 70, x runs 72, 142, 212, and the third
        // tab overflows. With the scroll buttons counted in and a reserve of 40, the limit would
        // be 160.
        if (x > limit)
            return true;
    }
    return false;
}

void CGUITabControl::recalculateScrollBar()
{
    // The constructor creates the buttons one after the other, so a call in between finds one of
    // them missing.
    if (!UpButton || !DownButton)
        return;
    // Once the row is scrolled the buttons stay even if the tabs would fit, or there would be no
    // way back to the first tab.
    ScrollControl = needScrollControl(0, false) || CurrentScrollTabIndex > 0;
    UpButton->setVisible(ScrollControl);
    DownButton->setVisible(ScrollControl);
    // The pages are children of this control as well; the buttons are moved in front of them again
    // after each change.
    bringToFront(UpButton.get());
    bringToFront(DownButton.get());
}

void CGUITabControl::updateAbsoluteRect()
{
    // The base class has to go first, because the overflow test measures against AbsoluteRect.
    IGUIElement::updateAbsoluteRect();
    recalculateScrollBar();
}

void CGUITabControl::removeChild(IGUIElement* child)
{
    const auto removed =
        std::remove_if(Tabs.begin(), Tabs.end(), [child](const auto& entry) { return entry.get() == child; });
    if (removed != Tabs.end())
    {
        Tabs.erase(removed, Tabs.end());
        // Closing the gap shifts the later tabs down, so their numbers are written anew. After
        // removing 1 from 0, 1, 2 the old tab 2 is number 1.
        for (size_t i = 0; i < Tabs.size(); ++i)
            if (Tabs[i])
                Tabs[i]->setNumber(int32_t(i));
    }
    IGUIElement::removeChild(child);
    recalculateScrollBar();
}

bool CGUITabControl::selectTab(const core::vector2d<int32_t>& point)
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const GUIPtr<IGUIFont> font = skin ? skin->getFont() : nullptr;
    if (!font)
        return false;
    const int32_t top = rowOnTop() ? AbsoluteRect.UpperLeft.Y + 2 : AbsoluteRect.LowerRight.Y - TabHeight;
    const int32_t bottom = rowOnTop() ? top + TabHeight : AbsoluteRect.LowerRight.Y;
    if (point.X < AbsoluteRect.UpperLeft.X || point.X > AbsoluteRect.LowerRight.X || point.Y < top ||
        point.Y > bottom || CurrentScrollTabIndex >= getTabCount())
        return false;
    // Starts at the first tab that is scrolled into view and steps exactly as draw does; a change
    // to one walk has to be made in the other.
    int32_t x = AbsoluteRect.UpperLeft.X + 2;
    for (int32_t i = CurrentScrollTabIndex; i < getTabCount(); ++i)
    {
        if (ScrollControl && x > AbsoluteRect.LowerRight.X)
            break;
        const int32_t end = x + tabWidth(*font, Tabs[size_t(i)].get());
        // Both ends count, so a point on a shared edge goes to the left tab. With tabs from 2 to
        // 62 and 62 to 122, X 62 picks the first.
        if (point.X >= x && point.X <= end)
        {
            setActiveTab(i);
            return true;
        }
        x = end;
    }
    return false;
}

bool CGUITabControl::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);
    if (const GUIEvent* gui = asGUIEvent(event); gui && gui->EventType == EGET_BUTTON_CLICKED)
    {
        if (gui->Caller == UpButton.get())
        {
            if (CurrentScrollTabIndex > 0)
                --CurrentScrollTabIndex;
            // Back at index 0 this hides the buttons if the tabs now fit.
            recalculateScrollBar();
            return true;
        }
        if (gui->Caller == DownButton.get())
        {
            // Scrolling on stops when the tabs from the current one fit beside the buttons. With a
            // limit of 160 and three tabs of 70, one step is allowed; from the second tab the row
            // ends at 142 and the index stays.
            if (CurrentScrollTabIndex < getTabCount() - 1 && needScrollControl(CurrentScrollTabIndex, true))
                ++CurrentScrollTabIndex;
            recalculateScrollBar();
            return true;
        }
    }
    // The tab changes on release. The press is only consumed below, so it does not travel on to
    // the base class.
    if (isLeftButton(event, dravo::IET_MOUSE_BTN_UP) && selectTab(pointOf(event)))
        return true;
    if (isLeftButton(event, dravo::IET_MOUSE_BTN_DOWN))
        return true;
    return IGUIElement::OnEvent(event);
}

void CGUITabControl::draw()
{
    if (!Visible)
        return;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;
    const GUIPtr<IGUIFont> font = skin->getFont();
    if (Tabs.empty())
        skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), AbsoluteRect, &ClipRect);

    if (font)
    {
        const int32_t top = rowOnTop() ? AbsoluteRect.UpperLeft.Y + 2 : AbsoluteRect.LowerRight.Y - 1 - TabHeight;
        const int32_t bottom = rowOnTop() ? top + TabHeight : AbsoluteRect.LowerRight.Y - 2;
        core::rect<int32_t> active;
        const IGUITab* activeTab = nullptr;
        int32_t x = AbsoluteRect.UpperLeft.X + 2;
        for (int32_t i = CurrentScrollTabIndex; i < getTabCount(); ++i)
        {
            if (ScrollControl && x > AbsoluteRect.LowerRight.X)
                break;
            const IGUITab* tab = Tabs[size_t(i)].get();
            const core::rect<int32_t> button(x, top, x + tabWidth(*font, tab), bottom);
            x = button.LowerRight.X;
            // The active tab is held back and drawn last, since it is enlarged and has to overlap
            // its neighbours.
            if (i == ActiveTab)
            {
                active = button;
                activeTab = tab;
                continue;
            }
            skin->drawTabButton(this, false, button, &ClipRect, VerticalAlignment);
            if (tab)
                font->draw(tab->getText(), button, tab->getTextColor(), true, true, &ClipRect);
        }

        // A one pixel line separates row and page. It is drawn in two pieces around the active tab
        // so that tab and page look joined; if the active tab is scrolled away or missing, the
        // line runs through.
        const int32_t lineTop = rowOnTop() ? bottom - 1 : top - 1;
        const int32_t lineKind = rowOnTop() ? EGDC_3D_HIGH_LIGHT : EGDC_3D_DARK_SHADOW;
        if (activeTab)
        {
            // The active tab grows by 2 pixels at both sides and away from the page. A button of
            // (2, 2, 62, 34) becomes (0, 0, 64, 34) with the row on top.
            core::rect<int32_t> raised = active;
            raised.UpperLeft.X -= 2;
            raised.LowerRight.X += 2;
            if (rowOnTop())
                raised.UpperLeft.Y -= 2;
            else
                raised.LowerRight.Y += 2;
            skin->drawTabButton(this, true, raised, &ClipRect, VerticalAlignment);
            font->draw(activeTab->getText(), raised, activeTab->getTextColor(), true, true, &ClipRect);
            skin->draw2DRectangle(this, skin->getColor(lineKind),
                                  {AbsoluteRect.UpperLeft.X, lineTop, active.UpperLeft.X - 1, lineTop + 1}, &ClipRect);
            skin->draw2DRectangle(this, skin->getColor(lineKind),
                                  {active.LowerRight.X, lineTop, AbsoluteRect.LowerRight.X, lineTop + 1}, &ClipRect);
        }
        else
            skin->draw2DRectangle(this, skin->getColor(lineKind),
                                  {AbsoluteRect.UpperLeft.X, lineTop, AbsoluteRect.LowerRight.X, lineTop + 1},
                                  &ClipRect);
    }
    skin->drawTabBody(this, Border, FillBackground, AbsoluteRect, &ClipRect, TabHeight, VerticalAlignment);
    // The children come last, so the visible page and the scroll buttons lie over the body.
    IGUIElement::draw();
}

void CGUITabControl::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addInt("ActiveTab", ActiveTab);
    out->addBool("Border", Border);
    out->addBool("FillBackground", FillBackground);
    out->addInt("TabHeight", TabHeight);
    out->addEnum("TabVerticalAlignment", VerticalAlignment, kGUIAlignmentNames);
}

void CGUITabControl::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    Border = in->getBool("Border");
    FillBackground = in->getBool("FillBackground");
    // Forgets the old active tab, so that setActiveTab below counts as a change and, if no index
    // is accepted, the next tab added becomes active.
    ActiveTab = -1;
    setTabHeight(in->getInt("TabHeight"));
    IGUIElement::readAttributes(in, options);
    // An index without an entry is refused and leaves ActiveTab as it is.
    setActiveTab(in->getInt("ActiveTab"));
    // This comes after setTabHeight because button size, reserve and position are all computed
    // from TabHeight.
    setTabVerticalAlignment(static_cast<E_GUI_ALIGNMENT>(in->getEnumIndex("TabVerticalAlignment", kGUIAlignmentNames)));
}

}  // namespace ombrel::gui
