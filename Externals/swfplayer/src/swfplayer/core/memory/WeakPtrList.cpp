/*
 * Keeps a list of weak references whose places are reused rather than erased, so a dead or removed
 * member leaves a gap. Counting and indexing skip the gaps, and an index is therefore not a
 * position in `m_entries`. Events, method calls and time steps go out through `forEach`.
 */
#include "swfplayer/core/memory/WeakPtrList.h"

#include "swfplayer/core/function/ASEnvironment.h"
#include "swfplayer/core/function/ASFunction.h"

#include <algorithm>
#include <cstdlib>

namespace swfplayer
{

void WeakPtrList::add(ASObject* object)
{
    // The search runs to the end before a gap is filled, because the object may be listed behind
    // it. With A, gap, B, gap, a new C lands in the fourth place.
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

int WeakPtrList::count() const
{
    return static_cast<int>(std::ranges::count_if(m_entries, &WeakPtr<ASObject>::get));
}

ASObject* WeakPtrList::getAt(int index) const
{
    // `index` drops only at living members. With A, gap, B, index 1 becomes 0 at A, the gap is
    // passed over, and B is returned. A negative index matches nothing.
    for (const WeakPtr<ASObject>& entry : m_entries)
        if (index >= 0 && entry.get() && index-- == 0)
            return entry.get();
    return nullptr;
}

ASObject* WeakPtrList::getByName(const String& name) const
{
    return getAt(numberToInt(static_cast<double>(std::strtol(name.c_str(), nullptr, 10))));
}

void WeakPtrList::listIndices(Array<ASValue>& indices) const
{
    for (int index = 0, end = count(); index < end; ++index)
        indices.push_back(index);
}

void WeakPtrList::notify(const EventId& event) const
{
    forEach([&event](ASObject& member) { member.onEvent(event); });
}

void WeakPtrList::broadcast(const String& methodName, ASEnvironment& env, std::span<const ASValue> arguments) const
{
    const int stackSize = env.stack.size();
    env.pushArguments(arguments);
    // The arguments are pushed once, and each call is pointed at the same first one.
    const int firstArg = env.topIndex();
    forEach([&](ASObject& member) {
        if (ASValue method; member.readMember(methodName, method))
            call_method(method, &env, &member, static_cast<int>(arguments.size()), firstArg, "???");
    });
    env.stack.truncate(stackSize);
}

void WeakPtrList::advanceAll(float seconds) const
{
    forEach([seconds](ASObject& member) { member.doActions(seconds); });
}

void WeakPtrList::markAllAlive() const
{
    // Not `forEach`: a member may look at its own reference count.
    for (const WeakPtr<ASObject>& entry : m_entries)
        markAlive(entry.get());
}

}  // namespace swfplayer
