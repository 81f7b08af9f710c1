/*
 * Routes events to receivers, either at once through SendEvent or later through a queue that
 * PostEvent fills and DispatchEvents empties. Both ways meet in SendEvent, which lets the app or
 * the input device refuse an event before Deliver offers it to the receivers in order of priority.
 * A map from type to size and serializer tells how many bytes to copy. The queue, the receiver
 * list and later changes to the map are guarded by m_lock, which is released before a receiver is
 * called.
 */
#include "dravo/event/EventManager.h"

#include "dravo/app/App.h"
#include "dravo/event/Macro.h"
#include "dravo/input/InputDevice.h"
#include "dravo/thread/ScopedLock.h"
#include "event/BuiltInEvents.h"
#include "host/Log.h"

#include <algorithm>
#include <optional>

namespace dravo
{
namespace
{

// Relies on the enum keeping mouse, key, gamepad and touchpad types in one unbroken run; a type
// added inside it is sent through its device too.
bool IsDeviceEvent(int type)
{
    return type >= IET_MOUSE_BTN_DOWN && type <= IET_TOUCHPAD_ENDED && type != IET_GAMEPAD_CONNECTION;
}

/// Lying flat leaves the picture as it is, and so cannot be refused.
bool ApplyOrientation(OrientationEvent::Value value)
{
    App* app = App::GetInstance();
    if (!app || value < OrientationEvent::Portrait || value > OrientationEvent::LandscapeRight)
        return true;
    // The app takes a mask with one bit per orientation, so value 2 becomes 4.
    return app->SetOrientation(1 << value);
}

}  // namespace

// Names given to RegisterEventType are not looked up: each number from FirstUserEventType upwards
// gives "UserEvent".
const char* GetEventTypeName(int type)
{
    const auto* found = std::ranges::find(kBuiltInEvents, type, &BuiltInEvent::type);
    if (found != std::end(kBuiltInEvents))
        return found->name;
    return type >= FirstUserEventType ? "UserEvent" : "Unknown";
}

EventManager::EventManager()
{
    for (const BuiltInEvent& event : kBuiltInEvents)
    {
        // The number after '#' is the type, so a type numbered 7 would end in "#7".
        const std::string name = std::string("dravo::") + event.name + '#' + std::to_string(event.type);
        m_types[event.type] = {name, event.serializable ? &m_serializer : nullptr, event.size};
    }
}

bool EventManager::SendEvent(const CoreEvent& event)
{
    // The app must accept the orientation first; if it refuses, no receiver hears of the change
    // and the result is false.
    if (event.type == AET_ORIENTATION)
        return ApplyOrientation(event.As<OrientationEvent>().value) && Deliver(event);
    if (!IsDeviceEvent(event.type))
        return Deliver(event);

    // The device completes the event with what only it knows, such as the modifier keys.
    CoreEvent::DataType copy(event, GetSize(event.type));
    auto& input = copy.Get().As<InputEvent>();
    return (!input.device || input.device->OnEvent(input)) && Deliver(input);
}

// Stores a copy, so the caller's event may go out of scope at once. The copy needs the registered
// size, which is why an unknown type is logged and dropped.
void EventManager::PostEvent(const CoreEvent& event)
{
    const size_t size = GetSize(event.type);
    if (size == 0)
        return host::LogFormat(host::LogLevel::Error, "dravo", "event type %d is not registered", event.type);

    const ScopedLock lock(m_lock);
    m_queue.emplace_back(event, size).Get().flags |= CoreEvent::kPosted;
}

void EventManager::DispatchEvents()
{
    // Macros run before the queue, so what they play arrives ahead of posted events. The index and
    // the fresh size() allow a macro callback to add or remove macros during the loop.
    for (size_t i = 0; i < m_macros.size(); ++i)
        m_macros[i]->Update();

    // Takes one event per lock, so receivers can post while an event is being sent. Events posted
    // that way are handled in this same call, which ends only when the queue is empty.
    const auto takeFirst = [this]() -> std::optional<CoreEvent::DataType> {
        const ScopedLock lock(m_lock);
        if (m_queue.empty())
            return std::nullopt;
        const CoreEvent::DataType first = m_queue.front();
        m_queue.pop_front();
        return first;
    };
    while (auto slot = takeFirst())
        SendEvent(slot->Get());
}

void EventManager::AddEventReceiver(EventReceiver* receiver, int priority, const std::vector<int>& types)
{
    // Adding a receiver again replaces its old priority and types, so it has one entry at most.
    RemoveEventReceiver(receiver);
    const ScopedLock lock(m_lock);
    // The list runs from high to low priority, with equals in order of arrival: adding 3 to 5, 3,
    // 3, 1 places it just before the 1.
    const auto place = std::ranges::upper_bound(m_receivers, priority, std::greater(), &EventReceiverData::priority);
    m_receivers.insert(place, {receiver, priority, types});
}

void EventManager::RemoveEventReceiver(EventReceiver* receiver)
{
    const ScopedLock lock(m_lock);
    std::erase_if(m_receivers, [&](const EventReceiverData& entry) { return entry.receiver == receiver; });
}

// Writes the new number into the caller's variable, so a second call with that variable returns
// the same number and registers nothing. A size outside the limits gives -1 and leaves the
// variable as it was.
int EventManager::RegisterEventType(int& type, std::string_view name, size_t size)
{
    if (type >= FirstUserEventType)
        return type;
    if (size < sizeof(CoreEvent) || size > CoreEvent::kMaxSize)
        return -1;

    const ScopedLock lock(m_lock);
    type = m_nextUserType++;
    m_types[type] = {std::string(name), nullptr, size};
    return type;
}

// Null means either an unknown type or one that has no serializer.
const AppEventSerializer* EventManager::GetSerializer(int type) const
{
    const ScopedLock lock(m_lock);
    const auto found = m_types.find(type);
    return found == m_types.end() ? nullptr : found->second.serializer;
}

bool EventManager::Deliver(const CoreEvent& event)
{
    // Receivers may add and remove receivers, so the audience is fixed first and each is checked again in its turn.
    std::vector<EventReceiver*> audience;
    {
        const ScopedLock lock(m_lock);
        for (const EventReceiverData& entry : m_receivers)
        {
            if (entry.types.empty() || std::ranges::count(entry.types, event.type) != 0)
                audience.push_back(entry.receiver);
        }
    }
    // Stops at the first receiver that returns true. IsRegistered must come first, because a
    // receiver removed by an earlier one may already be destroyed and must not be touched.
    return std::ranges::any_of(audience, [&](EventReceiver* receiver) {
        return IsRegistered(receiver) && receiver->IsEnabled() && receiver->OnEvent(event);
    });
}

bool EventManager::IsRegistered(const EventReceiver* receiver) const
{
    const ScopedLock lock(m_lock);
    return std::ranges::count(m_receivers, receiver, &EventReceiverData::receiver) != 0;
}

// Returns 0 for an unknown type, which callers have to handle before copying.
size_t EventManager::GetSize(int type) const
{
    const ScopedLock lock(m_lock);
    const auto found = m_types.find(type);
    return found == m_types.end() ? 0 : found->second.size;
}

}  // namespace dravo
