/*
 * Keeps the tree of GUI elements and works out where each one lies, what part of it shows, and
 * which one a point, an id or the tab order leads to. A parent holds counted references to its
 * children, while a child points back with a plain pointer that is cleared when the two part.
 * Geometry flows from DesiredRect, the wanted place, through alignment and size limits to
 * RelativeRect, then to AbsoluteRect and ClipRect, and on down to the children. The order of the
 * child list matters: later children are drawn later and are hit first. Events that an element
 * doesn't handle climb to its parent.
 */
#include "ombrel/gui/IGUIElement.h"

#include "dravo/core/Globals.h"
#include "dravo/event/EventManager.h"
#include "ombrel/io/IAttributes.h"

#include <algorithm>
#include <utility>

namespace ombrel
{

GUIEvent::GUIEvent()
{
    type = static_cast<uint16_t>(getEventType());
}

GUIEvent::GUIEvent(gui::IGUIElement* caller, gui::E_GUI_EVENT_TYPE eventType, gui::IGUIElement* element) : GUIEvent()
{
    Caller = caller;
    Element = element;
    EventType = eventType;
}

int GUIEvent::getEventType()
{
    // The static keeps the id between calls, and a negative value means that the type still has to
    // be registered.
    static int registered = -1;
    if (registered < 0)
        dravo::GetGlobals()->GetEventManager().RegisterEventType(registered, "ombrel::GUIEvent", sizeof(GUIEvent));
    return registered;
}

}  // namespace ombrel

