#pragma once

#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"

#include <limits>
#include <span>
#include <vector>

namespace ombrel::collada
{
class IBlendingBuffer;

/// What the blenders share: child animators with a weight each, and the combination of their values.
class CSceneNodeAnimatorBlenderBase : public ISceneNodeAnimator
{
public:
    /// A child takes part only with a greater weight.
    static constexpr float kWeightEpsilon = std::numeric_limits<float>::epsilon();

    int getInputCount() const { return static_cast<int>(m_animators.size()); }
    const AnimatorPtr& getAnimator(int index) const { return m_animators[index]; }
    float getWeight(int index) const { return m_weights[index]; }
    virtual void setWeight(int index, float weight);
    int getActiveCount() const { return m_activeCount; }

    /// An additive blender uses its weights as they are, and composes rotations.
    bool isAdditive() const { return m_additive; }
    void setAdditive(bool additive) { m_additive = additive; }

    /// The weights of the active children in order; unless additive, scaled to add up to 1.
    std::span<const float> normalizeWeights();

    void onBind(scene::ISceneNode& node, const BindingPtr& binding) override;
    void onUnbind(scene::ISceneNode& node, const BindingPtr& binding) override;
    void setAnimationDictionary(const boost::intrusive_ptr<IAnimationDictionary>& dictionary) override;

    void applyAnimationValues(float timeMs, CAnimationBinding& binding) override { blend(timeMs, binding, nullptr); }
    bool evaluate(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot& out) override
    {
        return blend(timeMs, binding, &out);
    }

protected:
    /// Advances and writes into `out` or, when that is null, into the targets. True when abandoned.
    virtual bool blend(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot* out) = 0;

    /// A new child has weight 0.
    void appendInput(AnimatorPtr animator);
    void removeLastInput();
    bool isActive(int index) const { return m_weights[index] > kWeightEpsilon; }
    /// Logs an error when no child is active.
    bool checkWeights() const;

    /// Lets one child do the whole of `blend`.
    bool passTo(int index, float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot* out) const;
    /// Combines the track's slots of `values`, one for each weight, and writes the result as `blend` does.
    void blendTrack(const CAnimationBinding& binding, int track, const IBlendingBuffer& values,
                    std::span<const float> weights, const SBlendingBufferSlot* out) const;
    void blendTracks(const CAnimationBinding& binding, const IBlendingBuffer& values, std::span<const float> weights,
                     const SBlendingBufferSlot* out) const;

private:
    std::vector<AnimatorPtr> m_animators;
    std::vector<float> m_weights;
    std::vector<float> m_normalizedWeights;
    int m_activeCount = 0;
    bool m_additive = false;
};

}  // namespace ombrel::collada
