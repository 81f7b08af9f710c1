#pragma once

#include "ombrel/collada/animation/animators/CSceneNodeAnimatorBlenderBase.h"

namespace ombrel::collada
{
class CSceneNodeAnimator;

/// Blends clips of one set in phase: all are at the same fraction of their length, so that a walk and a run keep step.
/// Its one timeline runs over the weighted sum of the clips' lengths; changing clips or weights keeps the phase.
class CSceneNodeAnimatorSynchronizedBlender : public CSceneNodeAnimatorBlenderBase
{
public:
    explicit CSceneNodeAnimatorSynchronizedBlender(boost::intrusive_ptr<CAnimationSet> set);
    ~CSceneNodeAnimatorSynchronizedBlender() override;

    /// New inputs have weight 0.
    void setInputCount(int count);
    void setChildClip(int index, int library, int clip);
    void setWeight(int index, float weight) override;
    CSceneNodeAnimator& getChild(int index) const;

    float getDuration() const override { return m_synchronizedDuration; }
    boost::intrusive_ptr<CAnimationSet> getAnimationSet() const override;

protected:
    bool blend(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot* out) override;

private:
    /// The phases of one step's motion, in the order of CAnimationTrackEx::getMotionDelta.
    struct SMotionPhases
    {
        float phases[4] = {};
        size_t count = 0;
    };

    void updateSynchronizedRange();
    float getPhase() const;
    float getChildTime(int index, float phase) const;
    SMotionPhases advanceWithMotion(float stepMs);
    void dispatchEvents(float fromPhase, float toPhase) const;
    void sampleChild(int index, const SMotionPhases& motion, const CAnimationBinding& binding,
                     const SBlendingBufferSlot& slot) const;

    boost::intrusive_ptr<CAnimationSet> m_set;
    float m_synchronizedDuration = 0.0f;
};

}  // namespace ombrel::collada
