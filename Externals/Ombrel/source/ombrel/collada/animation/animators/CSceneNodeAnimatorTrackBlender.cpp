/*
 * Mixes two child animators with a separate share for each track. Each blend turns the input
 * weights into overall shares, scales the second by the track's table factor, and enables in each
 * child's filter the tracks where its share isn't zero. The children then evaluate into a two-slot
 * scratch buffer, and the result goes to the caller's slot or, without one, to the bound targets.
 */
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorTrackBlender.h"

#include "ombrel/Log.h"
#include "ombrel/collada/animation/CAnimationBinding.h"
#include "ombrel/collada/animation/CBlendingBuffer.h"

#include <cstring>

namespace ombrel::collada
{

// The old filters were made from the previous binding, so they are dropped; selectTracks makes new
// ones at the next blend.
void CSceneNodeAnimatorTrackBlender::onBind(scene::ISceneNode& node, const BindingPtr& binding)
{
    CSceneNodeAnimatorBlender::onBind(node, binding);
    m_childFilters = {};
}

void CSceneNodeAnimatorTrackBlender::onUnbind(scene::ISceneNode& node, const BindingPtr& binding)
{
    CSceneNodeAnimatorBlender::onUnbind(node, binding);
    m_childFilters = {};
}

// Weights 1 and 3 give shares 0.25 and 0.75. With just the second child active at 0.3, the sum is
// 0 and the result is 1 and 0.3, which getTrackShares turns into 0.7 and 0.3.
CSceneNodeAnimatorTrackBlender::Shares CSceneNodeAnimatorTrackBlender::getOverallShares() const
{
    const Shares weights{getWeight(0), getWeight(1)};
    if (isAdditive())
        return weights;
    // With only the second child active, its weight is its share, and the first child fills up the rest.
    const float sum = weights[0] + (getActiveCount() == kChildCount ? weights[1] : 0.0f);
    return sum != 0.0f ? Shares{weights[0] / sum, weights[1] / sum} : Shares{1.0f, weights[1]};
}

// Without additive mode the first share is worked out anew so that the two sum to 1: an overall
// 0.75 with a table factor of 0.5 gives 0.625 and 0.375.
CSceneNodeAnimatorTrackBlender::Shares CSceneNodeAnimatorTrackBlender::getTrackShares(const Shares& overall,
                                                                                      int track) const
{
    const bool listed = m_trackWeights && track < std::ssize(*m_trackWeights);
    const float second = overall[1] * (listed ? (*m_trackWeights)[track] : 1.0f);
    return {isAdditive() ? overall[0] : 1.0f - second, second};
}

void CSceneNodeAnimatorTrackBlender::selectTracks(const CAnimationBinding& binding, const Shares& overall)
{
    for (int child = 0; child < kChildCount; ++child)
    {
        AnimationFilterPtr& filter = m_childFilters[child];
        if (!filter)
            filter = makeFilter(binding);
        // The filters are reused between blends, so tracks enabled under earlier weights must be
        // cleared first.
        filter->disableAll();
        binding.forEachTrack(E_TRACK_LIST::All, [&](int track) {
            if (getTrackShares(overall, track)[child] != 0.0f)
                filter->enable(track);
        });
    }
}

bool CSceneNodeAnimatorTrackBlender::blend(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot* out)
{
    if (getActiveCount() == 0 || getInputCount() != kChildCount)
    {
        log("A CSceneNodeAnimatorTrackBlender can't be evaluated. "
            "See CSceneNodeAnimatorTrackBlender::applyAnimationValues(...)",
            ELL_ERROR);
        return true;
    }
    if (getActiveCount() == 1 && getWeight(1) == 0.0f)
        return passTo(0, timeMs, binding, out);

    const Shares overall = getOverallShares();
    selectTracks(binding, overall);
    const auto filters = m_childFilters;  // a child's callback may unbind this blender
    ScratchBlendingBuffer values(binding.getSet(), kChildCount);
    for (int child = 0; child < kChildCount; ++child)
    {
        const CAnimationBinding::CScopedFilter narrowed(binding, filters[child]);
        // An abandoned child leaves its slot invalid, so the blend stops before it writes any
        // result.
        if (getAnimator(child)->evaluate(timeMs, binding, {&values, child}))
            return true;
    }

    binding.forEachTrack(E_TRACK_LIST::All, [&](int track) {
        const bool first = filters[0]->isEnabled(track);
        const bool second = filters[1]->isEnabled(track);
        // The bool serves as the slot number: 1 if the second child has the track, else 0. The
        // value isn't read when neither has it.
        const std::byte* lone = values.getValue(track, second);
        if (first && second)
            blendTrack(binding, track, values, getTrackShares(overall, track), out);
        else if ((first || second) && out)
            std::memcpy(out->getValue(track), lone, binding.getSet().getValueSize(track));
        else if (first || second)
            binding.applyValue(track, lone);
        else if (out)
            binding.getTrack(track).getDefaultValue(out->getValue(track));
    });
    return false;
}

}  // namespace ombrel::collada
