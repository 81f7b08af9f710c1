/*
 * Plays several clips in step by moving one timeline of its own and reading each active child at
 * the same fraction of that child's range. A change of clip or weight recomputes the length of
 * this timeline but keeps the fraction. `blend` advances it first, then samples the active
 * children at the times from `getChildTime` and mixes the slots. The children's own timelines only
 * supply ranges and are not advanced here.
 */
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorSynchronizedBlender.h"

#include "ombrel/IEngineFactory.h"
#include "ombrel/collada/animation/CAnimationBinding.h"
#include "ombrel/collada/animation/CBlendingBuffer.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimator.h"
#include "ombrel/core/Math.h"

namespace ombrel::collada
{

CSceneNodeAnimatorSynchronizedBlender::CSceneNodeAnimatorSynchronizedBlender(boost::intrusive_ptr<CAnimationSet> set)
    : m_set(std::move(set))
{
    setTimelineController(getEngineFactory().createTimelineController());
}

CSceneNodeAnimatorSynchronizedBlender::~CSceneNodeAnimatorSynchronizedBlender() = default;

boost::intrusive_ptr<CAnimationSet> CSceneNodeAnimatorSynchronizedBlender::getAnimationSet() const
{
    return m_set;
}

CSceneNodeAnimator& CSceneNodeAnimatorSynchronizedBlender::getChild(int index) const
{
    // The cast relies on `setInputCount` having created the inputs as this type.
    return static_cast<CSceneNodeAnimator&>(*getAnimator(index));
}

void CSceneNodeAnimatorSynchronizedBlender::setInputCount(int count)
{
    // A negative count is taken as 0, or the loop would go on removing from an empty list.
    while (getInputCount() > std::max(count, 0))
        removeLastInput();
    while (getInputCount() < count)
        appendInput(makeCounted<CSceneNodeAnimator>(m_set));
}

void CSceneNodeAnimatorSynchronizedBlender::setChildClip(int index, int library, int clip)
{
    getChild(index).setLibrary(library);
    getChild(index).getTimelineController()->setCurrentClip(clip);
    updateSynchronizedRange();
}

void CSceneNodeAnimatorSynchronizedBlender::setWeight(int index, float weight)
{
    CSceneNodeAnimatorBlenderBase::setWeight(index, weight);
    updateSynchronizedRange();
}

void CSceneNodeAnimatorSynchronizedBlender::updateSynchronizedRange()
{
    m_synchronizedDuration = 0.0f;
    // Clips of 1000 and 2000 at weights 0.5 and 0.5 give a length of 1500.
    for (int index = 0; index < getInputCount(); ++index)
        m_synchronizedDuration += getWeight(index) * getChild(index).getTimelineController()->getCurrentClipDuration();

    // Read before the range changes, as it is measured against the old length. At phase 0.4 a new
    // length of 1500 sets the time to 600. After a length of 0 the phase is 0, so play starts
    // over.
    const float phase = getPhase();
    getTimelineController()->setRange(0.0f, m_synchronizedDuration, false);
    getTimelineController()->setTime(m_synchronizedDuration * phase);
}

float CSceneNodeAnimatorSynchronizedBlender::getPhase() const
{
    const float length = getTimelineController()->getRangeEnd();
    return length != 0.0f ? getTimelineController()->getTime() / length : 0.0f;
}

float CSceneNodeAnimatorSynchronizedBlender::getChildTime(int index, float phase) const
{
    const scene::ITimelineController& timeline = *getChild(index).getTimelineController();
    // A range from 200 to 1200 at phase 0.25 gives 450.
    return core::lerp(timeline.getRangeStart(), timeline.getRangeEnd(), phase);
}

bool CSceneNodeAnimatorSynchronizedBlender::blend(float timeMs, CAnimationBinding& binding,
                                                  const SBlendingBufferSlot* out)
{
    if (!checkWeights())
        return true;

    SMotionPhases motion;
    if (binding.hasTracks(E_TRACK_LIST::Handled))
        motion = advanceWithMotion(timeMs);
    else
        advanceTime(timeMs);

    // Only now, because the timeline's callbacks may have changed the weights.
    const std::span<const float> weights = normalizeWeights();
    // The callbacks may have set every weight to 0 since the check above.
    if (weights.empty())
        return true;
    ScratchBlendingBuffer values(binding.getSet(), getActiveCount());
    for (int index = 0, slot = 0; index < getInputCount(); ++index)
    {
        // Only active children take a slot, so the slots line up with `weights`.
        if (isActive(index))
            sampleChild(index, motion, binding, {&values, slot++});
    }
    blendTracks(binding, values, weights, out);
    return false;
}

CSceneNodeAnimatorSynchronizedBlender::SMotionPhases CSceneNodeAnimatorSynchronizedBlender::advanceWithMotion(
    float stepMs)
{
    const scene::ITimelineController& timeline = *getTimelineController();
    const bool wraps = timeline.isLooping() && timeline.willCrossBoundary(stepMs);
    // As a phase the boundary is 1 forwards and 0 backwards, whatever a child's clip length, so
    // one result serves all children.
    const float boundary = timeline.getSpeed() >= 0.0f ? 1.0f : 0.0f;
    const float restart = 1.0f - boundary;
    const float before = getPhase();
    advanceTime(stepMs);
    const float now = getPhase();

    dispatchEvents(wraps ? restart : before, now);
    // Phases go in pairs of end and start. Looping forwards from 0.9 to 0.1, the pairs are 0.1, 0
    // and 1, 0.9, so the jump back is not counted as motion.
    return wraps ? SMotionPhases{{now, restart, boundary, before}, 4} : SMotionPhases{{now, before}, 2};
}

void CSceneNodeAnimatorSynchronizedBlender::dispatchEvents(float fromPhase, float toPhase) const
{
    CAnimationEventDispatcher* events = getInputCount() > 0 ? getChild(0).getEventDispatcher() : nullptr;
    if (!events)
        return;
    const float from = getChildTime(0, fromPhase);
    const float to = getChildTime(0, toPhase);
    if (to < from)
        events->dispatchBackwards(from, to);
    else
        events->dispatch(from, to, getChildTime(0, 0.0f), getChildTime(0, 1.0f));
}

void CSceneNodeAnimatorSynchronizedBlender::sampleChild(int index, const SMotionPhases& motion,
                                                        const CAnimationBinding& binding,
                                                        const SBlendingBufferSlot& slot) const
{
    // Each phase becomes a time of this child's own clip, so children of different lengths move
    // over matching stretches.
    if (motion.count != 0)
    {
        float times[std::size(motion.phases)];
        for (size_t i = 0; i < motion.count; ++i)
            times[i] = getChildTime(index, motion.phases[i]);
        getChild(index).evaluateMotion({times, motion.count}, binding, slot);
    }
    getChild(index).evaluateAt(getChildTime(index, getPhase()), binding, E_TRACK_LIST::Unhandled, slot);
}

}  // namespace ombrel::collada
