/*
 * Evaluates the active children into a buffer, a slot for each, and mixes the slots by weight; a
 * lone active child writes straight to the output, and `blend` returns true when no child is
 * active or one abandons its evaluation.
 */
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorBlender.h"

#include "ombrel/collada/animation/CAnimationBinding.h"
#include "ombrel/collada/animation/CBlendingBuffer.h"

namespace ombrel::collada
{

float CSceneNodeAnimatorBlender::getDuration() const
{
    return getInputCount() > 0 ? getAnimator(0)->getDuration() : 0.0f;
}

boost::intrusive_ptr<CAnimationSet> CSceneNodeAnimatorBlender::getAnimationSet() const
{
    return getInputCount() > 0 ? getAnimator(0)->getAnimationSet() : nullptr;
}

bool CSceneNodeAnimatorBlender::blend(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot* out)
{
    if (!checkWeights())
        return true;

    // Chosen first, because the children's callbacks may change the weights.
    core::ProcessVector<int> active;
    active.reserve(getActiveCount());
    for (int index = 0; index < getInputCount(); ++index)
    {
        if (isActive(index))
            active.push_back(index);
    }
    if (active.size() == 1)
        return passTo(active[0], timeMs, binding, out);

    // Taken before any child runs, so `weights[slot]` belongs to `active[slot]`, both being in
    // input order. Unless additive, weights 1, 0 and 3 give two slots, for children 0 and 2, with
    // 0.25 and 0.75.
    const std::span<const float> weights = normalizeWeights();
    ScratchBlendingBuffer values(binding.getSet(), getActiveCount());
    for (int slot = 0; slot < values.getSlotCount(); ++slot)
    {
        if (getAnimator(active[slot])->evaluate(timeMs, binding, {&values, slot}))
            return true;
    }
    blendTracks(binding, values, weights, out);
    return false;
}

}  // namespace ombrel::collada
