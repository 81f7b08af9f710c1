/*
 * Ties an animator to a node's scene and drives it from there. Attaching makes the binding, which
 * animateNode later uses to refresh the track lists and apply the values. Moving the timeline is
 * separate from writing: animateAtTime and advanceTime touch the timeline controller alone, and do
 * nothing without one.
 */
#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"

#include "ombrel/collada/animation/CAnimationBinding.h"
#include "ombrel/collada/animation/CRootMotion.h"
#include "ombrel/collada/animation/CTimelineController.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"

namespace ombrel::collada
{

ISceneNodeAnimator::ISceneNodeAnimator() = default;
ISceneNodeAnimator::~ISceneNodeAnimator() = default;

void ISceneNodeAnimator::onAttach(scene::ISceneNode& node)
{
    if (!getAnimationSet())
        return;
    onBind(node, makeCounted<CAnimationBinding>(node, *this));
    if (auto* root = dynamic_cast<CRootSceneNode*>(&node))
        root->setRootMotion(makeCounted<CRootMotion>(node, *this, true));
}

void ISceneNodeAnimator::onDetach(scene::ISceneNode& node)
{
    // The binding is null here if onBind never ran, as for a blender that was attached without
    // children.
    onUnbind(node, m_binding);
}

void ISceneNodeAnimator::onBind(scene::ISceneNode&, const BindingPtr& binding)
{
    m_binding = binding;
}

void ISceneNodeAnimator::animateNode(scene::ISceneNode&, float timeMs)
{
    // The callbacks of the timeline may remove this animator, or bind it anew.
    const AnimatorPtr keepAlive(this);
    // The local reference keeps this binding alive until the values are applied, even if a
    // callback replaces m_binding.
    if (const BindingPtr binding = m_binding)
        animateTargets(timeMs, *binding);
}

void ISceneNodeAnimator::animateTargets(float timeMs, CAnimationBinding& binding)
{
    binding.updateTrackLists();
    applyAnimationValues(timeMs, binding);
}

void ISceneNodeAnimator::animateAtTime(float timeMs)
{
    if (const auto& timeline = getTimelineController())
        setWrappedTime(*timeline, timeMs);
}

void ISceneNodeAnimator::advanceTime(float stepMs)
{
    // A copy, because a callback may install another controller.
    if (const auto timeline = getTimelineController())
        timeline->update(stepMs);
}

}  // namespace ombrel::collada
