#pragma once

#include "swfplayer/builtins/ASEvent.h"
#include "swfplayer/core/function/ASFunction.h"

namespace swfplayer
{

/// An object with event listeners; the base of every display object.
class ASEventDispatcher : public Typed<SWFType::EventDispatcher>
{
public:
    using Typed::Typed;

    /// Higher priorities run first, equal ones in the order of adding. Adding a listener again moves it. A weak
    /// listener runs only while the object that it is bound to lives.
    void addListener(const String& type, const ASValue& listener, bool useCapture = false, int priority = 0,
                     bool weak = false);
    void removeListener(const String& type, const ASValue& listener, bool useCapture = false);
    bool hasListener(const String& type, bool useCapture = false) const;

    /// Runs this object's listeners for the event's phase. A bubbling event then goes on through the event parents.
    virtual void invokeListeners(ASEvent& event);

    /// A display object's parent.
    virtual ASEventDispatcher* getEventParent() const { return nullptr; }

    void markReferences() override;
    void clearRefs(int collectionId) override;

private:
    /// The references are weak; it is the collector's marking that keeps a strong listener alive.
    struct Listener
    {
        WeakPtr<ASFunction> function;
        WeakPtr<ASObject> boundObject;
        int priority = 0;
        bool weak = false;

        bool isOrphan() const { return weak && !boundObject.get(); }
    };

    using ListenerTable = StringHash<Array<Listener>, String>;

    static Listener toListener(const ASValue& value);
    ListenerTable& tableFor(bool useCapture) { return useCapture ? m_captureListeners : m_listeners; }
    void runOwnListeners(ASEvent& event);

    ListenerTable m_captureListeners;
    ListenerTable m_listeners;
};

/// Takes the event through its three phases: down the display list to the target, and up again.
void dispatchBubblingEvent(ASEventDispatcher& target, ASEvent& event);

}  // namespace swfplayer
