/*
 * Owns the tree of GUI elements and drives it: it creates elements, keeps track of focus and
 * hover, hands input to the right element, draws the tree and shows tooltips. Input enters through
 * `OnEvent`, which splits it into a pointer and a key path; what the elements pass up to the root
 * comes back to the same method, where `EventStack` stops it. The pointer path sets `Hovered` and
 * the tooltip clock, which `afterDraw` reads at the end of `drawGUI` to decide on a tip. Elements
 * made without a parent hang under the root, and their look comes from `CurrentSkin`, which may be
 * null.
 */
#include "ombrel/gui/CGUIEnvironment.h"

#include "dravo/core/Clock.h"
#include "dravo/core/Globals.h"
#include "dravo/event/EventManager.h"
#include "ombrel/ISystemOperator.h"
#include "ombrel/Timer.h"
#include "ombrel/gui/CDefaultGUIElementFactory.h"
#include "ombrel/gui/CGUIButton.h"
#include "ombrel/gui/CGUICheckBox.h"
#include "ombrel/gui/CGUIColorSelectDialog.h"
#include "ombrel/gui/CGUIComboBox.h"
#include "ombrel/gui/CGUIContextMenu.h"
#include "ombrel/gui/CGUIEditBox.h"
#include "ombrel/gui/CGUIFileOpenDialog.h"
#include "ombrel/gui/CGUIFont.h"
#include "ombrel/gui/CGUIImage.h"
#include "ombrel/gui/CGUIInOutFader.h"
#include "ombrel/gui/CGUIListBox.h"
#include "ombrel/gui/CGUIMenu.h"
#include "ombrel/gui/CGUIMeshViewer.h"
#include "ombrel/gui/CGUIMessageBox.h"
#include "ombrel/gui/CGUIModalScreen.h"
#include "ombrel/gui/CGUIScrollBar.h"
#include "ombrel/gui/CGUISkin.h"
#include "ombrel/gui/CGUISpinBox.h"
#include "ombrel/gui/CGUIStaticText.h"
#include "ombrel/gui/CGUITabControl.h"
#include "ombrel/gui/CGUITable.h"
#include "ombrel/gui/CGUIToolBar.h"
#include "ombrel/gui/CGUIWindow.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISpriteBank.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/ITexture.h"

#include <cstring>

