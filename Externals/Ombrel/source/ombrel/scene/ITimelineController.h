#pragma once

#include "ombrel/IReferenceCounted.h"

#include <functional>
#include <string_view>

namespace ombrel::scene
{

/// Turns what an animator is told each frame into a time. All times are milliseconds.
class ITimeController : public IReferenceCounted
{
public:
    virtual void update(float /*step*/) {}
    virtual bool willCrossBoundary(float /*step*/) const { return false; }

    float getTime() const { return m_time; }
    virtual void setTime(float time) { m_time = time; }

protected:
    float m_time = 0.0f;
};

/// Learns which stretches of a timeline were played.
class ITimelineEventListener : public IReferenceCounted
{
public:
    virtual void dispatch(float from, float to, float rangeStart, float rangeEnd) = 0;
    /// The stretch was played from the later time `from` down to `to`.
    virtual void dispatchBackwards(float from, float to) = 0;
    /// The time has jumped.
    virtual void reset() = 0;
};

/// A time that moves through a range, which may be one of several named clips.
class ITimelineController : public ITimeController
{
public:
    using EndCallback = std::function<void(ITimelineController&)>;

    virtual void setCurrentClip(int index) = 0;
    /// Both answer the clip's index, or -1.
    virtual int setCurrentClip(std::string_view name) = 0;
    virtual int findClip(std::string_view name) const = 0;

    virtual int getClipCount() const = 0;
    virtual const char* getClipName(int index) const = 0;
    virtual float getClipStart(int index) const = 0;
    virtual float getClipEnd(int index) const = 0;
    float getClipDuration(int index) const { return getClipEnd(index) - getClipStart(index); }

    virtual int getCurrentClip() const = 0;
    virtual float getCurrentClipReferenceTime() const = 0;
    float getCurrentClipStart() const { return getClipStart(getCurrentClip()); }
    float getCurrentClipEnd() const { return getClipEnd(getCurrentClip()); }
    float getCurrentClipDuration() const { return getClipDuration(getCurrentClip()); }

    /// With `reset` the time goes to the start.
    virtual void setRange(float start, float end, bool reset) = 0;
    float getRangeStart() const { return m_rangeStart; }
    float getRangeEnd() const { return m_rangeEnd; }

    virtual void setLooping(bool looping) = 0;
    virtual bool isLooping() const { return false; }
    virtual void setSpeed(float /*factor*/) {}
    virtual float getSpeed() const { return 1.0f; }

    virtual void setEventListener(boost::intrusive_ptr<ITimelineEventListener> /*listener*/) {}
    /// Called when the time reaches a boundary of the range; may be empty.
    void setEndCallback(EndCallback callback) { m_endCallback = std::move(callback); }

protected:
    EndCallback m_endCallback;
    float m_rangeStart = 0.0f;
    float m_rangeEnd = 0.0f;
};

}  // namespace ombrel::scene
