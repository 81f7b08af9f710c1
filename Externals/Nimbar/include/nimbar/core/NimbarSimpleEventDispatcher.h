#pragma once

#include <map>
#include <vector>

namespace nimbar
{

/// Listeners per integer event id. A dispatch calls the active listeners of the id in registration order, each with
/// its own copy of the payload; changes made during a dispatch take effect from the next one. Not locked: one thread
/// at a time registers and dispatches.
template <typename T>
class NimbarSimpleEventDispatcher
{
public:
    /// The result is ignored.
    using Callback = bool (*)(void* user, bool flag, T payload);

    struct SCallback
    {
        Callback callback = nullptr;
        void* user = nullptr;  ///< not owned
        bool active = true;
    };

    /// A pair registered before is made active again in its old place; a new one is appended.
    void RegisterEventListener(int eventId, Callback callback, void* user)
    {
        std::vector<SCallback>& listeners = m_listeners[eventId];
        for (SCallback& listener : listeners)
        {
            if (listener.callback == callback && listener.user == user)
            {
                listener.active = true;
                return;
            }
        }
        listeners.push_back({callback, user, true});
    }

    /// Every entry of the user, under every id, stops being called; entries are kept.
    void UnregisterListener(void* user)
    {
        for (auto& [eventId, listeners] : m_listeners)
        {
            for (SCallback& listener : listeners)
            {
                if (listener.user == user)
                    listener.active = false;
            }
        }
    }

    virtual void Dispatch(int eventId, bool flag, T payload)
    {
        const auto found = m_listeners.find(eventId);
        if (found == m_listeners.end())
            return;
        const std::vector<SCallback> snapshot = found->second;
        for (const SCallback& listener : snapshot)
        {
            if (listener.active)
                listener.callback(listener.user, flag, payload);
        }
    }

protected:
    ~NimbarSimpleEventDispatcher() = default;

private:
    std::map<int, std::vector<SCallback>> m_listeners;
};

}  // namespace nimbar