namespace ombrel::gui
{

const char* const kGUIElementTypeNames[EGUIET_COUNT + 1] = {
    "button",     "checkBox",    "comboBox",       "contextMenu",
    "menu",       "editBox",     "fileOpenDialog", "colorSelectDialog",
    "inOutFader", "image",       "listBox",        "meshViewer",
    "messageBox", "modalScreen", "scrollBar",      "spinBox",
    "staticText", "tab",         "tabControl",     "table",
    "toolbar",    "window",      nullptr};

// The order must follow E_GUI_ALIGNMENT, since readAlignment casts a position in this list
// straight to the enum.
const char* const kGUIAlignmentNames[5] = {"upperLeft", "lowerRight", "center", "scale", nullptr};

namespace
{

/// One edge after the parent changed size by `change`, or scaled to `parentSize`.
int32_t alignEdge(E_GUI_ALIGNMENT alignment, int32_t edge, int32_t change, float parentSize, float fraction)
{
    // If a parent grows from 200 to 260, an edge at 100 moves to 160 with lower-right alignment
    // and to 130 with centre alignment. A scaled edge ignores its old position: a fraction of 0.25
    // puts it at 65.
    switch (alignment)
    {
    case EGUIA_LOWERRIGHT: return edge + change;
    case EGUIA_CENTER: return edge + change / 2;
    case EGUIA_SCALE: return static_cast<int32_t>(parentSize * fraction);
    default: return edge;
    }
}

E_GUI_ALIGNMENT readAlignment(const io::IAttributes& in, const char* name)
{
    return static_cast<E_GUI_ALIGNMENT>(in.getEnumIndex(name, kGUIAlignmentNames));
}

}  // namespace

IGUIElement::IGUIElement(E_GUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                         const core::rect<int32_t>& rectangle)
    : RelativeRect(rectangle), AbsoluteRect(rectangle), ClipRect(rectangle), DesiredRect(rectangle), Id(id),
      Environment(environment), Type(type)
{
    if (!parent)
        return;
    // Joining the parent here means that its child list already refers to the element before a
    // derived constructor has run.
    parent->addChild(this);
    LastParentRect = parent->AbsoluteRect;
    AbsoluteRect = rectangle + parent->AbsoluteRect.UpperLeft;
    ClipRect = AbsoluteRect;
    clipToParent(parent->ClipRect);
}

IGUIElement::~IGUIElement()
{
    // A child may outlive this element through a reference held elsewhere, so its back pointer
    // must not be left dangling.
    for (const ElementPtr& child : Children)
        child->Parent = nullptr;
}

bool IGUIElement::OnEvent(const dravo::CoreEvent& event)
{
    // An unhandled event climbs until an ancestor answers true; past the topmost element the
    // answer is false.
    return Parent ? Parent->OnEvent(event) : false;
}

void IGUIElement::clipToParent(const core::rect<int32_t>& parentClip)
{
    ClipRect.LowerRight.X = std::min(ClipRect.LowerRight.X, parentClip.LowerRight.X);
    ClipRect.LowerRight.Y = std::min(ClipRect.LowerRight.Y, parentClip.LowerRight.Y);
    ClipRect.UpperLeft.X = std::max(ClipRect.UpperLeft.X, parentClip.UpperLeft.X);
    ClipRect.UpperLeft.Y = std::max(ClipRect.UpperLeft.Y, parentClip.UpperLeft.Y);
    // Rectangles that don't overlap would leave the upper left beyond the lower right. Pulling it
    // back gives an empty area: 50 to 80 clipped by 0 to 40 becomes 40 to 40.
    if (ClipRect.UpperLeft.Y > ClipRect.LowerRight.Y)
        ClipRect.UpperLeft.Y = ClipRect.LowerRight.Y;
    if (ClipRect.UpperLeft.X > ClipRect.LowerRight.X)
        ClipRect.UpperLeft.X = ClipRect.LowerRight.X;
}

void IGUIElement::updateAbsoluteRect()
{
    core::rect<int32_t> parentRect;
    core::rect<int32_t> parentClip;
    if (Parent)
    {
        parentRect = Parent->AbsoluteRect;
        // An element with NoClip may reach beyond its parent but is still cut at the topmost
        // element's clip area.
        if (NoClip)
        {
            const IGUIElement* root = this;
            while (root->Parent)
                root = root->Parent;
            parentClip = root->ClipRect;
        }
        else
            parentClip = Parent->ClipRect;
    }

    // Alignment works on the change in the parent's size since the last update, not on the size
    // itself.
    const int32_t dx = parentRect.getWidth() - LastParentRect.getWidth();
    const int32_t dy = parentRect.getHeight() - LastParentRect.getHeight();
    const float fw = (LeftAlign == EGUIA_SCALE || RightAlign == EGUIA_SCALE) ? float(parentRect.getWidth()) : 0.0f;
    const float fh = (TopAlign == EGUIA_SCALE || BottomAlign == EGUIA_SCALE) ? float(parentRect.getHeight()) : 0.0f;

    DesiredRect.UpperLeft.X = alignEdge(LeftAlign, DesiredRect.UpperLeft.X, dx, fw, ScaleRect.UpperLeft.X);
    DesiredRect.LowerRight.X = alignEdge(RightAlign, DesiredRect.LowerRight.X, dx, fw, ScaleRect.LowerRight.X);
    DesiredRect.UpperLeft.Y = alignEdge(TopAlign, DesiredRect.UpperLeft.Y, dy, fh, ScaleRect.UpperLeft.Y);
    DesiredRect.LowerRight.Y = alignEdge(BottomAlign, DesiredRect.LowerRight.Y, dy, fh, ScaleRect.LowerRight.Y);

    // The limits are applied to RelativeRect only. DesiredRect keeps the wanted size, so the
    // element returns to it once the limits allow.
    RelativeRect = DesiredRect;
    const int32_t w = DesiredRect.getWidth();
    const int32_t h = DesiredRect.getHeight();
    if (w < MinSize.Width)
        RelativeRect.LowerRight.X = RelativeRect.UpperLeft.X + MinSize.Width;
    if (h < MinSize.Height)
        RelativeRect.LowerRight.Y = RelativeRect.UpperLeft.Y + MinSize.Height;
    // A maximum of 0 means no limit in that direction.
    if (MaxSize.Width != 0 && w > MaxSize.Width)
        RelativeRect.LowerRight.X = RelativeRect.UpperLeft.X + MaxSize.Width;
    if (MaxSize.Height != 0 && h > MaxSize.Height)
        RelativeRect.LowerRight.Y = RelativeRect.UpperLeft.Y + MaxSize.Height;
    if (RelativeRect.LowerRight.X < RelativeRect.UpperLeft.X)
        std::swap(RelativeRect.LowerRight.X, RelativeRect.UpperLeft.X);
    if (RelativeRect.LowerRight.Y < RelativeRect.UpperLeft.Y)
        std::swap(RelativeRect.LowerRight.Y, RelativeRect.UpperLeft.Y);

    AbsoluteRect = RelativeRect + parentRect.UpperLeft;
    ClipRect = AbsoluteRect;
    // Without a parent there is no outer clip area, so the element's own rectangle is used and
    // clipping changes nothing.
    if (!Parent)
        parentClip = AbsoluteRect;
    if (!IgnoreAllClipping)
        clipToParent(parentClip);

    // Must be stored after the change was applied, or the next update would add the same change
    // again. The children come last because they read this element's finished AbsoluteRect and
    // ClipRect.
    LastParentRect = parentRect;
    for (const ElementPtr& child : Children)
        child->updateAbsoluteRect();
}

bool IGUIElement::isPointInside(const core::vector2d<int32_t>& point) const
{
    // All four edges count as inside, so an area from 10 to 20 includes 20.
    return point.X >= ClipRect.UpperLeft.X && point.X <= ClipRect.LowerRight.X && point.Y >= ClipRect.UpperLeft.Y &&
           point.Y <= ClipRect.LowerRight.Y;
}

void IGUIElement::addChild(IGUIElement* child)
{
    if (!child)
        return;
    // The old parent may hold the last reference, so this one keeps the child alive while it
    // changes lists.
    const ElementPtr keep(child);
    child->remove();
    // Taking the present rectangle as the last one seen keeps the child's next update from
    // treating the new parent's size as a change. The child's absolute position isn't recomputed
    // here.
    child->LastParentRect = AbsoluteRect;
    child->Parent = this;
    Children.push_back(keep);
}

void IGUIElement::removeChild(IGUIElement* child)
{
    const auto entry =
        std::find_if(Children.begin(), Children.end(), [child](const ElementPtr& e) { return e.get() == child; });
    if (entry == Children.end())
        return;
    // The pointer is cleared before the erase, which may destroy the child.
    child->Parent = nullptr;
    Children.erase(entry);
}

void IGUIElement::remove()
{
    if (!Parent)
        return;
    // Keeps the element alive until the call ends. If the parent held the last reference, the
    // element is destroyed on return, so a caller that needs it afterwards must hold its own.
    const ElementPtr keep(this);
    Parent->removeChild(this);
}

void IGUIElement::draw()
{
    if (!Visible)
        return;
    // A child may leave the tree while it draws.
    const std::list<ElementPtr> children = Children;
    for (const ElementPtr& child : children)
        child->draw();
}

void IGUIElement::afterDraw(uint32_t timeMs)
{
    if (!Visible)
        return;
    // Iterates over a copy for the same reason as draw: the list may change during the calls, and
    // the copy also keeps the children alive.
    const std::list<ElementPtr> children = Children;
    for (const ElementPtr& child : children)
        child->afterDraw(timeMs);
}

void IGUIElement::move(const core::vector2d<int32_t>& offset)
{
    // Starts from DesiredRect, not the limited RelativeRect, so that repeated moves don't turn a
    // size limit into the wanted size.
    setRelativeRect(DesiredRect + offset);
}

void IGUIElement::setText(const std::string& text)
{
    // Each byte becomes one character from 0 to 255, with no UTF-8 decoding. Where char is signed,
    // a byte such as 0xE9 is widened to a negative value, and the cast brings it back to 0xE9.
    Text.assign(text.begin(), text.end());
    for (wchar_t& c : Text)
        c = static_cast<unsigned char>(c);
}

bool IGUIElement::bringToFront(IGUIElement* element)
{
    const auto entry =
        std::find_if(Children.begin(), Children.end(), [element](const ElementPtr& e) { return e.get() == element; });
    if (entry == Children.end())
        return false;
    // The end of the list is drawn last and searched first by findElementAt. Splicing moves the
    // node itself, so no reference is released on the way.
    Children.splice(Children.end(), Children, entry);
    return true;
}

IGUIElement::ElementPtr IGUIElement::findElementById(int32_t id, bool searchChildren) const
{
    // Searches depth first: a child, then everything below it, then the next sibling. The element
    // itself isn't tested.
    for (const ElementPtr& child : Children)
    {
        if (child->getID() == id)
            return child;
        if (searchChildren)
            if (ElementPtr found = child->findElementById(id, true))
                return found;
    }
    return nullptr;
}

const char* IGUIElement::getTypeName() const
{
    // The root kind (23) and the unlisted kind (255) lie outside the table and must not index it.
    if (Type >= 0 && Type < EGUIET_COUNT)
        return kGUIElementTypeNames[Type];
    return "unknown";
}

void IGUIElement::recalculateScaleRect(const core::rect<int32_t>& rectangle)
{
    if (!Parent)
        return;
    const float w = float(Parent->AbsoluteRect.getWidth());
    const float h = float(Parent->AbsoluteRect.getHeight());
    // Stores scaled edges as fractions of the parent's size: an edge at 50 in a parent 200 wide
    // gives 0.25, which becomes 75 when the parent grows to 300. Other edges keep their old
    // fraction, which alignEdge doesn't use.
    if (LeftAlign == EGUIA_SCALE)
        ScaleRect.UpperLeft.X = float(rectangle.UpperLeft.X) / w;
    if (RightAlign == EGUIA_SCALE)
        ScaleRect.LowerRight.X = float(rectangle.LowerRight.X) / w;
    if (TopAlign == EGUIA_SCALE)
        ScaleRect.UpperLeft.Y = float(rectangle.UpperLeft.Y) / h;
    if (BottomAlign == EGUIA_SCALE)
        ScaleRect.LowerRight.Y = float(rectangle.LowerRight.Y) / h;
}

void IGUIElement::setRelativeRect(const core::rect<int32_t>& rectangle)
{
    // The fractions have to be renewed before the update, which would otherwise put scaled edges
    // back at their old places.
    recalculateScaleRect(rectangle);
    DesiredRect = rectangle;
    updateAbsoluteRect();
}

void IGUIElement::setAlignment(E_GUI_ALIGNMENT left, E_GUI_ALIGNMENT right, E_GUI_ALIGNMENT top, E_GUI_ALIGNMENT bottom)
{
    LeftAlign = left;
    RightAlign = right;
    TopAlign = top;
    BottomAlign = bottom;
    // Changing the alignment moves nothing by itself; it only prepares the fractions for the next
    // update.
    recalculateScaleRect(DesiredRect);
}

void IGUIElement::setMinSize(core::dimension2d<int32_t> size)
{
    // Sizes below 1 are raised to 1, so a minimum can't be switched off with 0 as the maximum can.
    MinSize = {std::max(size.Width, 1), std::max(size.Height, 1)};
    updateAbsoluteRect();
}

void IGUIElement::setMaxSize(core::dimension2d<int32_t> size)
{
    MaxSize = size;
    updateAbsoluteRect();
}

IGUIElement::ElementPtr IGUIElement::findElementAt(const core::vector2d<int32_t>& point)
{
    if (!Visible)
        return nullptr;
    // Goes backwards to find the topmost child first. Children are asked before the element's own
    // area is tested, so one that reaches outside it can still be hit, while an invisible element
    // hides its whole subtree.
    for (auto child = Children.rbegin(); child != Children.rend(); ++child)
        if (ElementPtr hit = (*child)->findElementAt(point))
            return hit;
    return isPointInside(point) ? ElementPtr(this) : nullptr;
}

void IGUIElement::setTabOrder(int32_t index)
{
    if (index >= 0)
    {
        TabOrder = index;
        return;
    }
    // A negative index asks for a free place after the highest order found. The own order is reset
    // first so that its old value doesn't count. A tab group is numbered among the groups of the
    // whole tree, any other element within its nearest group.
    TabOrder = 0;
    IGUIElement* start = nullptr;
    if (TabGroup)
    {
        start = this;
        while (start->Parent)
            start = start->Parent;
    }
    else
        start = findTabGroup();
    if (!start)
        return;
    ElementPtr first;
    ElementPtr closest;
    // The reverse search from -1 is used for `first`, which ends up as the element with the
    // highest order: with 0, 3 and 5 present, the new order is 6.
    start->findNextTabElement(-1, true, TabGroup, first, closest, true);
    if (first)
        TabOrder = first->TabOrder + 1;
}

IGUIElement* IGUIElement::findTabGroup()
{
    IGUIElement* element = this;
    while (element && !element->TabGroup)
        element = element->Parent;
    return element;
}

// Answers true as soon as the direct neighbour in the order is found. Otherwise `closest` holds
// the nearest order in the direction and `first` the one to wrap around to, the lowest going
// forward and the highest in reverse. Going forward from 4 with orders 2, 7 and 9, `closest` is 7
// and `first` is 2. Both are carried through the recursion, so the caller should pass them in
// empty.
bool IGUIElement::findNextTabElement(int32_t startOrder, bool reverse, bool group, ElementPtr& first,
                                     ElementPtr& closest, bool includeInvisible) const
{
    int32_t wanted = reverse ? startOrder - 1 : startOrder + 1;
    // Starting in reverse from -1 needs a target above the orders in use, so that the walk covers
    // the tree instead of stopping early.
    if (reverse && startOrder == -1)
        wanted = 1073741824;

    for (const ElementPtr& child : Children)
    {
        // A search for ordinary elements doesn't enter nested tab groups, which have an order of
        // their own.
        if ((!child->Visible && !includeInvisible) || (!group && child->TabGroup))
            continue;
        if (child->TabStop && child->TabGroup == group)
        {
            const int32_t order = child->TabOrder;
            if (order == wanted)
            {
                closest = child;
                return true;
            }
            if (!closest)
            {
                if ((reverse && order < startOrder) || (!reverse && order > startOrder))
                    closest = child;
            }
            else if ((reverse && order > closest->TabOrder && order < startOrder) ||
                     (!reverse && order < closest->TabOrder && order > startOrder))
                closest = child;
            if (!first || (reverse && first->TabOrder < order) || (!reverse && first->TabOrder > order))
                first = child;
        }
        if (child->findNextTabElement(startOrder, reverse, group, first, closest, false))
            return true;
    }
    return false;
}

bool IGUIElement::isAncestorOf(const IGUIElement* element) const
{
    if (!element)
        return false;
    if (!element->Parent)
        return element == this;
    for (const IGUIElement* ancestor = element->Parent; ancestor; ancestor = ancestor->Parent)
        if (ancestor == this)
            return true;
    return false;
}

void IGUIElement::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* /*options*/) const
{
    out->addInt("Id", Id);
    out->addString("Name", Name.c_str());
    out->addStringW("Caption", getText());
    // Writes the wanted rectangle rather than the limited one, so that reading it back with other
    // limits still starts from the intended size.
    out->addRect("Rect", DesiredRect);
    out->addVector2di("MinSize", core::vector2di(MinSize.Width, MinSize.Height));
    out->addVector2di("MaxSize", core::vector2di(MaxSize.Width, MaxSize.Height));
    out->addBool("NoClip", NoClip);
    out->addBool("IgnoreAllClipping", IgnoreAllClipping);
    out->addEnum("LeftAlign", LeftAlign, kGUIAlignmentNames);
    out->addEnum("RightAlign", RightAlign, kGUIAlignmentNames);
    out->addEnum("TopAlign", TopAlign, kGUIAlignmentNames);
    out->addEnum("BottomAlign", BottomAlign, kGUIAlignmentNames);
    out->addBool("Visible", Visible);
    out->addBool("Enabled", Enabled);
    out->addBool("TabStop", TabStop);
    out->addBool("TabGroup", TabGroup);
    out->addInt("TabOrder", TabOrder);
}

