#pragma once

#include <vector>

class IComponent;

/// The components that listen to one of another component's events.
class ComponentEventList
{
public:
    /// During a Send() these two take effect when it ends.
    void Add(IComponent& listener);
    void Remove(IComponent& listener);

    /// Calls each enabled listener, in the order in which they were added.
    void Send(int eventId, const void* eventData);

private:
    void ApplyPending();

    std::vector<IComponent*> m_listeners;
    std::vector<IComponent*> m_pendingAdditions;
    std::vector<IComponent*> m_pendingRemovals;
    bool m_dispatching = false;
};
