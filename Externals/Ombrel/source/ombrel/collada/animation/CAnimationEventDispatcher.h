#pragma once

#include "ombrel/scene/ITimelineController.h"

#include <functional>

namespace ombrel::collada
{
struct SAnimationEventTrack;
class CKeyTimes;

struct SAnimationEvent
{
    float delay = 0.0f;  ///< ms of the clip that were played since the event's key
    const char* name = nullptr;
};

using AnimationEventCallback = std::function<void(const SAnimationEvent&)>;

/// Fires the named events of a scene file's event track as a timeline passes them.
class CAnimationEventDispatcher : public scene::ITimelineEventListener
{
public:
    /// The track must outlive its use here. Until a callback is set, events are logged as unhandled.
    explicit CAnimationEventDispatcher(const SAnimationEventTrack& track);

    void setEventTrack(const SAnimationEventTrack& track);
    void setCallback(AnimationEventCallback callback) { m_callback = std::move(callback); }

    /// Both ends count, but a key that ended one stretch does not fire again at the start of the next.
    /// With `from` after `to` the stretch runs through the end of the range.
    void dispatch(float from, float to, float rangeStart, float rangeEnd) override;
    void dispatchBackwards(float from, float to) override;
    void reset() override { m_lastFiredKey = kNoKey; }

    /// Fires every event of the stretch, whatever was fired before.
    void fireBetween(float from, float to);
    /// The time in ms of the last key with that event; -1 when there is none.
    int getEventTime(std::string_view name) const;

private:
    static constexpr int kNoKey = -1;

    bool canFire() const;
    CKeyTimes getKeyTimes() const;
    int findFirstFrom(float timeMs) const { return countKeysBelow(toKeyTime(timeMs)); }
    int findLastUpTo(float timeMs) const { return countKeysBelow(toKeyTime(timeMs) + 1) - 1; }
    int64_t toKeyTime(float timeMs) const;
    int countKeysBelow(int64_t keyTime) const;
    /// Keys `first` to `last`; a `direction` of -1 counts down.
    void fire(int first, int last, float referenceTime, int direction = 1);

    const SAnimationEventTrack* m_track = nullptr;
    AnimationEventCallback m_callback;
    int m_lastFiredKey = kNoKey;
};

}  // namespace ombrel::collada
