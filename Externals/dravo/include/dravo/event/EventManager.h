#pragma once

#include "dravo/event/AppEventSerializer.h"
#include "dravo/event/EventReceiver.h"
#include "dravo/thread/SpinLock.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dravo
{

class Macro;

/// Offers each event to the receivers, highest priority first and equal ones in the order they were added, until one
/// handles it. `PostEvent` is safe on any thread; delivery and the receivers belong to the thread of the update.
class EventManager
{
public:
    static constexpr int kFrameworkPriority = 200;

    EventManager();

    /// Delivers at once; true when a receiver handled it. An input event first updates its device, and an orientation
    /// event the application; either may refuse it.
    bool SendEvent(const CoreEvent& event);
    /// Queues a copy for `DispatchEvents`. The type must be registered.
    void PostEvent(const CoreEvent& event);
    /// Runs the macros, then delivers the queue, including what is posted meanwhile.
    void DispatchEvents();

    /// No `types` means all. Adding a receiver again replaces its entry.
    void AddEventReceiver(EventReceiver* receiver, int priority, const std::vector<int>& types = {});
    void RemoveEventReceiver(EventReceiver* receiver);

    /// Gives `type` the next user type, unless it already holds one, and answers it; -1 when `size` is not that of an
    /// event. `size` is the record's `sizeof`.
    int RegisterEventType(int& type, std::string_view name, size_t size);

    /// Null for a type without a binary form.
    const AppEventSerializer* GetSerializer(int type) const;

private:
    friend class Macro;

    struct TypeInfo
    {
        std::string name;
        const AppEventSerializer* serializer = nullptr;
        size_t size = 0;
    };

    struct EventReceiverData
    {
        EventReceiver* receiver = nullptr;
        int priority = 0;
        std::vector<int> types;
    };

    bool Deliver(const CoreEvent& event);
    bool IsRegistered(const EventReceiver* receiver) const;
    size_t GetSize(int type) const;

    AppEventSerializer m_serializer;
    mutable SpinLock m_lock;
    std::deque<CoreEvent::DataType> m_queue;
    std::map<int, TypeInfo> m_types;
    std::vector<EventReceiverData> m_receivers;  ///< in the order of delivery
    int m_nextUserType = FirstUserEventType;
    std::vector<Macro*> m_macros;
};

}  // namespace dravo
