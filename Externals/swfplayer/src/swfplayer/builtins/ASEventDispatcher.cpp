/*
 * Keeps an object's listeners in two tables, one for the capturing phase and one for the others,
 * each mapping an event type to a list in falling order of priority. dispatchBubblingEvent runs
 * the capturing phase from the outermost ancestor inwards, then leaves the target and the climb
 * through the parents to invokeListeners. The event carries the state of the dispatch: its phase
 * picks the table, and its bubbles and stopImmediate flags, which listeners can change, end the
 * walk. During a collection, markReferences keeps strong listeners alive and clearRefs drops
 * references to what was not reached.
 */
#include "swfplayer/builtins/ASEventDispatcher.h"

namespace swfplayer
{
namespace
{

/// Room for the listeners and ancestors of an ordinary dispatch without allocating.
constexpr int kInlineCount = 32;

}  // namespace

ASEventDispatcher::Listener ASEventDispatcher::toListener(const ASValue& value)
{
    ASFunction* function = value.toFunction();
    ASObject* boundObject = nullptr;
    // boundObject stays null unless getMethod sets it. The function and the bound object together
    // identify a listener when it is removed.
    value.getMethod(function, boundObject);
    return {function, boundObject};
}

void ASEventDispatcher::addListener(const String& type, const ASValue& listener, bool useCapture, int priority,
                                    bool weak)
{
    // Without this, adding the same listener twice would run it twice. It also lets a second call
    // change the priority.
    removeListener(type, listener, useCapture);
    Listener added = toListener(listener);
    added.priority = priority;
    added.weak = weak;

    ListenerTable& table = tableFor(useCapture);
    Array<Listener>* known = table.get(type);
    Array<Listener>& listeners = known ? *known : table.add(type, {});
    // Finds the first listener of strictly lower priority, or the end. With priorities 5, 0, 0 in
    // the list, a new 3 goes to index 1 and a new 0 goes last.
    const auto place =
        std::ranges::find_if(listeners, [priority](const Listener& other) { return other.priority < priority; });
    listeners.insert(static_cast<int>(place - listeners.begin()), std::move(added));
    onMemberSet(type, {});
}

void ASEventDispatcher::removeListener(const String& type, const ASValue& listener, bool useCapture)
{
    Array<Listener>* listeners = tableFor(useCapture).get(type);
    const Listener removed = toListener(listener);
    for (int i = 0; listeners && i < listeners->size(); ++i)
    {
        const Listener& other = (*listeners)[i];
        // Priority and the weak flag play no part in the match. addListener keeps each pair unique
        // within a list, so the search can stop at the first hit.
        if (other.function.get() == removed.function.get() && other.boundObject.get() == removed.boundObject.get())
            return listeners->erase(i);
    }
}

bool ASEventDispatcher::hasListener(const String& type, bool useCapture) const
{
    const Array<Listener>* listeners = (useCapture ? m_captureListeners : m_listeners).get(type);
    // Removing the last listener leaves an empty list in the table, so finding the type is not
    // enough.
    return listeners && !listeners->empty();
}

void ASEventDispatcher::invokeListeners(ASEvent& event)
{
    // The Ptr holds a reference, so a listener cannot free the object before its parent is read.
    for (Ptr<ASEventDispatcher> current = this;;)
    {
        current->runOwnListeners(event);
        current = current->getEventParent();
        // Tested after the object's own listeners, so they run even if the event does not bubble,
        // and a listener that clears bubbles stops the climb here. While capturing,
        // dispatchBubblingEvent does the walking, so each call covers one object.
        if (!current || !event.bubbles || event.phase == ASEvent::Phase::Capturing)
            return;
        event.phase = ASEvent::Phase::Bubbling;
    }
}

void ASEventDispatcher::runOwnListeners(ASEvent& event)
{
    if (!event.target.get())
        event.target = this;
    const Array<Listener>* listeners = tableFor(event.phase == ASEvent::Phase::Capturing).get(event.type);
    if (!listeners)
        return;

    // Listeners may add and remove listeners, and may raise a shared event anew.
    Array<Listener, kInlineCount> snapshot;
    // Because of the copy, a listener added during the dispatch waits for the next one, and one
    // removed during it can still run.
    snapshot.append(*listeners);
    const String type = event.type;
    const ASValue argument = &event;

    event.currentTarget = this;
    // The flag is read before each call, so stopping immediately also cuts off the rest of this
    // list. A null function is one that has been collected.
    for (const Listener& listener : snapshot)
        if (!event.stopImmediate && listener.function.get() && !listener.isOrphan())
            callFunction(getPlayer(), listener.function.get(), listener.boundObject.get(), {&argument, 1},
                         type.c_str());
    event.currentTarget.reset();
}

void ASEventDispatcher::markReferences()
{
    ASObject::markReferences();
    for (ListenerTable* table : {&m_captureListeners, &m_listeners})
    {
        for (auto& entry : *table)
        {
            Array<Listener>& listeners = entry.value;
            // Runs backwards so that erasing an entry does not shift those still to be visited.
            for (int i = listeners.size() - 1; i >= 0; --i)
            {
                if (listeners[i].isOrphan())
                {
                    listeners.erase(i);
                }
                else if (!listeners[i].weak)
                {
                    markAlive(listeners[i].function.get());
                    markAlive(listeners[i].boundObject.get());
                }
            }
        }
    }
}

void ASEventDispatcher::clearRefs(int collectionId)
{
    ASObject::clearRefs(collectionId);
    for (ListenerTable* table : {&m_captureListeners, &m_listeners})
    {
        for (auto& entry : *table)
        {
            for (Listener& listener : entry.value)
            {
                // Clearing a weak listener's bound object makes it an orphan, which the next
                // markReferences erases.
                clearIfUnreached(listener.function, collectionId);
                clearIfUnreached(listener.boundObject, collectionId);
            }
        }
    }
}

void dispatchBubblingEvent(ASEventDispatcher& target, ASEvent& event)
{
    // Capturing listeners could release the target, which is still needed after them.
    const Ptr<ASEventDispatcher> held = &target;
    event.phase = ASEvent::Phase::Capturing;
    // Set before the walk, since otherwise the first ancestor to run its listeners would become
    // the target.
    event.target = &target;

    // Collected from the target upwards before any listener runs, so changes to the display list
    // do not alter the path. For a child in a parent in a root it holds child, parent, root, and
    // the loop below runs it in reverse.
    Array<Ptr<ASEventDispatcher>, kInlineCount> capturePath;
    if (target.is(SWFType::Character))
        for (ASEventDispatcher* object = &target; object; object = object->getEventParent())
            if (object->hasListener(event.type, true))
                capturePath.push_back(object);
    for (int i = capturePath.size() - 1; i >= 0 && event.bubbles && !event.stopImmediate; --i)
        capturePath[i]->invokeListeners(event);

    // An event stopped while capturing never reaches the target's ordinary listeners. One that
    // arrives with bubbles false ends here too, so callers must send it to invokeListeners
    // instead.
    if (!event.bubbles)
        return;
    event.phase = ASEvent::Phase::AtTarget;
    target.invokeListeners(event);
}

}  // namespace swfplayer
