/*
 * Moves a time through a range by scaled steps, wraps or stops it at the boundaries, and reports
 * the stretches it passes to an event listener. `update` calls `advance` up to twice: a step that
 * crosses a boundary hands back what was left of it, and the second call plays that in the range
 * that is then current. Callbacks may set the time or choose a clip in the middle of a step, and
 * their choice outlasts it.
 */
#include "ombrel/collada/animation/CTimelineController.h"

#include "ombrel/Log.h"
#include "ombrel/core/Text.h"

#include <cmath>

namespace ombrel::collada
{

void CTimelineController::update(float stepMs)
{
    m_boundaryReached = false;
    // The remainder is unscaled, so a speed or clip that the end callback has just set applies to
    // it. What the second call carries is dropped.
    if (const float carry = advance(stepMs); carry > 0.0f)
        advance(carry);
}

float CTimelineController::advance(float stepMs)
{
    const float step = stepMs * m_speed;
    m_timeSetDuringUpdate = false;
    m_lastStep = std::abs(step);

    SMove move{m_time + step};
    if (willCrossBoundary(stepMs))
    {
        m_boundaryReached = true;
        move = m_looping ? wrapAround(step) : stopAtBoundary(step);
    }
    else
    {
        reportStretch(m_time, move.time, step < 0.0f);
    }
    // Until here `m_time` holds the old time, also while the callbacks run; a time that one of
    // them sets wins over the move.
    if (!m_timeSetDuringUpdate)
        m_time = move.time;
    return move.carry;
}

CTimelineController::SMove CTimelineController::wrapAround(float step)
{
    const bool backwards = step < 0.0f;
    const float boundary = backwards ? m_rangeStart : m_rangeEnd;
    const float length = m_rangeEnd - m_rangeStart;
    // In a range of 0 to 1000, a step of 300 from 900 overshoots by 200: the time becomes 0 and
    // 200 is carried. An empty range would make `fmod` return NaN.
    const float overshoot = length != 0.0f ? std::fmod(m_time + step - boundary, length) : 0.0f;
    const SMove move{backwards ? m_rangeEnd : m_rangeStart, unscale(overshoot)};

    reportStretch(m_time, boundary, backwards);
    resetListener();  // or the event fired last would be taken for a repeat in the next round
    reportStretch(move.time, move.time, backwards);
    reportEnd();
    return move;
}

CTimelineController::SMove CTimelineController::stopAtBoundary(float step)
{
    const float boundary = step < 0.0f ? m_rangeStart : m_rangeEnd;
    const float carry = unscale(step - (boundary - m_time));

    reportStretch(m_time, boundary, step < 0.0f);
    if (m_endNotified)
        return {boundary};
    // Set before the callback, because a `setTime` in there must be able to clear it for the next
    // clip. While it is set, further steps rest at the boundary and carry nothing.
    m_endNotified = true;
    reportEnd();
    return {boundary, carry};
}

void CTimelineController::reportStretch(float from, float to, bool backwards)
{
    if (!m_eventListener)
        return;
    if (backwards)
        m_eventListener->dispatchBackwards(from, to);
    else
        m_eventListener->dispatch(from, to, m_rangeStart, m_rangeEnd);
}

void CTimelineController::reportEnd()
{
    // A copy, because the callback may replace itself.
    if (const EndCallback callback = m_endCallback)
        callback(*this);
}

void CTimelineController::resetListener()
{
    if (m_eventListener)
        m_eventListener->reset();
}

bool CTimelineController::willCrossBoundary(float stepMs) const
{
    const float step = stepMs * m_speed;
    // Landing exactly on a boundary does not cross it: 900 plus 100 stays at an end of 1000, and
    // the next step beyond it reports the end.
    return step < 0.0f ? m_time + step < m_rangeStart : m_time + step > m_rangeEnd;
}

void CTimelineController::setTime(float timeMs)
{
    m_time = timeMs;
    m_timeSetDuringUpdate = true;
    m_endNotified = false;
    resetListener();
}

void CTimelineController::setClipTable(std::span<const SAnimationClip> clips, const CColladaDatabase& file)
{
    m_clips = clips;
    m_clipFile = file;
    m_currentClip = 0;
    if (clips.empty())
        setRange(0.0f, 1.0f, false);
    else
        setCurrentClip(0);
}

void CTimelineController::setCurrentClip(int index)
{
    // Without a table any index just rewinds to the start of the range.
    if (!m_clips.empty())
    {
        if (!getClip(index))
            return;
        m_currentClip = index;
        m_rangeStart = getCurrentClipStart();
        m_rangeEnd = getCurrentClipEnd();
    }
    setTime(m_rangeStart);
}

int CTimelineController::setCurrentClip(std::string_view name)
{
    const int index = findClip(name);
    if (index >= 0)
        setCurrentClip(index);
    return index;
}

int CTimelineController::findClip(std::string_view name) const
{
    if (m_clips.empty())
        return 0;
    for (int index = 0; index < getClipCount(); ++index)
    {
        if (core::equalsNoCase(getClipName(index), name))
            return index;
    }
    logf(ELL_ERROR, "Unknown animation clip: %s", std::string(name).c_str());
    return -1;
}

const SAnimationClip* CTimelineController::getClip(int index) const
{
    return index >= 0 && index < getClipCount() ? &m_clips[index] : nullptr;
}

const char* CTimelineController::getClipName(int index) const
{
    const SAnimationClip* clip = getClip(index);
    return clip ? clip->id.c_str() : "";
}

float CTimelineController::getClipStart(int index) const
{
    const SAnimationClip* clip = getClip(index);
    return clip ? static_cast<float>(clip->start) : m_rangeStart;
}

float CTimelineController::getClipEnd(int index) const
{
    const SAnimationClip* clip = getClip(index);
    return clip ? static_cast<float>(clip->end) : m_rangeEnd;
}

float CTimelineController::getCurrentClipReferenceTime() const
{
    const SAnimationClip* clip = getClip(m_currentClip);
    return clip ? static_cast<float>(clip->referenceTime) : m_rangeStart;
}

void CTimelineController::setRange(float start, float end, bool reset)
{
    // With a table only the rewind below takes effect.
    if (m_clips.empty())
    {
        m_rangeStart = start;
        m_rangeEnd = end;
    }
    if (reset)
        setTime(m_rangeStart);
}

void CTimelineController::setEventListener(boost::intrusive_ptr<scene::ITimelineEventListener> listener)
{
    m_eventListener = std::move(listener);
}

void CNoTimelineController::update(float timeMs)
{
    setWrappedTime(*this, timeMs);
}

void setWrappedTime(scene::ITimelineController& timeline, float timeMs)
{
    // With a length of 1000, a time of 2500 becomes 500. The test keeps `fmod` from dividing by
    // zero.
    const double length = timeline.getRangeEnd() - timeline.getRangeStart();
    timeline.setTime(length > 0.0 ? static_cast<float>(std::fmod(double{timeMs}, length)) : 0.0f);
}

}  // namespace ombrel::collada
