/*
 * Finds one sender's events in a stretch of time, and passes an object's registration on to
 * `RewindManager`.
 */
#include "Race/Rewind/IRewindable.h"

#include "Race/Rewind/RewindManager.h"

bool CollectSenderEvents(const std::deque<SRewindEvent>& events, size_t& cursor, int senderId, int lowMs, int highMs,
                         bool holdsHigh, std::vector<const SRewindEvent*>& out)
{
    out.clear();
    if (events.empty() || lowMs == highMs)
        return false;
    // From 100 to 200, the window takes 200 but not 100 when `holdsHigh`, else 100 but not 200.
    const auto inside = [&](int time) {
        return holdsHigh ? time > lowMs && time <= highMs : time >= lowMs && time < highMs;
    };

    if (cursor >= events.size())
        cursor = events.size() - 1;
    // Back past the events at or after `lowMs`, then forward to the first of them, so that events
    // sharing one time are not missed.
    while (cursor > 0 && events[cursor].timeMs >= lowMs)
        --cursor;
    while (cursor + 1 < events.size() && events[cursor].timeMs < lowMs)
        ++cursor;
    for (; cursor < events.size(); ++cursor)
    {
        const SRewindEvent& event = events[cursor];
        if (event.timeMs > highMs)
            break;
        if (event.senderId == senderId && inside(event.timeMs))
            out.push_back(&event);
    }
    if (cursor >= events.size())
        cursor = events.size() - 1;
    return !out.empty();
}

int IRewindable::Register()
{
    return RewindManager::GetInstance().Register(*this);
}

void IRewindable::Unregister(bool keepEvents)
{
    RewindManager::GetInstance().Unregister(m_rewindId, keepEvents);
}
