/*
 * Keeps weak references to objects and passes time steps and liveness marks on to them. Emptied
 * entries stay in the array until `add` fills them again.
 */
#include "swfplayer/core/WeakPtrList.h"

namespace swfplayer
{

// The whole list is searched for a duplicate before a free entry is used. Null adds nothing: it
// either matches a free entry or fails the last test.
void WeakPtrList::add(ASObject* object)
{
    WeakPtr<ASObject>* lastFree = nullptr;
    for (WeakPtr<ASObject>& entry : m_entries)
    {
        if (entry.get() == object)
            return;
        if (!entry.get())
            lastFree = &entry;
    }
    if (lastFree)
        *lastFree = object;
    else if (object)
        m_entries.push_back(object);
}

void WeakPtrList::remove(const ASObject* object)
{
    for (WeakPtr<ASObject>& entry : m_entries)
        if (entry.get() == object)
            entry.reset();
}

void WeakPtrList::advanceAll(float seconds) const
{
    forEach([seconds](ASObject& member) { member.doActions(seconds); });
}

void WeakPtrList::markAllAlive() const
{
    forEach([](ASObject& member) { member.thisAlive(); });
}

}  // namespace swfplayer
