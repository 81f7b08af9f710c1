/*
 * Turns the movement of a timeline into callback calls, one for each event name on the keys it
 * passes. Times are converted to the track's stored unit, a binary search turns them into key
 * indices, and fire walks from the first to the last. m_lastFiredKey carries the end of one
 * stretch over to the next, so dispatch and dispatchBackwards depend on earlier calls, while
 * fireBetween neither reads nor changes it.
 */
#include "ombrel/collada/animation/CAnimationEventDispatcher.h"

#include "ombrel/Log.h"
#include "ombrel/collada/animation/tracks/SAnimationAccessor.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

void logUnhandledEvent(const SAnimationEvent& event)
{
    log("Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback");
    log(event.name);
}

}  // namespace

CAnimationEventDispatcher::CAnimationEventDispatcher(const SAnimationEventTrack& track)
    : m_track(&track), m_callback(&logUnhandledEvent)
{
}

void CAnimationEventDispatcher::setEventTrack(const SAnimationEventTrack& track)
{
    m_track = &track;
    // The remembered key is an index into the old track and could suppress the wrong key of the
    // new one.
    reset();
}

void CAnimationEventDispatcher::dispatch(float from, float to, float rangeStart, float rangeEnd)
{
    if (from == to || !canFire())
        return;
    // A callback may drop the last outside reference to this object; this one keeps the members
    // valid until the call returns.
    const boost::intrusive_ptr<CAnimationEventDispatcher> keepAlive(this);
    int first = findFirstFrom(from);
    if (first == m_lastFiredKey)
        ++first;
    if (from > to)
    {
        // With a range of 0 to 1000, a step from 900 to 100 and a key at 950, the reference is
        // 1100 and the delay 150 ms.
        fire(first, findLastUpTo(rangeEnd), rangeEnd + (to - rangeStart));
        first = findFirstFrom(rangeStart);
    }
    // Stored before firing, so that a reset made by a callback is not overwritten.
    m_lastFiredKey = findLastUpTo(to);
    fire(first, m_lastFiredKey, to);
}

void CAnimationEventDispatcher::dispatchBackwards(float from, float to)
{
    if (from == to || !canFire())
        return;
    const boost::intrusive_ptr<CAnimationEventDispatcher> keepAlive(this);
    int first = findLastUpTo(from);
    if (first == m_lastFiredKey)
        --first;
    m_lastFiredKey = findFirstFrom(to);
    fire(first, m_lastFiredKey, to, -1);
}

void CAnimationEventDispatcher::fireBetween(float from, float to)
{
    const boost::intrusive_ptr<CAnimationEventDispatcher> keepAlive(this);
    if (canFire())
        fire(findFirstFrom(from), findLastUpTo(to), to);
}

int CAnimationEventDispatcher::getEventTime(std::string_view name) const
{
    if (getKeyTimeSize(m_track->timeEncoding) == 0)
        return 0;
    const CKeyTimes times = getKeyTimes();
    for (int key = times.getCount() - 1; key >= 0; --key)
    {
        if (std::ranges::any_of(m_track->keys[key].names, [name](const auto& text) { return text.c_str() == name; }))
            return core::truncateToInt(times.getMilliseconds(key));
    }
    return -1;
}

bool CAnimationEventDispatcher::canFire() const
{
    return m_callback && getKeyTimeSize(m_track->timeEncoding) != 0;
}

CKeyTimes CAnimationEventDispatcher::getKeyTimes() const
{
    return {m_track->timeEncoding, m_track->keyTimes.get(), static_cast<int>(m_track->keyCount)};
}

int64_t CAnimationEventDispatcher::toKeyTime(float timeMs) const
{
    return core::truncateToInt((timeMs + 0.5f) / getKeyTimes().getUnit());
}

int CAnimationEventDispatcher::countKeysBelow(int64_t keyTime) const
{
    // With stored key times 0, 100, 100 and 200, a keyTime of 100 gives 1 and 101 gives 3, so
    // findFirstFrom picks key 1 and findLastUpTo key 2.
    const CKeyTimes times = getKeyTimes();
    int low = 0;
    for (int high = times.getCount(); low < high;)
    {
        const int middle = low + (high - low) / 2;
        if (times.getStored(middle) < keyTime)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void CAnimationEventDispatcher::fire(int first, int last, float referenceTime, int direction)
{
    if ((last - first) * direction < 0)
        return;
    // The callback may switch to another track, or replace itself.
    const SAnimationEventTrack& track = *m_track;
    const CKeyTimes times = getKeyTimes();
    const AnimationEventCallback callback = m_callback;
    for (int key = first; key != last + direction; key += direction)
    {
        // Going backwards from 250 to 150 past a key at 200 gives (150 - 200) * -1, a delay of 50
        // ms.
        const float delay = (referenceTime - times.getMilliseconds(key)) * static_cast<float>(direction);
        for (const auto& name : track.keys[key].names)
            callback({delay, name.c_str()});
    }
}

}  // namespace ombrel::collada
