#pragma once

#include "ombrel/collada/animation/CAnimationEventDispatcher.h"
#include "ombrel/collada/animation/CAnimationStreamingManager.h"
#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"

#include <span>
#include <vector>

namespace ombrel::collada
{
class CColladaDatabase;
enum class E_TRACK_LIST;

enum class E_INTERPOLATION_MODE
{
    Linear = 0,
    Step = 1,
    Snap = 3  ///< shared keys are held for the first and last quarter of the way between them
};

/// Plays one library of an animation set. It starts on the first clip of library 0, looping, and always has a timeline.
class CSceneNodeAnimator : public ISceneNodeAnimator
{
public:
    /// The set must have been compiled.
    explicit CSceneNodeAnimator(boost::intrusive_ptr<CAnimationSet> set);
    /// Plays a set that holds just this file.
    explicit CSceneNodeAnimator(const CColladaDatabase& database);
    ~CSceneNodeAnimator() override;

    boost::intrusive_ptr<CAnimationSet> getAnimationSet() const override;

    /// Restarts on the library's first clip, or on its whole range when it has none.
    virtual void setLibrary(int index);
    int getCurrentLibrary() const { return m_currentLibrary; }

    /// With a dictionary, indices and names are those of its entries, and choose the library too.
    void setCurrentClip(int index) override;
    int setCurrentClip(std::string_view name) override;
    int findClip(std::string_view name) const override;
    void setAnimationDictionary(const boost::intrusive_ptr<IAnimationDictionary>& dictionary) override;

    /// Null installs a CNoTimelineController. The current library restarts on the new timeline.
    void setTimelineController(boost::intrusive_ptr<scene::ITimelineController> controller) override;

    /// The length of the range that `setLibrary` chose, unless a caller has stated another.
    float getDuration() const override { return m_duration; }
    void setDuration(float durationMs) { m_duration = durationMs; }

    void setEventsCallback(AnimationEventCallback callback);
    /// Null while the current library has no events.
    CAnimationEventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }

    /// Makes `evaluate` give each value's difference from the clip's reference pose, for additive blending.
    void setRelative(bool relative) { m_relative = relative; }

    void applyAnimationValues(float timeMs, CAnimationBinding& binding) override;
    bool evaluate(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot& out) override;
    void sampleTrack(int track, float timeMs, void* destination) override;

    /// The values at `time`, and for handled tracks the motion since `previousTime`. The timeline is not touched.
    virtual void evaluateWithMotion(float previousTime, float time, CAnimationBinding& binding,
                                    const SBlendingBufferSlot& out);
    /// The values of a list's tracks at a time of the clip. The timeline is not touched.
    void evaluateAt(float time, const CAnimationBinding& binding, E_TRACK_LIST list, const SBlendingBufferSlot& out);
    /// The motion of the handled tracks over two or four times, in the order of CAnimationTrackEx::getMotionDelta.
    void evaluateMotion(std::span<const float> times, const CAnimationBinding& binding, const SBlendingBufferSlot& out);

private:
    class CPose;

    /// An empty database when the set has no library of the current index.
    const CColladaDatabase& getLibrary() const;
    /// The timeline may be held by others, and must not be left with this animator's events.
    void detachTimeline();
    bool isIdle() const;
    void selectDictionaryEntry(int entry);
    void installEventTrack(const SAnimationEventTrack* track);
    const SAnimationKeyData* fetchKeyData(float timeMs);
    void advanceWithMotion(float stepMs, const CAnimationBinding& binding, const SBlendingBufferSlot& out);
    void evaluateAbsolute(float time, const CAnimationBinding& binding, E_TRACK_LIST list,
                          const SBlendingBufferSlot& out);

    boost::intrusive_ptr<CAnimationSet> m_set;
    int m_currentLibrary = 0;
    bool m_libraryIsAdditive = false;  ///< its values are differences already
    bool m_relative = false;
    E_INTERPOLATION_MODE m_interpolationMode = E_INTERPOLATION_MODE::Linear;
    float m_duration = 0.0f;
    std::vector<int> m_keyHints;  ///< for each track, the key found last
    CAnimationBlockHolder m_currentBlock;

    boost::intrusive_ptr<IAnimationDictionary> m_dictionary;
    int m_dictionaryEntry = -1;
    boost::intrusive_ptr<CAnimationEventDispatcher> m_eventDispatcher;
    AnimationEventCallback m_eventCallback;
};

}  // namespace ombrel::collada
