#pragma once

#include "App/Core/Mutex.h"

#include <cstdint>
#include <deque>
#include <string>

/// The mailbox of a menu: listeners post events from any thread, and the menu's own update takes one a frame on the
/// game thread, where it may call into its movie.
class BaseMenuDeleayedActions
{
public:
    struct DelayedAction
    {
        int32_t m_id = 0;  ///< the producer's request or notification code
        bool m_success = false;
        int32_t m_param = -1;
        std::string m_string;
    };

    BaseMenuDeleayedActions() = default;
    BaseMenuDeleayedActions(const BaseMenuDeleayedActions&) = delete;
    BaseMenuDeleayedActions& operator=(const BaseMenuDeleayedActions&) = delete;

    /// Any thread. Nothing is merged: an event posted twice runs twice.
    void AddAction(const DelayedAction& action);
    /// Game thread: takes the oldest action off the queue and then runs it, without holding the lock, so that the
    /// handler may post again.
    void ProcessNextAction();
    /// The handler; ignores every action unless a menu replaces it.
    virtual void OnDelayedAction(const DelayedAction& /*action*/) {}

    size_t GetPendingActionCount() const;

protected:
    /// Queued actions are dropped unhandled.
    virtual ~BaseMenuDeleayedActions() = default;

private:
    std::deque<DelayedAction> m_actions;
    mutable Mutex m_mutex;
};
