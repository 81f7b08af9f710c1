#pragma once

#include "ombrel/collada/animation/animators/CSceneNodeAnimatorBlenderBase.h"

namespace ombrel::collada
{

/// Blends any animators of one animation set by their weights. Each keeps its own timeline, which stands still while
/// its weight is 0. A child that is the only active one plays at full strength.
class CSceneNodeAnimatorBlender : public CSceneNodeAnimatorBlenderBase
{
public:
    /// With weight 0. The blender needs a child before it is added to a node.
    virtual void addAnimator(AnimatorPtr animator) { appendInput(std::move(animator)); }

    /// Both are those of the first child.
    float getDuration() const override;
    boost::intrusive_ptr<CAnimationSet> getAnimationSet() const override;

protected:
    bool blend(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot* out) override;
};

}  // namespace ombrel::collada
