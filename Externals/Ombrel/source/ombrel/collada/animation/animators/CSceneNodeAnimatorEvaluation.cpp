/*
 * Advances the timeline and turns the library's keys at the resulting time into track values,
 * written to the targets or to a blending slot. Handled tracks give the motion over the step,
 * sampled on both sides of the advance, and unhandled tracks give their value at the new time.
 * Track values are read through a `CPose`, which fetches the key data for one time and uses the
 * animator's key hints and current block. A pose must therefore be finished with before the next
 * one is made.
 */
#include "ombrel/collada/animation/CAnimationBinding.h"
#include "ombrel/collada/animation/CBlendingBuffer.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimator.h"
#include "ombrel/collada/animation/tracks/SAnimationAccessor.h"

#include <cstring>
#include <optional>

namespace ombrel::collada
{
namespace
{

constexpr float kSnapMargin = 0.25f;

SKeyPosition applyMode(const SKeyPosition& position, E_INTERPOLATION_MODE mode)
{
    const bool snaps = mode == E_INTERPOLATION_MODE::Snap && position.interpolate;
    if (mode == E_INTERPOLATION_MODE::Step || (snaps && position.t < kSnapMargin))
        return {position.key};
    if (snaps && position.t > 1.0f - kSnapMargin)
        return {position.key + 1};
    return position;
}

}  // namespace

/// The current library at one time, from which single tracks are read. It lasts until the animator's next pose.
class CSceneNodeAnimator::CPose
{
public:
    CPose(CSceneNodeAnimator& animator, float timeMs)
        : m_animator(animator), m_bindings(animator.m_set->getBindings(animator.m_currentLibrary)), m_timeMs(timeMs),
          m_keyData(animator.fetchKeyData(timeMs))
    {
        // The cache lets one track's key search serve the others, which is right only when the
        // library's tracks share their key times.
        m_keyCache.enabled = animator.getLibrary().getRoot().sharesKeyTimes;
        animator.m_keyHints.resize(m_bindings.size());
    }

    /// Searches the key times once for all tracks, if the segment says that it may.
    void findSharedKey()
    {
        if (!m_keyData || m_keyData->layout != SAnimationKeyData::kSharedKeys || m_bindings.empty())
            return;
        const SAnimationAccessor keys{m_animator.getLibrary().getAnimation(0), m_keyData};
        int& hint = m_animator.m_keyHints[0];
        m_sharedKey = applyMode(keys.findKeyFromHint(m_timeMs, hint), m_animator.m_interpolationMode);
        hint = m_sharedKey->key;
    }

    /// False, with nothing written, when the library does not drive the track.
    bool getValue(int track, void* out)
    {
        const SBinding& binding = getBinding(track);
        const SAnimationAccessor keys{binding.animation, m_keyData, &m_keyCache};
        // Tested before the key data, so constant tracks have a value even when no block was
        // found.
        if (binding.kind == SBinding::E_KIND::Constant)
            std::memcpy(out, &binding.constant, m_animator.m_set->getValueSize(track));
        else if (binding.kind == SBinding::E_KIND::None || !m_keyData)
            return false;
        else if (m_sharedKey)
            binding.track->getValueAt(keys, *m_sharedKey, out);
        else
            binding.track->getValueFromHint(keys, m_timeMs, out, getKeyHint(track), interpolates());
        return true;
    }

    void applyValue(int track, void* target, const animation_track::CApplicatorInfo* info)
    {
        const SBinding& binding = getBinding(track);
        const SAnimationAccessor keys{binding.animation, m_keyData, &m_keyCache};
        if (binding.kind == SBinding::E_KIND::Constant)
            m_animator.m_set->getTrack(track)->applyGivenValue(&binding.constant, target, info);
        else if (binding.kind == SBinding::E_KIND::None || !m_keyData)
            return;
        else if (m_sharedKey)
            binding.track->applyValueAt(keys, *m_sharedKey, target, info);
        else
            binding.track->applyValueFromHint(keys, m_timeMs, target, info, getKeyHint(track), interpolates());
    }

private:
    using SBinding = CAnimationSet::SBinding;