namespace ombrel::gui
{
namespace
{

constexpr uint32_t kToolTipHoverStep = 500;  ///< ms the delay moves on when the pointer changes element

// Takes the first reference in the same expression as the `new`, so the object has an owner before
// any caller touches it. The arguments go to the constructor as they are, and their order differs
// by class: some take the environment first, others a caption or a flag.
template <class T, class... Args>
GUIPtr<T> make(Args&&... args)
{
    return GUIPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace

/// The root of the element tree. It stands for no element: focusing it clears the focus, and what reaches it goes
/// to the environment.
class CGUIRootElement : public IGUIElement
{
public:
    // Runs from the initialiser list of the environment, which is not fully built yet. Only its
    // address may be stored here; calling one of its methods would read members that are not set.
    explicit CGUIRootElement(CGUIEnvironment& environment)
        : IGUIElement(EGUIET_ROOT, nullptr, nullptr, 0, {}), m_environment(environment)
    {
        Environment = &environment;
        TabGroup = true;
    }

    bool OnEvent(const dravo::CoreEvent& event) override { return m_environment.OnEvent(event); }
    void afterDraw(uint32_t timeMs) override { m_environment.afterDraw(timeMs); }
    // The second half of `afterDraw`: the environment handles the tooltip first and then calls
    // this. The qualified call to the base is needed, since the virtual `afterDraw` would lead
    // back to the environment and recurse without end.
    void runChildrenAfterDraw(uint32_t timeMs) { IGUIElement::afterDraw(timeMs); }
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override
    {
        m_environment.writeAttributes(out, options);
    }
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override
    {
        m_environment.readAttributes(in, options);
    }

    /// Covers the screen; with `placeChildren` the children follow.
    void setScreen(const Rect& screen, bool placeChildren)
    {
        // With `placeChildren` only the lower right corner moves and the upper left stays;
        // otherwise the whole rectangle is replaced.
        DesiredRect.LowerRight = screen.LowerRight;
        if (!placeChildren)
            DesiredRect = screen;
        RelativeRect = DesiredRect;
        // Written directly, so the root's rectangles agree even when `updateAbsoluteRect` is not
        // run.
        AbsoluteRect = ClipRect = DesiredRect;
        if (placeChildren)
            updateAbsoluteRect();
    }

private:
    CGUIEnvironment& m_environment;
};

boost::intrusive_ptr<IGUIEnvironment> createGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver,
                                                           ISystemOperator* systemOperator)
{
    return boost::intrusive_ptr<IGUIEnvironment>(new CGUIEnvironment(fileSystem, driver, systemOperator));
}

// The order matters: the driver must be set before the screen is measured, and the built-in font
// is loaded before the skin because `createSkin` asks for it and sets neither font nor sprite bank
// if it gets none.
CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver,
                                 ISystemOperator* systemOperator)
    : Root(new CGUIRootElement(*this)), Driver(driver), FileSystem(fileSystem), SystemOperator(systemOperator)
{
    Root->setScreen(getScreenRect(), false);
    registerElementFactory(GUIPtr<IGUIElementFactory>(new CDefaultGUIElementFactory(this)));
    loadBuiltInFont();
    setSkin(createSkin(EGST_WINDOWS_METALLIC));
}

IGUIElement* CGUIEnvironment::getRootElement()
{
    return Root.get();
}

// Lets the `add...` methods treat a null parent as the root, so an element made through them has a
// parent in the tree.
IGUIElement* CGUIEnvironment::parentOrRoot(IGUIElement* parent)
{
    return parent ? parent : Root.get();
}

bool CGUIEnvironment::isRoot(const IGUIElement* element) const
{
    return element == Root.get();
}

// Drops the references into the tree first, so that they do not keep removed elements alive, then
// skin, fonts and factories, then the tree itself. Driver and file system go last and are still
// set while children are removed; the skin is already null by then, so code that runs on removal
// must cope without one.
CGUIEnvironment::~CGUIEnvironment()
{
    Hovered = nullptr;
    Focus = nullptr;
    ToolTip.Element = nullptr;
    SystemOperator = nullptr;
    CurrentSkin = nullptr;
    Banks.clear();
    Fonts.clear();
    TTFonts.clear();
    Faces.clear();
    Factories.clear();
    // Children may still reach the environment while they go.
    while (!Root->getChildren().empty())
        Root->getChildren().back()->remove();
    Root = nullptr;
    Driver = nullptr;
    FileSystem = nullptr;
}

// Measures the current render target. Without a driver or a target the result is an empty
// rectangle, which callers must accept as a valid answer.
Rect CGUIEnvironment::getScreenRect() const
{
    if (!Driver || !Driver->getRenderTarget())
        return {};
    const core::dimension2d<int> size = Driver->getRenderTarget()->getSize();
    return {0, 0, size.Width, size.Height};
}

// Removes the children from the back and reads the list anew each round, because `remove()`
// changes it; an iterator would not survive that. The loop ends only if each `remove()` takes the
// child out of the list. The root, the skin and the fonts stay.
void CGUIEnvironment::clear()
{
    Focus = nullptr;
    Hovered = nullptr;
    while (!Root->getChildren().empty())
        Root->getChildren().back()->remove();
}

// Only builds the skin; the caller has to pass it to `setSkin` for it to take effect.
GUIPtr<IGUISkin> CGUIEnvironment::createSkin(int32_t type)
{
    GUIPtr<IGUISkin> skin(new CGUISkin(type, Driver.get()));
    GUIPtr<IGUIFont> font = getBuiltInFont();
    if (font)
    {
        skin->setFont(font);
        // The type check is what allows the `static_cast`: only a font that reports `EGFT_BITMAP`
        // may be treated as a `CGUIFont` with a sprite bank. For other types the bank is cleared.
        if (font->getType() == EGFT_BITMAP)
            skin->setSpriteBank(static_cast<CGUIFont*>(font.get())->getSpriteBank());
        else
            skin->setSpriteBank(nullptr);
    }
    return skin;
}

// Searches depth first and tests an element before its children, `start` included. If an id occurs
// twice, the first one in that order wins; null means that the whole subtree has no match.
GUIPtr<IGUIElement> CGUIEnvironment::getElementById(int32_t id, IGUIElement* start)
{
    IGUIElement* from = start ? start : Root.get();
    if (from->getID() == id)
        return from;
    for (const IGUIElement::ElementPtr& child : from->getChildren())
        if (GUIPtr<IGUIElement> found = getElementById(id, child.get()))
            return found;
    return nullptr;
}

// Same walk as `getElementById`. A null `name` matches nothing, but the subtree is still walked to
// the end.
GUIPtr<IGUIElement> CGUIEnvironment::getElementByName(const char* name, IGUIElement* start)
{
    IGUIElement* from = start ? start : Root.get();
    if (name && std::strcmp(from->getName(), name) == 0)
        return from;
    for (const IGUIElement::ElementPtr& child : from->getChildren())
        if (GUIPtr<IGUIElement> found = getElementByName(name, child.get()))
            return found;
    return nullptr;
}

// Focus

bool CGUIEnvironment::setFocus(IGUIElement* element)
{
    // The result tells whether the focus was changed by this call. False therefore means either
    // that the element had the focus already or that a handler refused the change.
    if (element == Focus.get())
        return false;
    // From here on null stands for "no focus", so `Focus` does not come to hold the root through
    // this method.
    if (isRoot(element))
        element = nullptr;

    // Both elements are held until the end, as a handler may remove either of them from the tree
    // while it runs.
    const GUIPtr<IGUIElement> keepNew(element);
    const GUIPtr<IGUIElement> old = Focus;
    // A handler that returns true for a focus event vetoes the change. The losing element is asked
    // first and is told who would follow it; only then is the new one asked. `Focus` still names
    // the old element during both calls, since it is assigned after the last possible veto.
    if (old && old->OnEvent(GUIEvent(old.get(), EGET_ELEMENT_FOCUS_LOST, element)))
        return false;
    if (element && element->OnEvent(GUIEvent(element, EGET_ELEMENT_FOCUSED, old.get())))
    {
        // The old focus already let go; it is told that it keeps the focus after all.
        if (old)
            old->OnEvent(GUIEvent(old.get(), EGET_ELEMENT_FOCUSED, old.get()));
        return false;
    }
    Focus = keepNew;
    return true;
}

// Returns true when no element has the focus afterwards, also if there was none before. False
// means that the focused element refused to let go by answering true to the event, which names no
// successor.
bool CGUIEnvironment::removeFocus(IGUIElement* element)
{
    if (!Focus)
        return true;
    if (Focus.get() == element && Focus->OnEvent(GUIEvent(Focus.get(), EGET_ELEMENT_FOCUS_LOST, nullptr)))
        return false;
    Focus = nullptr;
    return true;
}

GUIPtr<IGUIElement> CGUIEnvironment::getNextTabElement(bool reverse, bool group)
{
    IGUIElement* tabGroup = Focus ? Focus->findTabGroup() : nullptr;

    // -1 stands for "no tab order". It also stays -1 when a tab group itself has the focus and the
    // search is for its members, because the group's own order ranks it among groups, not among
    // its members.
    int32_t startOrder = -1;
    if (group)
        startOrder = tabGroup ? tabGroup->getTabOrder() : -1;
    else if (Focus && !Focus->isTabGroup())
    {
        const IGUIElement* element = Focus.get();
        startOrder = element->getTabOrder();
        // An element without an order of its own takes that of its nearest ancestor that has one.
        // With the focus on a child of order -1 inside a parent of order 4, the search starts from
        // 4.
        while (startOrder == -1 && element->getParent())
        {
            element = element->getParent();
            startOrder = element->getTabOrder();
        }
    }

    // Plain Tab stays inside the tab group of the focused element; a search for groups, or one
    // without a current group, covers the whole tree.
    IGUIElement* start = (group || !tabGroup) ? Root.get() : tabGroup;
    GUIPtr<IGUIElement> first;
    GUIPtr<IGUIElement> closest;
    // The call fills in both candidates. `closest` is preferred, and `first` serves as the
    // fallback when the search yields no closest element.
    start->findNextTabElement(startOrder, reverse, group, first, closest, false);
    if (closest)
        return closest;
    if (first)
        return first;
    // If a group search finds nothing, the root is returned. Passed to `setFocus`, it turns into
    // null, so Ctrl+Tab then clears the focus instead of doing nothing.
    return group ? GUIPtr<IGUIElement>(Root) : nullptr;
}

// Events

bool CGUIEnvironment::OnEvent(const dravo::CoreEvent& event)
{
    // An event that an element passes up to the root arrives here a second time while the first
    // call is still running. The same address on top of the stack identifies it, and false ends
    // its way; otherwise it would be sent to the focused element again and again. A different
    // event raised in between has another address and is handled normally.
    if (!EventStack.empty() && EventStack.back() == &event)
        return false;
    EventStack.push_back(&event);
    // Pops in its destructor, so the stack stays balanced on each return path and also when a
    // handler throws. The stack holds bare addresses, which are valid only while the call that
    // pushed them runs.
    struct Pop
    {
        std::vector<const dravo::CoreEvent*>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{EventStack};

    // Events raised by elements are not sent down the tree again; once they reach the root they go
    // out to the rest of the program through the event manager, whose answer is returned.
    if (event.type == GUIEvent::getEventType())
        return dravo::GetGlobals()->GetEventManager().SendEvent(event);

    switch (event.type)
    {
    case dravo::IET_MOUSE_BTN_DOWN:
    case dravo::IET_MOUSE_BTN_UP:
    case dravo::IET_MOUSE_MOVED:
    case dravo::IET_MOUSE_WHEEL: {
        const auto& mouse = event.As<dravo::MouseEvent>();
        // Only button 0 going down can move the focus; other buttons, moves and the wheel are
        // delivered without touching it.
        const bool pressed = event.type == dravo::IET_MOUSE_BTN_DOWN && mouse.button == 0;
        return deliverPointerEvent(event, {mouse.position.x, mouse.position.y}, pressed);
    }
    case dravo::IET_TOUCHPAD_BEGAN:
    case dravo::IET_TOUCHPAD_MOVED:
    case dravo::IET_TOUCHPAD_ENDED: {
        const auto& touch = event.As<dravo::TouchEvent>();
        dravo::MouseEvent mouse;
        // Elements then need to know only mouse events: began becomes button 0 down, moved becomes
        // a move, and ended becomes button 0 up.
        mouse.type = event.type == dravo::IET_TOUCHPAD_BEGAN   ? dravo::IET_MOUSE_BTN_DOWN
                     : event.type == dravo::IET_TOUCHPAD_MOVED ? dravo::IET_MOUSE_MOVED
                                                               : dravo::IET_MOUSE_BTN_UP;
        mouse.timeMs = dravo::GetMilliseconds();
        mouse.button = 0;
        mouse.position = touch.position;
        // What comes back up from the elements is the translated event; it ends here too.
        EventStack.push_back(&mouse);
        // A second guard for the second push. It is declared after `mouse` and so destroyed before
        // it, which takes the address off the stack while the event still exists.
        const Pop popTranslated{EventStack};
        return deliverPointerEvent(mouse, {touch.position.x, touch.position.y},
                                   event.type == dravo::IET_TOUCHPAD_BEGAN);
    }
    case dravo::IET_KEY_PRESSED:
    case dravo::IET_KEY_RELEASED: return deliverKeyEvent(event);
    default: return false;
    }
}

// Works in a fixed order: find the element under the pointer, give it the focus on a press, then
// deliver. A click on a button while an edit box has the focus thus first moves the focus and then
// sends the press to the button. If the change is vetoed, the old element receives the press.
bool CGUIEnvironment::deliverPointerEvent(const dravo::CoreEvent& event, core::vector2d<int32_t> position, bool pressed)
{
    updateHoveredElement(position);
    if (pressed && Hovered && Hovered != Focus)
        setFocus(Hovered.get());

    // The focused element has priority, even when the pointer is elsewhere, so it can follow a
    // drag that leaves its area. The hovered element gets the event only if there is no focus, or
    // if the handler left the event unused and the focus is gone after it. The local copy keeps
    // the element alive during its own handler.
    if (const GUIPtr<IGUIElement> focus = Focus)
    {
        if (focus->OnEvent(event))
            return true;
        if (Focus)
            return false;
    }
    const GUIPtr<IGUIElement> hovered = Hovered;
    return hovered ? hovered->OnEvent(event) : false;
}

bool CGUIEnvironment::deliverKeyEvent(const dravo::CoreEvent& event)
{
    const auto& key = event.As<dravo::KeyEvent>();
    // Tab moves the focus on key press: Shift reverses the direction and Control goes from group
    // to group. When there is no other element to go to, or the change is refused, the key reaches
    // the focused element like any other. After a successful move the press is used up, but the
    // release goes to the newly focused element.
    if (event.type == dravo::IET_KEY_PRESSED && key.keyIndex == EGK_TAB)
    {
        const bool reverse = (key.modifiers & dravo::KeyEvent::kShift) != 0;
        const bool group = (key.modifiers & dravo::KeyEvent::kControl) != 0;
        const GUIPtr<IGUIElement> next = getNextTabElement(reverse, group);
        if (next && next != Focus && setFocus(next.get()))
            return true;
    }
    const GUIPtr<IGUIElement> focus = Focus;
    return focus ? focus->OnEvent(event) : false;
}

void CGUIEnvironment::updateHoveredElement(core::vector2d<int32_t> position)
{
    const GUIPtr<IGUIElement> old = Hovered;
    // Stored before the early return below, because the tooltip is placed at the latest pointer
    // position even if the element under it has not changed.
    LastHoverPos = position;
    Hovered = Root->findElementAt(position);
    if (!Hovered || Hovered == old)
        return;

    const uint32_t now = timer::getVirtualTime();
    if (old)
        old->OnEvent(GUIEvent(old.get(), EGET_ELEMENT_LEFT));
    // With a tip on show, the clock moves on by the step instead of restarting, so the next tip
    // comes sooner. Taking a delay of 1000 ms and a `LastTime` of 2000, a change of element at
    // 3300 sets `LastTime` to 2500; the next tip is due at 3500, after 200 ms rather than 1000.
    // Clearing the pointer matters too, as `afterDraw` makes no new tip while it is set.
    if (ToolTip.Element)
    {
        static_cast<IGUIElement*>(ToolTip.Element.get())->remove();
        ToolTip.Element = nullptr;
        ToolTip.LastTime += kToolTipHoverStep;
    }
    else if (now - ToolTip.LastTime < ToolTip.LaunchDelay)
        ToolTip.LastTime += kToolTipHoverStep;
    else
        ToolTip.LastTime = now;
    const GUIPtr<IGUIElement> hovered = Hovered;
    // The old element was told that the pointer left before the new one hears that it arrived; the
    // local copy keeps the new one alive if its handler changes `Hovered`.
    hovered->OnEvent(GUIEvent(hovered.get(), EGET_ELEMENT_HOVERED));
}

// Drawing

void CGUIEnvironment::drawGUI()
{
    // The size is compared on each draw, so a resized render target is noticed here without a
    // separate notification, and the children are placed anew before they are drawn.
    const Rect screen = getScreenRect();
    if (Driver && screen.LowerRight != Root->getAbsolutePosition().LowerRight)
        Root->setScreen(screen, true);
    // Elements added or raised since the last draw could otherwise cover the tip.
    if (ToolTip.Element)
        Root->bringToFront(ToolTip.Element.get());
    // Panes, texts and icons alternate textures element by element; held back, the quads that nothing overlaps
    // between go to the card in one draw per texture.
    video::C2DDriver* quads = Driver ? Driver->get2DDriver() : nullptr;
    if (quads)
        quads->beginDeferring();
    Root->draw();
    if (quads)
        quads->endDeferring();
    // Reaches the environment's own `afterDraw` through the root. A tip created there missed this
    // pass of `draw` and appears with the next one.
    Root->afterDraw(timer::getVirtualTime());
}

void CGUIEnvironment::afterDraw(uint32_t timeMs)
{
    const bool due = timeMs - ToolTip.LastTime >= ToolTip.LaunchDelay;
    const GUIPtr<IGUIFont> font = CurrentSkin ? CurrentSkin->getFont(EGDF_TOOLTIP) : nullptr;
    // The root gets no tip, and only one tip exists at a time. A valid `font` also proves that
    // `CurrentSkin` is set, which is why the block uses the skin without a check.
    if (due && Hovered && !isRoot(Hovered.get()) && !ToolTip.Element && !Hovered->getToolTipText().empty() && font)
    {
        const std::wstring& text = Hovered->getToolTipText();
        core::dimension2d<int32_t> size = font->getDimension(text.c_str());
        size.Width += CurrentSkin->getSize(EGDS_TEXT_DISTANCE_X) * 2;
        size.Height += CurrentSkin->getSize(EGDS_TEXT_DISTANCE_Y) * 2;

        const auto [x, y] = LastHoverPos;
        const Rect& AbsoluteRect = Root->getAbsolutePosition();
        // Puts the tip above the pointer. With the pointer at (100, 50) and a size of 80 by 20 the
        // result is (100, 29, 180, 48), which is 19 high; hence the `- 1` in the height test
        // below.
        Rect tip(x, y - size.Height - 1, x + size.Width, y - 2);
        if (AbsoluteRect.getWidth() >= size.Width && AbsoluteRect.getHeight() >= size.Height - 1)
        {
            // Shifts the tip back inside the root without resizing it. On a root 640 wide, a tip
            // from 600 to 680 moves by -40 to 560 to 640. The test above ensures that it fits, so
            // correcting one side cannot push it out at the opposite one.
            if (tip.LowerRight.X > AbsoluteRect.LowerRight.X)
                tip += core::vector2d<int32_t>(AbsoluteRect.LowerRight.X - tip.LowerRight.X, 0);
            if (tip.LowerRight.Y > AbsoluteRect.LowerRight.Y)
                tip += core::vector2d<int32_t>(0, AbsoluteRect.LowerRight.Y - tip.LowerRight.Y);
            if (tip.UpperLeft.X < AbsoluteRect.UpperLeft.X)
                tip += core::vector2d<int32_t>(AbsoluteRect.UpperLeft.X - tip.UpperLeft.X, 0);
            if (tip.UpperLeft.Y < AbsoluteRect.UpperLeft.Y)
                tip += core::vector2d<int32_t>(0, AbsoluteRect.UpperLeft.Y - tip.UpperLeft.Y);
        }

        ToolTip.Element = addStaticText(text.c_str(), tip, true, true, Root.get(), -1, true);
        ToolTip.Element->setOverrideColor(CurrentSkin->getColor(EGDC_TOOLTIP));
        ToolTip.Element->setBackgroundColor(CurrentSkin->getColor(EGDC_TOOLTIP_BACKGROUND));
        ToolTip.Element->setOverrideFont(font);
        ToolTip.Element->setSubElement(true);
        // Done after the font is set, because the text height depends on it and word wrap may have
        // produced more lines than the first measurement assumed. Position and width stay; only
        // the lower edge follows the text.
        const Rect placed = ToolTip.Element->getRelativePosition();
        ToolTip.Element->setRelativeRect({placed.UpperLeft.X, placed.UpperLeft.Y, placed.LowerRight.X,
                                          placed.UpperLeft.Y + ToolTip.Element->getTextHeight()});
    }
    // Must run whether or not a tip was made, since this is how the children get their
    // `afterDraw`.
    Root->runChildrenAfterDraw(timeMs);
}

// Elements

IGUIElement* CGUIEnvironment::modalParent(bool modal, IGUIElement* parent)
{
    // For a modal element a new modal screen is put between it and the requested parent. The
    // temporary pointer to that screen is gone when this returns, so the bare pointer is good only
    // because the parent holds the screen as its child.
    parent = parentOrRoot(parent);
    if (!modal)
        return parent;
    return addModalScreen(parent).get();
}

// Sets the pattern for the other `add...` methods: a null parent means the root, and a null text
// leaves the element's initial text alone instead of clearing it.
GUIPtr<IGUIButton> CGUIEnvironment::addButton(const Rect& rectangle, IGUIElement* parent, int32_t id,
                                              const wchar_t* text, const wchar_t* toolTipText)
{
    GUIPtr<IGUIButton> button = make<CGUIButton>(this, parentOrRoot(parent), id, rectangle, false);
    if (text)
        button->setText(text);
    if (toolTipText)
        button->setToolTipText(toolTipText);
    return button;
}

GUIPtr<IGUIWindow> CGUIEnvironment::addWindow(const Rect& rectangle, bool modal, const wchar_t* text,
                                              IGUIElement* parent, int32_t id)
{
    GUIPtr<IGUIWindow> window = make<CGUIWindow>(this, modalParent(modal, parent), id, rectangle);
    if (text)
        window->setText(text);
    return window;
}

GUIPtr<IGUIElement> CGUIEnvironment::addModalScreen(IGUIElement* parent)
{
    return make<CGUIModalScreen>(this, parentOrRoot(parent), -1);
}

GUIPtr<IGUIWindow> CGUIEnvironment::addMessageBox(const wchar_t* caption, const wchar_t* text, bool modal,
                                                  int32_t flags, IGUIElement* parent, int32_t id)
{
    // The size of the box comes from the skin, so without one no box can be made and callers must
    // be ready for null.
    if (!CurrentSkin)
        return nullptr;
    const int32_t width = CurrentSkin->getSize(EGDS_MESSAGE_BOX_WIDTH);
    const int32_t height = CurrentSkin->getSize(EGDS_MESSAGE_BOX_HEIGHT);
    const Rect& area = parentOrRoot(parent)->getAbsolutePosition();
    // Centres the box in the requested parent: 800 wide with a box of 500 gives x = 150. A box
    // larger than the parent gets a negative offset and sticks out evenly on both sides.
    const int32_t x = (area.getWidth() - width) / 2;
    const int32_t y = (area.getHeight() - height) / 2;
    return make<CGUIMessageBox>(this, caption, text, flags, modalParent(modal, parent), id,
                                Rect(x, y, x + width, y + height));
}

GUIPtr<IGUIScrollBar> CGUIEnvironment::addScrollBar(bool horizontal, const Rect& rectangle, IGUIElement* parent,
                                                    int32_t id)
{
    return make<CGUIScrollBar>(horizontal, this, parentOrRoot(parent), id, rectangle, false);
}

GUIPtr<IGUIImage> CGUIEnvironment::addImage(const video::TexturePtr& texture, core::vector2d<int32_t> position,
                                            bool useAlphaChannel, IGUIElement* parent, int32_t id, const wchar_t* text)
{
    // Starts with no extent at `position` and grows by the texture size: (10, 20) with a 64 by 32
    // texture becomes (10, 20, 74, 52). Without a texture it stays empty and no image is set.
    Rect rectangle(position, position);
    if (texture)
        rectangle.LowerRight += core::vector2d<int32_t>(int32_t(texture->getWidth()), int32_t(texture->getHeight()));
    GUIPtr<IGUIImage> image = make<CGUIImage>(this, parentOrRoot(parent), id, rectangle);
    if (text)
        image->setText(text);
    if (useAlphaChannel)
        image->setUseAlphaChannel(true);
    if (texture)
        image->setImage(texture);
    return image;
}

GUIPtr<IGUIImage> CGUIEnvironment::addImage(const Rect& rectangle, IGUIElement* parent, int32_t id, const wchar_t* text)
{
    GUIPtr<IGUIImage> image = make<CGUIImage>(this, parentOrRoot(parent), id, rectangle);
    if (text)
        image->setText(text);
    return image;
}

GUIPtr<IGUICheckBox> CGUIEnvironment::addCheckBox(bool checked, const Rect& rectangle, IGUIElement* parent, int32_t id,
                                                  const wchar_t* text)
{
    GUIPtr<IGUICheckBox> box = make<CGUICheckBox>(checked, this, parentOrRoot(parent), id, rectangle);
    if (text)
        box->setText(text);
    return box;
}

GUIPtr<IGUIListBox> CGUIEnvironment::addListBox(const Rect& rectangle, IGUIElement* parent, int32_t id,
                                                bool drawBackground)
{
    GUIPtr<IGUIListBox> list =
        make<CGUIListBox>(this, parentOrRoot(parent), id, rectangle, true, drawBackground, false);
    // The skin's sprite bank is preferred so that the list matches the other elements; the bank of
    // the built-in font is the fallback, again only for a bitmap font because of the cast. If
    // neither exists, the list keeps the bank it was built with.
    if (CurrentSkin && CurrentSkin->getSpriteBank())
        list->setSpriteBank(CurrentSkin->getSpriteBank());
    else if (const GUIPtr<IGUIFont> font = getBuiltInFont(); font && font->getType() == EGFT_BITMAP)
        list->setSpriteBank(static_cast<CGUIFont*>(font.get())->getSpriteBank());
    return list;
}

GUIPtr<IGUIStaticText> CGUIEnvironment::addStaticText(const wchar_t* text, const Rect& rectangle, bool border,
                                                      bool wordWrap, IGUIElement* parent, int32_t id,
                                                      bool fillBackground)
{
    GUIPtr<IGUIStaticText> label =
        make<CGUIStaticText>(text, border, this, parentOrRoot(parent), id, rectangle, fillBackground);
    label->setWordWrap(wordWrap);
    return label;
}

GUIPtr<IGUIInOutFader> CGUIEnvironment::addInOutFader(const Rect* rectangle, IGUIElement* parent, int32_t id)
{
    // A null rectangle means the whole screen as measured at this moment.
    return make<CGUIInOutFader>(this, parentOrRoot(parent), id, rectangle ? *rectangle : getScreenRect());
}

GUIPtr<IGUITabControl> CGUIEnvironment::addTabControl(const Rect& rectangle, IGUIElement* parent, bool fillBackground,
                                                      bool border, int32_t id)
{
    return make<CGUITabControl>(this, parentOrRoot(parent), rectangle, fillBackground, border, id);
}

GUIPtr<IGUITab> CGUIEnvironment::addTab(const Rect& rectangle, IGUIElement* parent, int32_t id)
{
    return make<CGUITab>(-1, this, parentOrRoot(parent), rectangle, id);
}

GUIPtr<IGUIComboBox> CGUIEnvironment::addComboBox(const Rect& rectangle, IGUIElement* parent, int32_t id)
{
    return make<CGUIComboBox>(this, parentOrRoot(parent), id, rectangle);
}

GUIPtr<IGUIToolBar> CGUIEnvironment::addToolBar(IGUIElement* parent, int32_t id)
{
    return make<CGUIToolBar>(this, parentOrRoot(parent), id, Rect(0, 0, 10, 10));
}

GUIPtr<IGUIContextMenu> CGUIEnvironment::addContextMenu(const Rect& rectangle, IGUIElement* parent, int32_t id)
{
    return make<CGUIContextMenu>(this, parentOrRoot(parent), id, rectangle, true, true);
}

GUIPtr<IGUIContextMenu> CGUIEnvironment::addMenu(IGUIElement* parent, int32_t id)
{
    // Resolved before use because the parent's area is read next. The menu starts at (0, 0), not
    // at the parent's absolute corner, since an element's rectangle is relative to its parent.
    parent = parentOrRoot(parent);
    const Rect& area = parent->getAbsolutePosition();
    return make<CGUIMenu>(this, parent, id, Rect(0, 0, area.getWidth(), area.getHeight()));
}

GUIPtr<IGUITable> CGUIEnvironment::addTable(const Rect& rectangle, IGUIElement* parent, int32_t id, bool drawBackground)
{
    return make<CGUITable>(this, parentOrRoot(parent), id, rectangle, true, drawBackground, false);
}

GUIPtr<IGUIMeshViewer> CGUIEnvironment::addMeshViewer(const Rect& rectangle, IGUIElement* parent, int32_t id,
                                                      const wchar_t* text)
{
    GUIPtr<IGUIMeshViewer> viewer = make<CGUIMeshViewer>(this, parentOrRoot(parent), id, rectangle);
    if (text)
        viewer->setText(text);
    return viewer;
}

GUIPtr<IGUIFileOpenDialog> CGUIEnvironment::addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent,
                                                              int32_t id)
{
    return make<CGUIFileOpenDialog>(title, this, modalParent(modal, parent), id);
}

GUIPtr<IGUIColorSelectDialog> CGUIEnvironment::addColorSelectDialog(const wchar_t* title, bool modal,
                                                                    IGUIElement* parent, int32_t id)
{
    return make<CGUIColorSelectDialog>(title, this, modalParent(modal, parent), id);
}

GUIPtr<IGUIEditBox> CGUIEnvironment::addEditBox(const wchar_t* text, const Rect& rectangle, bool border,
                                                IGUIElement* parent, int32_t id)
{
    return make<CGUIEditBox>(text, border, this, parentOrRoot(parent), id, rectangle);
}

GUIPtr<IGUISpinBox> CGUIEnvironment::addSpinBox(const wchar_t* text, const Rect& rectangle, IGUIElement* parent,
                                                int32_t id)
{
    return make<CGUISpinBox>(text, this, parentOrRoot(parent), id, rectangle);
}

// Attributes of the root

void CGUIEnvironment::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    // Without a skin nothing is written; `readAttributes` then finds no "Skin" entry and leaves
    // the current skin as it is.
    if (!CurrentSkin)
        return;
    out->addEnum("Skin", CurrentSkin->getType(), getSkinTypeNames());
    CurrentSkin->writeAttributes(out, options);
}

void CGUIEnvironment::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    if (in->existsAttribute("Skin"))
    {
        const int32_t type = in->getEnumIndex("Skin", getSkinTypeNames());
        // A new skin is built only if there is none or the type differs; otherwise the present one
        // is kept and just takes over the stored values. The skin must be in place before its
        // attributes are read.
        if (!CurrentSkin || CurrentSkin->getType() != type)
            setSkin(createSkin(type));
        CurrentSkin->readAttributes(in, options);
    }
    // The root's area is taken from the screen, not from the stored attributes, so data saved at
    // another resolution does not change it.
    Root->setScreen(getScreenRect(), false);
}

}  // namespace ombrel::gui
