#pragma once

#include <array>
#include <deque>
#include <vector>

/// Queues touch events, and once a frame sorts them into slots and hands them to `OnTouch`.
class TouchInputManager
{
public:
    static constexpr int kSlotCount = 32;

    enum TouchType
    {
        TouchIgnored = -1,
        TouchBegan = 0,
        TouchMoved = 1,
        TouchEnded = 2,
    };

    /// Pixels of the oriented screen.
    struct Position
    {
        int x = 0;
        int y = 0;
    };

    struct TouchPoint
    {
        Position current;
        Position previous;
        Position start;
        int id = 0;
        int slot = 0;
        bool active = false;

        /// Since the previous position.
        Position getDelta() const { return {current.x - previous.x, current.y - previous.y}; }
        /// From the start.
        float getDistance() const;
    };

    TouchInputManager();
    virtual ~TouchInputManager() = default;
    TouchInputManager(const TouchInputManager&) = delete;
    TouchInputManager& operator=(const TouchInputManager&) = delete;

    void pushEvent(TouchType type, int x, int y, int id) { m_queue.push_back({type, {x, y}, id}); }
    void update();
    /// Drops all touches, unreported, at the end of the next `update`.
    void requestReset() { m_resetRequested = true; }

    /// In the order they began.
    const std::vector<const TouchPoint*>& getActiveTouches() const { return m_active; }
    /// 1 while the fingers spread, -1 while they pinch, otherwise 0.
    int getTwoFingerState() const;

protected:
    virtual void OnTouch(TouchType type, int x, int y, int slot) = 0;

private:
    struct Event
    {
        TouchType type = TouchIgnored;
        Position position;
        int id = 0;
    };

    struct Slot
    {
        TouchPoint touch;
        int releaseFrame = -1;  ///< a slot is not reused in the frame that freed it
    };

    void handle(Event event);
    Slot* findActive(int id);
    Slot* takeFreeSlot(int id);
    void reset();

    std::deque<Event> m_queue;
    std::array<Slot, kSlotCount> m_slots;
    std::vector<const TouchPoint*> m_active;
    Position m_lastPosition;
    bool m_resetRequested = false;
    int m_frame = 0;
};
