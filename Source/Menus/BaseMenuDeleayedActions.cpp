/*
 * Guards a first-in, first-out queue with one mutex, held only while the queue itself is touched.
 */
#include "Menus/BaseMenuDeleayedActions.h"

#include <mutex>

void BaseMenuDeleayedActions::AddAction(const DelayedAction& action)
{
    const std::scoped_lock lock(m_mutex);
    m_actions.push_back(action);
}

void BaseMenuDeleayedActions::ProcessNextAction()
{
    DelayedAction action;
    {
        const std::scoped_lock lock(m_mutex);
        if (m_actions.empty())
            return;
        action = std::move(m_actions.front());
        m_actions.pop_front();
    }
    OnDelayedAction(action);
}

size_t BaseMenuDeleayedActions::GetPendingActionCount() const
{
    const std::scoped_lock lock(m_mutex);
    // Only a snapshot: another thread may post as soon as the lock is released.
    return m_actions.size();
}
