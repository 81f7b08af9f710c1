/*
 * Keeps the children and their weights in step and mixes the values that a derived blender has
 * sampled. A derived `blend` asks `checkWeights`, takes the weights from `normalizeWeights`, fills
 * one buffer slot for each active child in the same order, and hands both to `blendTracks`. The
 * additive flag decides both whether the weights are scaled and how a track combines its slots, so
 * it must not change between these steps.
 */
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorBlenderBase.h"

#include "ombrel/Log.h"
#include "ombrel/collada/animation/CAnimationBinding.h"
#include "ombrel/collada/animation/CBlendingBuffer.h"

#include <algorithm>
#include <numeric>

namespace ombrel::collada
{

void CSceneNodeAnimatorBlenderBase::setWeight(int index, float weight)
{
    // The old state leaves the count before the weight changes and the new one enters it after, so
    // repeated calls cannot count a child twice. From 0 to 0.5 the count rises by 1; from 0.5 to
    // 0.7 it goes down and up again.
    m_activeCount -= isActive(index);
    m_weights[index] = weight;
    m_activeCount += isActive(index);
}

void CSceneNodeAnimatorBlenderBase::appendInput(AnimatorPtr animator)
{
    m_animators.push_back(std::move(animator));
    m_weights.push_back(0.0f);
}

void CSceneNodeAnimatorBlenderBase::removeLastInput()
{
    // Going through the virtual `setWeight` takes the child out of the active count and lets a
    // derived class react while the child still exists. There must be at least one input.
    setWeight(getInputCount() - 1, 0.0f);
    m_animators.pop_back();
    m_weights.pop_back();
}

std::span<const float> CSceneNodeAnimatorBlenderBase::normalizeWeights()
{
    // The result is a view of this member, so the next call overwrites it. With no active child it
    // is empty, and the division below is never reached.
    m_normalizedWeights.clear();
    std::ranges::copy_if(m_weights, std::back_inserter(m_normalizedWeights),
                         [](float weight) { return weight > kWeightEpsilon; });
    if (!m_additive)
    {
        const float sum = std::accumulate(m_normalizedWeights.begin(), m_normalizedWeights.end(), 0.0f);
        for (float& weight : m_normalizedWeights)
            weight /= sum;
    }
    return m_normalizedWeights;
}

bool CSceneNodeAnimatorBlenderBase::checkWeights() const
{
    if (m_activeCount == 0)
        log("[OMBREL] - Animation Blender - All blending weigths are null", ELL_ERROR);
    return m_activeCount != 0;
}

void CSceneNodeAnimatorBlenderBase::onBind(scene::ISceneNode& node, const BindingPtr& binding)
{
    ISceneNodeAnimator::onBind(node, binding);
    for (const AnimatorPtr& child : m_animators)
        child->onBind(node, binding);
}

void CSceneNodeAnimatorBlenderBase::onUnbind(scene::ISceneNode& node, const BindingPtr& binding)
{
    for (const AnimatorPtr& child : m_animators)
        child->onUnbind(node, binding);
}

void CSceneNodeAnimatorBlenderBase::setAnimationDictionary(const boost::intrusive_ptr<IAnimationDictionary>& dictionary)
{
    for (const AnimatorPtr& child : m_animators)
        child->setAnimationDictionary(dictionary);
}

bool CSceneNodeAnimatorBlenderBase::passTo(int index, float timeMs, CAnimationBinding& binding,
                                           const SBlendingBufferSlot* out) const
{
    if (out)
        return m_animators[index]->evaluate(timeMs, binding, *out);
    m_animators[index]->applyAnimationValues(timeMs, binding);
    return false;
}

void CSceneNodeAnimatorBlenderBase::blendTrack(const CAnimationBinding& binding, int track,
                                               const IBlendingBuffer& values, std::span<const float> weights,
                                               const SBlendingBufferSlot* out) const
{
    const auto combine = m_additive ? &CAnimationTrackEx::getAddedValue : &CAnimationTrackEx::getBlendedValue;
    const auto apply = m_additive ? &CAnimationTrackEx::applyAddedValue : &CAnimationTrackEx::applyBlendedValue;
    const CAnimationTrackEx& kind = binding.getTrack(track);
    const std::byte* slots = values.getValue(track);
    const int count = static_cast<int>(weights.size());

    if (out)
    {
        (kind.*combine)(slots, weights.data(), count, out->getValue(track));
    }
    else if (binding.hasHandler(track))
    {
        // A handler takes a finished value, so the mix goes into a temporary rather than straight
        // into the target.
        SAnimationValue value;
        (kind.*combine)(slots, weights.data(), count, &value);
        binding.applyValue(track, &value);
    }
    else
    {
        (kind.*apply)(slots, weights.data(), count, binding.getTarget(track), binding.getApplicatorInfo(track));
    }
}

void CSceneNodeAnimatorBlenderBase::blendTracks(const CAnimationBinding& binding, const IBlendingBuffer& values,
                                                std::span<const float> weights, const SBlendingBufferSlot* out) const
{
    binding.forEachTrack(E_TRACK_LIST::All, [&](int track) { blendTrack(binding, track, values, weights, out); });
}

}  // namespace ombrel::collada
