/*
 * Replays the queued touches once per update into a fixed set of slots, and reports each accepted
 * one through OnTouch with its slot number in place of its id. The list of active touches points
 * into the slots, so the slots must stay where they are. A requested reset waits until the queue
 * has been worked off.
 */
#include "dravo/input/TouchInputManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace
{

using Position = TouchInputManager::Position;
using TouchPoint = TouchInputManager::TouchPoint;

// The frame counter restarts at 1 after reaching 2,000,000,000, which is still below the limit of
// a 32-bit int.
constexpr int kLastFrame = 1'999'999'999;

/// The squared distance of two fingers, or twice the area between the first three.
int64_t Spread(const std::vector<const TouchPoint*>& touches, Position TouchPoint::*when)
{
    const Position a = touches[0]->*when;
    const Position b = touches[1]->*when;
    const int64_t dx = b.x - a.x;
    const int64_t dy = b.y - a.y;
    if (touches.size() == 2)
        return dx * dx + dy * dy;
    const Position c = touches[2]->*when;
    return std::abs(dx * (c.y - a.y) - dy * (c.x - a.x));
}

}  // namespace

float TouchInputManager::TouchPoint::getDistance() const
{
    return std::hypot(static_cast<float>(current.x - start.x), static_cast<float>(current.y - start.y));
}

TouchInputManager::TouchInputManager()
{
    for (int i = 0; i < kSlotCount; ++i)
        m_slots[i].touch.slot = i;
}

void TouchInputManager::update()
{
    m_frame = m_frame > kLastFrame ? 1 : m_frame + 1;
    while (!m_queue.empty())
    {
        // The event is copied out and removed first, so a handler may change the queue.
        const Event event = m_queue.front();
        m_queue.pop_front();
        handle(event);
    }
    if (std::exchange(m_resetRequested, false))
        reset();
}

int TouchInputManager::getTwoFingerState() const
{
    if (m_active.size() < 2)
        return 0;
    const int64_t change = Spread(m_active, &TouchPoint::current) - Spread(m_active, &TouchPoint::previous);
    // Gives 1 when the fingers move apart, -1 when they close in and 0 otherwise. Only the sign
    // matters, so squares will do: from 100 to 120 units apart, 10000 grows to 14400 and the
    // result is 1.
    return (change > 0) - (change < 0);
}

void TouchInputManager::handle(Event event)
{
    Slot* slot = findActive(event.id);
    const bool wasActive = slot != nullptr;
    if (!wasActive && event.type == TouchBegan)
        slot = takeFreeSlot(event.id);
    if (!slot)
        return;

    TouchPoint& touch = slot->touch;
    switch (event.type)
    {
    case TouchBegan:
        touch.start = touch.previous = touch.current = event.position;
        // A second begin for an id that is already down keeps its slot and is reported as a move,
        // though its start position is set anew.
        if (wasActive)
            event.type = TouchMoved;
        break;
    case TouchMoved: touch.previous = std::exchange(touch.current, event.position); break;
    case TouchEnded:
        touch.active = false;
        slot->releaseFrame = m_frame;
        std::erase(m_active, &touch);
        break;
    default: return;
    }
    m_lastPosition = event.position;
    OnTouch(event.type, event.position.x, event.position.y, touch.slot);
}

TouchInputManager::Slot* TouchInputManager::findActive(int id)
{
    for (const TouchPoint* touch : m_active)
    {
        if (touch->id == id)
            return &m_slots[touch->slot];
    }
    return nullptr;
}

TouchInputManager::Slot* TouchInputManager::takeFreeSlot(int id)
{
    for (Slot& slot : m_slots)
    {
        // A slot released in this frame is passed over until the next update, so one slot number
        // does not stand for two touches within a frame. With no slot left the new touch is
        // dropped.
        if (slot.touch.active || slot.releaseFrame == m_frame)
            continue;
        slot.touch.id = id;
        slot.touch.active = true;
        m_active.push_back(&slot.touch);
        return &slot;
    }
    return nullptr;
}

// Active touches are dropped without an OnTouch call for their end.
void TouchInputManager::reset()
{
    m_queue.clear();
    m_active.clear();
    for (Slot& slot : m_slots)
    {
        slot.touch.active = false;
        slot.releaseFrame = -1;
    }
}
