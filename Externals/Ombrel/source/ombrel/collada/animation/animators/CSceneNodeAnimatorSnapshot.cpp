/*
 * Lets a source animator evaluate straight into a stored pose, then writes that pose to the
 * targets or to a blending slot. The first bind or evaluation fills the pose from the targets and
 * later ones do not, so without a source the last values stay. A source may contain this animator:
 * the inner call then skips the source and answers with the pose as it stands.
 */
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorSnapshot.h"

#include "ombrel/collada/animation/CAnimationBinding.h"

#include <cstring>

namespace ombrel::collada
{

// The set is copied to the base, not moved, because `m_pose` still reads it.
CSceneNodeAnimatorSnapshot::CSceneNodeAnimatorSnapshot(boost::intrusive_ptr<CAnimationSet> set)
    : CSceneNodeAnimator(set), m_pose(*set, 1)
{
}

template <class Use>
void CSceneNodeAnimatorSnapshot::withSource(Use use)
{
    // Holding a reference keeps the source alive if it is replaced while it runs. `m_busy` is set
    // only when there is a source, as the test stops at a null one.
    const AnimatorPtr source = m_source;
    if (!source || std::exchange(m_busy, true))
        return;
    use(*source);
    m_busy = false;
}

void CSceneNodeAnimatorSnapshot::onBind(scene::ISceneNode& node, const BindingPtr& binding)
{
    CSceneNodeAnimator::onBind(node, binding);
    captureTargets(*binding);
    withSource([&](ISceneNodeAnimator& source) { source.onBind(node, binding); });
}

void CSceneNodeAnimatorSnapshot::captureTargets(const CAnimationBinding& binding)
{
    if (std::exchange(m_hasPose, true))
        return;
    for (int track = 0; track < binding.getTrackCount(); ++track)
    {
        // The default stands for tracks without a target.
        binding.getTrack(track).getDefaultValue(m_pose.getValue(track));
        if (void* target = binding.getTarget(track))
            binding.getTrack(track).getTargetValue(target, m_pose.getValue(track));
    }
}

bool CSceneNodeAnimatorSnapshot::captureSource(float timeMs, CAnimationBinding& binding)
{
    captureTargets(binding);
    bool abandoned = false;
    withSource([&](ISceneNodeAnimator& source) { abandoned = source.evaluate(timeMs, binding, {&m_pose, 0}); });
    return abandoned;
}

void CSceneNodeAnimatorSnapshot::applyAnimationValues(float timeMs, CAnimationBinding& binding)
{
    if (captureSource(timeMs, binding))
        return;
    binding.forEachTrack(E_TRACK_LIST::Unhandled, [&](int track) {
        binding.getTrack(track).applyGivenValue(m_pose.getValue(track), binding.getTarget(track),
                                                binding.getApplicatorInfo(track));
    });
}

bool CSceneNodeAnimatorSnapshot::evaluate(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot& out)
{
    if (captureSource(timeMs, binding))
        return true;
    // The slot is the pose itself when the source has led straight back here.
    binding.forEachTrack(E_TRACK_LIST::All, [&](int track) {
        std::memmove(out.getValue(track), m_pose.getValue(track), binding.getSet().getValueSize(track));
    });
    return false;
}

}  // namespace ombrel::collada
