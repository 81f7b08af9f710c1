#pragma once

#include "ombrel/scene/ISceneNodeAnimator.h"

#include <string>

namespace ombrel::collada
{
class CAnimationBinding;
class CAnimationSet;
class IAnimationDictionary;
struct SBlendingBufferSlot;

/// The base of the animators that play the animation of scene files. One that is added to a node binds its tracks to
/// that node's scene, and then writes them every frame; the children of a blender evaluate into its buffer instead.
/// Times are milliseconds. Animators take no locks.
class ISceneNodeAnimator : public scene::ISceneNodeAnimator
{
public:
    using BindingPtr = boost::intrusive_ptr<CAnimationBinding>;

    ISceneNodeAnimator();
    ~ISceneNodeAnimator() override;

    /// Makes a new binding. A CRootSceneNode also gets the root motion of this animator, in place of the one it had.
    void onAttach(scene::ISceneNode& node) override;
    /// The binding stays.
    void onDetach(scene::ISceneNode& node) override;
    /// Animates the bound targets, whatever the node; does nothing while unbound.
    void animateNode(scene::ISceneNode& node, float timeMs) override;
    /// Puts the timeline at the scene time, wrapped into its range; writes nothing.
    void animateAtTime(float timeMs) override;
    boost::intrusive_ptr<scene::ISceneNodeAnimator> createClone() const override { return nullptr; }

    /// Moves the timeline by a step; writes nothing.
    void advanceTime(float stepMs);

    /// Null while unbound.
    const BindingPtr& getBinding() const { return m_binding; }
    const std::string& getName() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    /// Null only for a blender without children, which cannot be bound.
    virtual boost::intrusive_ptr<CAnimationSet> getAnimationSet() const = 0;
    virtual void setAnimationDictionary(const boost::intrusive_ptr<IAnimationDictionary>& /*dictionary*/) {}

    /// Blenders pass these two on to their children.
    virtual void onBind(scene::ISceneNode& node, const BindingPtr& binding);
    virtual void onUnbind(scene::ISceneNode& /*node*/, const BindingPtr& /*binding*/) {}

    /// Brings the binding's track lists up to date, then applies the values.
    virtual void animateTargets(float timeMs, CAnimationBinding& binding);
    /// Advances by a step and writes into the targets.
    virtual void applyAnimationValues(float timeMs, CAnimationBinding& binding) = 0;
    /// Advances by a step and writes into the slot. True when the evaluation was abandoned, and the slot is not valid.
    virtual bool evaluate(float timeMs, CAnimationBinding& binding, const SBlendingBufferSlot& out) = 0;
    /// The value of one track at a time of the clip, whatever the timeline says. Blenders write nothing.
    virtual void sampleTrack(int /*track*/, float /*timeMs*/, void* /*destination*/) {}

private:
    BindingPtr m_binding;
    std::string m_name;
};

using AnimatorPtr = boost::intrusive_ptr<ISceneNodeAnimator>;

}  // namespace ombrel::collada
