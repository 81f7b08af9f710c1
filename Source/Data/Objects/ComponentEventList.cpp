/*
 * Delivers events to listeners while keeping the list unchanged during delivery. Add() and
 * Remove() only queue the change, and ApplyPending() carries it out once no Send() is running. A
 * listener removed during a Send() must therefore stay alive until that ends.
 */
#include "Data/Objects/ComponentEventList.h"

#include "Data/Objects/IComponent.h"

#include <utility>

void ComponentEventList::Add(IComponent& listener)
{
    m_pendingAdditions.push_back(&listener);
    ApplyPending();
}

void ComponentEventList::Remove(IComponent& listener)
{
    m_pendingRemovals.push_back(&listener);
    ApplyPending();
}

void ComponentEventList::Send(int eventId, const void* eventData)
{
    // A listener may call Send() again. Restoring the old value keeps the flag set for the outer
    // loop, so only the outermost call applies the queues.
    const bool wasDispatching = std::exchange(m_dispatching, true);
    for (IComponent* listener : m_listeners)
    {
        if (listener->IsEnabled())
            listener->OnEvent(eventId, eventData);
    }
    m_dispatching = wasDispatching;
    ApplyPending();
}

void ComponentEventList::ApplyPending()
{
    if (m_dispatching)
        return;
    for (IComponent* added : std::exchange(m_pendingAdditions, {}))
        m_listeners.push_back(added);
    for (IComponent* removed : std::exchange(m_pendingRemovals, {}))
        std::erase(m_listeners, removed);
}
