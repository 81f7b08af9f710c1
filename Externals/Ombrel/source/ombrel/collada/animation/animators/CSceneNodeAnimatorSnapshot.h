#pragma once

#include "ombrel/collada/animation/CBlendingBuffer.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimator.h"

namespace ombrel::collada
{

/// Passes on the values of a source animator and remembers them; without a source it holds that pose. Before the first
/// capture the pose is that of the targets as they were when bound. It never plays its own clip.
class CSceneNodeAnimatorSnapshot : public CSceneNodeAnimator
{
public:
    explicit CSceneNodeAnimatorSnapshot(boost::intrusive_ptr<CAnimationSet> set);

    virtual void setSource(AnimatorPtr source) { m_source = std::move(source); }

    void onBind(scene::ISceneNode& node, const BindingPtr& binding) override;
    void applyAnimationValues(float timeMs, CAnimationBinding& binding) override;
    bool evaluate(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot& out) override;

private:
    /// Runs `use(source)` unless there is none, or the source has led back to this animator.
    template <class Use>
    void withSource(Use use);
    void captureTargets(const CAnimationBinding& binding);
    /// True when the source abandoned its evaluation.
    bool captureSource(float timeMs, CAnimationBinding& binding);

    LastingBlendingBuffer m_pose;
    AnimatorPtr m_source;
    bool m_hasPose = false;
    bool m_busy = false;
};

}  // namespace ombrel::collada
