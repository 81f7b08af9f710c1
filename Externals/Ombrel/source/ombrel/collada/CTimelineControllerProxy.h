/*
 * Presents a shared timeline controller as one of its own by forwarding commands and queries to
 * it, and keeps copies of its time and range in the inherited fields. Commands that can move the
 * time or range are followed by a fresh copy; changes made directly on the shared controller show
 * up at the next update.
 */
#pragma once

#include "ombrel/scene/ITimelineController.h"

namespace ombrel::collada
{

/// Lets an animator follow and steer the timeline of another, which alone advances it and gets its events.
class CTimelineControllerProxy final : public scene::ITimelineController
{
public:
    // The shared controller must not be null, as the body reads from it at once.
    explicit CTimelineControllerProxy(boost::intrusive_ptr<ITimelineController> shared) : m_shared(std::move(shared))
    {
        follow();
    }

    // The step is ignored, because applying it here too would advance the shared time twice. If
    // this runs before the shared controller is advanced, the copies show the previous time until
    // the next call.
    void update(float /*step*/) override { follow(); }
    bool willCrossBoundary(float step) const override { return m_shared->willCrossBoundary(step); }

    void setTime(float time) override
    {
        m_shared->setTime(time);
        follow();
    }

    void setCurrentClip(int index) override
    {
        m_shared->setCurrentClip(index);
        follow();
    }

    int setCurrentClip(std::string_view name) override
    {
        // The index is kept so that the copies can be refreshed before returning.
        const int index = m_shared->setCurrentClip(name);
        follow();
        return index;
    }

    void setRange(float start, float end, bool reset) override
    {
        m_shared->setRange(start, end, reset);
        follow();
    }

    int findClip(std::string_view name) const override { return m_shared->findClip(name); }
    int getClipCount() const override { return m_shared->getClipCount(); }
    const char* getClipName(int index) const override { return m_shared->getClipName(index); }
    float getClipStart(int index) const override { return m_shared->getClipStart(index); }
    float getClipEnd(int index) const override { return m_shared->getClipEnd(index); }
    int getCurrentClip() const override { return m_shared->getCurrentClip(); }
    float getCurrentClipReferenceTime() const override { return m_shared->getCurrentClipReferenceTime(); }
    // Looping and speed have no copy here, so no refresh is needed.
    void setLooping(bool looping) override { m_shared->setLooping(looping); }
    bool isLooping() const override { return m_shared->isLooping(); }
    void setSpeed(float factor) override { m_shared->setSpeed(factor); }
    float getSpeed() const override { return m_shared->getSpeed(); }

private:
    void follow()
    {
        m_time = m_shared->getTime();
        m_rangeStart = m_shared->getRangeStart();
        m_rangeEnd = m_shared->getRangeEnd();
    }

    boost::intrusive_ptr<ITimelineController> m_shared;
};

}  // namespace ombrel::collada