void IGUIElement::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* /*options*/)
{
    setID(in->getInt("Id"));
    setName(in->getString("Name").c_str());
    setText(in->getStringW("Caption").c_str());
    setVisible(in->getBool("Visible"));
    setEnabled(in->getBool("Enabled"));
    TabStop = in->getBool("TabStop");
    TabGroup = in->getBool("TabGroup");
    // Assigned directly because setTabOrder would replace a negative value with a newly chosen
    // order.
    TabOrder = in->getInt("TabOrder");

    const core::vector2di maxSize = in->getVector2di("MaxSize");
    setMaxSize({maxSize.X, maxSize.Y});
    const core::vector2di minSize = in->getVector2di("MinSize");
    setMinSize({minSize.X, minSize.Y});

    NoClip = in->getBool("NoClip");
    IgnoreAllClipping = in->getBool("IgnoreAllClipping");
    setAlignment(readAlignment(*in, "LeftAlign"), readAlignment(*in, "RightAlign"), readAlignment(*in, "TopAlign"),
                 readAlignment(*in, "BottomAlign"));
    // Comes last because the fractions of scaled edges are computed from this rectangle and need
    // the alignments just read. The earlier size setters have updated the layout with the old
    // rectangle, and this call replaces that result.
    setRelativeRect(in->getRect("Rect"));
}

}  // namespace ombrel::gui
