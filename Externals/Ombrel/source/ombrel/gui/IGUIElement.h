#pragma once

#include "dravo/event/EventReceiver.h"
#include "ombrel/core/dimension2d.h"
#include "ombrel/core/rect.h"
#include "ombrel/gui/GUITypes.h"
#include "ombrel/io/IAttributeExchangingObject.h"

#include <boost/intrusive_ptr.hpp>

#include <list>
#include <string>

namespace ombrel::gui
{

class IGUIEnvironment;

/// The base of every GUI element. An element owns its children, places itself from a desired rectangle, four edge
/// alignments and size limits relative to its parent, clips itself to its parent, and answers hit tests. Elements are
/// used on the framework's main thread only.
class IGUIElement : public dravo::EventReceiver, public virtual io::IAttributeExchangingObject
{
public:
    using ElementPtr = boost::intrusive_ptr<IGUIElement>;

    /// `rectangle` is relative to the parent; a given parent takes the element as its last child.
    IGUIElement(E_GUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                const core::rect<int32_t>& rectangle);
    ~IGUIElement() override;
    IGUIElement(const IGUIElement&) = delete;
    IGUIElement& operator=(const IGUIElement&) = delete;

    /// Hands the event to the parent; false without one.
    bool OnEvent(const dravo::CoreEvent& event) override;
    /// Places the element from its desired rectangle, then its children.
    virtual void updateAbsoluteRect();
    /// Both edges of the clip rectangle count as inside.
    virtual bool isPointInside(const core::vector2d<int32_t>& point) const;
    virtual void addChild(IGUIElement* child);
    virtual void removeChild(IGUIElement* child);
    /// Leaves the parent; the element dies when nothing else holds it.
    virtual void remove();
    virtual void draw();
    /// Runs after drawing, once a frame, with the engine's virtual time.
    virtual void afterDraw(uint32_t timeMs);
    virtual void move(const core::vector2d<int32_t>& offset);
    virtual bool isVisible() const { return Visible; }
    virtual void setVisible(bool visible) { Visible = visible; }
    virtual bool isSubElement() const { return SubElement; }
    virtual void setSubElement(bool subElement) { SubElement = subElement; }
    virtual bool isEnabled() const { return Enabled; }
    virtual void setEnabled(bool enabled) { Enabled = enabled; }
    virtual void setText(const wchar_t* text) { Text = text ? text : L""; }
    /// Each byte becomes one character.
    virtual void setText(const std::string& text);
    virtual const wchar_t* getText() const { return Text.c_str(); }
    virtual void setToolTipText(const wchar_t* text) { ToolTipText = text ? text : L""; }
    virtual const std::wstring& getToolTipText() const { return ToolTipText; }
    virtual int32_t getID() const { return Id; }
    virtual void setID(int32_t id) { Id = id; }
    virtual const char* getName() const { return Name.c_str(); }
    virtual void setName(const char* name) { Name = name ? name : ""; }
    /// Moves a child to the end of the list, so that it draws last; false when it is not a child.
    virtual bool bringToFront(IGUIElement* element);
    virtual const std::list<ElementPtr>& getChildren() const { return Children; }
    /// Depth first, in list order; with `searchChildren` a child's subtree is searched before the next child.
    virtual ElementPtr findElementById(int32_t id, bool searchChildren = false) const;
    virtual const char* getTypeName() const;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    void setRelativeRect(const core::rect<int32_t>& rectangle);
    /// Does not place the element again; the caller does when it needs to.
    void setAlignment(E_GUI_ALIGNMENT left, E_GUI_ALIGNMENT right, E_GUI_ALIGNMENT top, E_GUI_ALIGNMENT bottom);
    void setMinSize(core::dimension2d<int32_t> size);
    void setMaxSize(core::dimension2d<int32_t> size);
    /// The topmost visible element under the point; disabled elements are hit too.
    ElementPtr findElementAt(const core::vector2d<int32_t>& point);
    /// A negative index puts the element after the highest tab order in its tab group.
    void setTabOrder(int32_t index);
    int32_t getTabOrder() const { return TabOrder; }
    void setTabStop(bool tabStop) { TabStop = tabStop; }
    bool isTabStop() const { return TabStop; }
    void setTabGroup(bool tabGroup) { TabGroup = tabGroup; }
    bool isTabGroup() const { return TabGroup; }
    void setNotClipped(bool noClip) { NoClip = noClip; }
    void setIgnoreAllClipping(bool ignore) { IgnoreAllClipping = ignore; }
    /// This element or the first of its ancestors that is a tab group, or null.
    IGUIElement* findTabGroup();
    /// The tab search over the descendants; true when a child has exactly the wanted order.
    bool findNextTabElement(int32_t startOrder, bool reverse, bool group, ElementPtr& first, ElementPtr& closest,
                            bool includeInvisible = false) const;
    /// A root counts as its own ancestor.
    bool isAncestorOf(const IGUIElement* element) const;

    IGUIElement* getParent() const { return Parent; }
    E_GUI_ELEMENT_TYPE getType() const { return Type; }
    const core::rect<int32_t>& getRelativePosition() const { return RelativeRect; }
    const core::rect<int32_t>& getAbsolutePosition() const { return AbsoluteRect; }
    const core::rect<int32_t>& getAbsoluteClippingRect() const { return ClipRect; }
    const core::rect<int32_t>& getDesiredRect() const { return DesiredRect; }
    IGUIEnvironment* getEnvironment() const { return Environment; }

protected:
    /// Keeps the scale fractions of scale-aligned edges for a rectangle in the parent.
    void recalculateScaleRect(const core::rect<int32_t>& rectangle);
    /// Clips `ClipRect` to `parentClip`, in the order that keeps it inside.
    void clipToParent(const core::rect<int32_t>& parentClip);

    std::list<ElementPtr> Children;  ///< drawing order; the last is the topmost
    std::string Name;
    IGUIElement* Parent = nullptr;  ///< not counted
    core::rect<int32_t> RelativeRect;
    core::rect<int32_t> AbsoluteRect;          ///< screen pixels
    core::rect<int32_t> ClipRect;              ///< screen pixels that the element draws to and is hit in
    core::rect<int32_t> DesiredRect;           ///< as the user last set it; alignment moves its edges
    core::rect<int32_t> LastParentRect;        ///< the parent's rectangle at the last placement
    core::rect<float> ScaleRect;               ///< edges aligned "scale", as fractions of the parent's size
    core::dimension2d<int32_t> MaxSize{0, 0};  ///< 0: no limit
    core::dimension2d<int32_t> MinSize{1, 1};
    bool Visible = true;
    bool Enabled = true;
    bool SubElement = false;  ///< part of a compound element; not written to GUI files
    bool NoClip = false;      ///< clips against the root instead of the parent
    bool IgnoreAllClipping = false;
    std::wstring Text;
    std::wstring ToolTipText;
    int32_t Id = 0;
    bool TabStop = false;
    int32_t TabOrder = -1;
    bool TabGroup = false;
    E_GUI_ALIGNMENT LeftAlign = EGUIA_UPPERLEFT;
    E_GUI_ALIGNMENT RightAlign = EGUIA_UPPERLEFT;
    E_GUI_ALIGNMENT TopAlign = EGUIA_UPPERLEFT;
    E_GUI_ALIGNMENT BottomAlign = EGUIA_UPPERLEFT;
    IGUIEnvironment* Environment = nullptr;  ///< not counted
    E_GUI_ELEMENT_TYPE Type = EGUIET_ELEMENT;
};

}  // namespace ombrel::gui