    const SBinding& getBinding(int track) const
    {
        // A track past the end of the library's bindings is treated as unbound instead of being
        // read out of range.
        static constexpr SBinding kUnbound;
        return track < std::ssize(m_bindings) ? m_bindings[track] : kUnbound;
    }

    int& getKeyHint(int track) const { return m_animator.m_keyHints[m_keyCache.enabled ? 0 : track]; }
    // Snap counts as interpolating here, because its margins are applied only to a shared key.
    bool interpolates() const { return m_animator.m_interpolationMode != E_INTERPOLATION_MODE::Step; }

    CSceneNodeAnimator& m_animator;
    const std::span<const SBinding> m_bindings;
    const float m_timeMs;
    const SAnimationKeyData* const m_keyData;
    SAnimationKeyCache m_keyCache;
    std::optional<SKeyPosition> m_sharedKey;
};

const SAnimationKeyData* CSceneNodeAnimator::fetchKeyData(float timeMs)
{
    // The block is chosen by the timeline's current clip, even when the time asked for did not
    // come from the timeline. Fractions are dropped, so 12.9 looks for 12.
    const SAnimationClip* clip = getLibrary().getAnimationClipTable().at(getTimelineController()->getCurrentClip());
    return m_currentBlock.findBlock(getLibrary(), clip, core::truncateToInt(timeMs));
}

bool CSceneNodeAnimator::isIdle() const
{
    // A set without tracks still has to advance while it has events.
    return m_set->getTrackCount() == 0 && !m_eventDispatcher;
}

void CSceneNodeAnimator::applyAnimationValues(float timeMs, CAnimationBinding& binding)
{
    if (isIdle())
        return;
    if (binding.hasTracks(E_TRACK_LIST::Handled))
    {
        ScratchBlendingBuffer motion(binding.getSet(), 1);
        // This moves the timeline itself, so exactly one of the two branches advances it, and the
        // pose below must read the time afterwards.
        advanceWithMotion(timeMs, binding, {&motion, 0});
        binding.forEachTrack(E_TRACK_LIST::Handled,
                             [&](int track) { binding.applyValue(track, motion.getValue(track)); });
    }
    else
    {
        advanceTime(timeMs);
    }

    CPose pose(*this, getTimelineController()->getTime());
    pose.findSharedKey();
    binding.forEachTrack(E_TRACK_LIST::Unhandled, [&](int track) {
        SAnimationValue value;
        // A handler needs the value in hand, so it is read into a temporary, and the handler is
        // not called when the library does not drive the track.
        if (!binding.hasHandler(track))
            pose.applyValue(track, binding.getTarget(track), binding.getApplicatorInfo(track));
        else if (pose.getValue(track, &value))
            binding.applyValue(track, &value);
    });
}

bool CSceneNodeAnimator::evaluate(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot& out)
{
    if (isIdle())
        return false;
    if (binding.hasTracks(E_TRACK_LIST::Handled))
        advanceWithMotion(timeMs, binding, out);
    else
        advanceTime(timeMs);
    evaluateAt(getTimelineController()->getTime(), binding, E_TRACK_LIST::Unhandled, out);
    return false;
}

void CSceneNodeAnimator::evaluateWithMotion(float previousTime, float time, CAnimationBinding& binding,
                                            const SBlendingBufferSlot& out)
{
    if (binding.hasTracks(E_TRACK_LIST::Handled))
        evaluateMotion(std::array{time, previousTime}, binding, out);
    evaluateAt(time, binding, E_TRACK_LIST::Unhandled, out);
}

void CSceneNodeAnimator::advanceWithMotion(float stepMs, const CAnimationBinding& binding,
                                           const SBlendingBufferSlot& out)
{
    const auto timeline = getTimelineController();
    // Whether the step wraps has to be asked before the advance, since afterwards the old time is
    // gone.
    const bool wraps = timeline->isLooping() && timeline->willCrossBoundary(stepMs);
    const bool forwards = timeline->getSpeed() > 0.0f;
    const float boundary = forwards ? timeline->getRangeEnd() : timeline->getRangeStart();
    const float restart = forwards ? timeline->getRangeStart() : timeline->getRangeEnd();
    const float before = timeline->getTime();
    advanceTime(stepMs);

    // Times come in pairs of end and start. Looping forwards over 0 to 1000, a step from 900 by
    // 200 ends at 100, and the pairs are 1000, 900 and 100, 0: the motion up to the boundary and
    // on from the restart. With only 100 and 900 the loop would count as a jump back.
    if (wraps)
        evaluateMotion(std::array{boundary, before, timeline->getTime(), restart}, binding, out);
    else
        evaluateMotion(std::array{timeline->getTime(), before}, binding, out);
}

void CSceneNodeAnimator::evaluateMotion(std::span<const float> times, const CAnimationBinding& binding,
                                        const SBlendingBufferSlot& out)
{
    const auto handlers = binding.getTrackHandlers();
    if (!handlers)
        return;
    ScratchBlendingBuffer samples(binding.getSet(), static_cast<int>(times.size()));
    // Absolute values are used even for a relative animator, since motion is already a difference
    // between samples.
    for (int slot = 0; slot < samples.getSlotCount(); ++slot)
        evaluateAbsolute(times[slot], binding, E_TRACK_LIST::Handled, {&samples, slot});
    binding.forEachTrack(E_TRACK_LIST::Handled, [&](int track) {
        binding.getTrack(track).getMotionDeltaByComponent(samples.getValue(track), samples.getSlotCount(),
                                                          handlers->getHandlingType(track), out.getValue(track));
    });
}

void CSceneNodeAnimator::evaluateAt(float time, const CAnimationBinding& binding, E_TRACK_LIST list,
                                    const SBlendingBufferSlot& out)
{
    if (!m_relative || m_libraryIsAdditive)
    {
        evaluateAbsolute(time, binding, list, out);
        return;
    }
    // Slot 0 holds the reference pose and slot 1 the pose at `time`, the order in which
    // `getValueDifference` reads them. A track that the library does not drive gets the target's
    // value in both, so it adds nothing.
    ScratchBlendingBuffer poses(binding.getSet(), 2);
    evaluateAbsolute(getTimelineController()->getCurrentClipReferenceTime(), binding, list, {&poses, 0});
    evaluateAbsolute(time, binding, list, {&poses, 1});
    binding.forEachTrack(list, [&](int track) {
        binding.getTrack(track).getValueDifference(poses.getValue(track), out.getValue(track));
    });
}

void CSceneNodeAnimator::evaluateAbsolute(float time, const CAnimationBinding& binding, E_TRACK_LIST list,
                                          const SBlendingBufferSlot& out)
{
    CPose pose(*this, time);
    pose.findSharedKey();
    binding.forEachTrack(list, [&](int track) {
        std::byte* value = out.getValue(track);
        if (pose.getValue(track, value))
            return;
        // A blender reads every slot. For a track that this library leaves alone it gets what changes nothing.
        binding.getTrack(track).getDefaultValue(value);
        // For an additive library the default stays, because a full target value would be added on
        // top of the pose.
        if (!m_libraryIsAdditive)
            binding.getTrack(track).getTargetValue(binding.getTarget(track), value);
    });
}

void CSceneNodeAnimator::sampleTrack(int track, float timeMs, void* destination)
{
    // The track does its own key search, so Snap has no effect here. The destination is left alone
    // when the library does not drive the track.
    CPose(*this, timeMs).getValue(track, destination);
}

}  // namespace ombrel::collada
