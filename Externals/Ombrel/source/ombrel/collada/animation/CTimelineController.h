#pragma once

#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/scene/ITimelineController.h"

#include <span>

namespace ombrel::collada
{

/// A timeline that each update moves by a step times its speed. It loops unless told otherwise.
class CTimelineController : public scene::ITimelineController
{
public:
    void update(float stepMs) override;
    bool willCrossBoundary(float stepMs) const override;
    void setTime(float timeMs) override;

    /// Selects the first clip; without clips the range becomes 0 to 1. The table lies in `file`.
    void setClipTable(std::span<const SAnimationClip> clips, const CColladaDatabase& file);

    /// Restarts at the clip's start. An index that the table lacks is ignored.
    void setCurrentClip(int index) override;
    int setCurrentClip(std::string_view name) override;
    /// Ignores case. Without a table every name means clip 0, which is the whole range.
    int findClip(std::string_view name) const override;
    int getClipCount() const override { return static_cast<int>(m_clips.size()); }
    const char* getClipName(int index) const override;
    float getClipStart(int index) const override;
    float getClipEnd(int index) const override;
    int getCurrentClip() const override { return m_currentClip; }
    /// The pose that relative animation is measured from; without a table, the start of the range.
    float getCurrentClipReferenceTime() const override;

    /// With a clip table the range stays that of the current clip.
    void setRange(float start, float end, bool reset) override;
    void setLooping(bool looping) override { m_looping = looping; }
    bool isLooping() const override { return m_looping; }
    void setSpeed(float factor) override { m_speed = factor; }
    float getSpeed() const override { return m_speed; }
    void setEventListener(boost::intrusive_ptr<scene::ITimelineEventListener> listener) override;

private:
    /// Where a move ends, and the part of the step, unscaled, that lay beyond a boundary.
    struct SMove
    {
        float time = 0.0f;
        float carry = 0.0f;
    };

    const SAnimationClip* getClip(int index) const;
    float advance(float stepMs);
    SMove wrapAround(float step);
    SMove stopAtBoundary(float step);
    float unscale(float step) const { return m_speed != 0.0f ? step / m_speed : 0.0f; }
    void reportStretch(float from, float to, bool backwards);
    void reportEnd();
    void resetListener();

    std::span<const SAnimationClip> m_clips;
    CColladaDatabase m_clipFile;
    boost::intrusive_ptr<scene::ITimelineEventListener> m_eventListener;
    int m_currentClip = 0;
    float m_speed = 1.0f;
    float m_lastStep = 0.0f;
    bool m_looping = true;
    bool m_boundaryReached = false;
    bool m_endNotified = false;          ///< a clip that does not loop reports its end once
    bool m_timeSetDuringUpdate = false;  ///< a callback chose a time, which the update must not overwrite
};

/// A timeline that is given absolute times. It reports neither events nor its end.
class CNoTimelineController : public CTimelineController
{
public:
    void update(float timeMs) override;
};

/// Sets the time to `timeMs` modulo the length of the range, or to 0 when the range is empty.
void setWrappedTime(scene::ITimelineController& timeline, float timeMs);

}  // namespace ombrel::collada
