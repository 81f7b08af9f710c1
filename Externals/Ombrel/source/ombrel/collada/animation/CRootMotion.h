#pragma once

#include "ombrel/scene/ISceneNode.h"

#include <vector>

namespace ombrel::collada
{
class CAnimationTrackHandlers;
class ISceneNodeAnimator;
class IWeakReference;

/// Receives what the motion node would have moved by since the last frame.
class IMotionListener : public IReferenceCounted
{
public:
    virtual void onTranslation(const core::vector3df& delta) = 0;
    virtual void onRotation(const core::quaternion& delta) = 0;
};

/// Moves a node by the motion, along the node's own axes. `NodePointer` decides whether the node is kept alive.
template <class NodePointer>
class CMotionListener final : public IMotionListener
{
public:
    explicit CMotionListener(NodePointer node) : m_node(std::move(node)) {}

    void onTranslation(const core::vector3df& delta) override { move(core::matrix4f::fromTranslation(delta)); }
    void onRotation(const core::quaternion& delta) override { move(delta.getMatrix()); }

private:
    void move(const core::matrix4f& delta) { m_node->setTransformFromMatrix(m_node->getLocalTransform() * delta); }

    NodePointer m_node;
};

/// Turns the position and rotation tracks of the node that an animator is bound to into per-frame changes, so that a
/// looping walk keeps moving on instead of jumping back.
class CRootMotion : public IReferenceCounted
{
public:
    /// Installs its handlers in the animator's binding. With `addNodeListener` it moves `node` itself, which must then
    /// outlive it.
    CRootMotion(scene::ISceneNode& node, ISceneNodeAnimator& animator, bool addNodeListener);
    ~CRootMotion() override;

    /// Listeners are served in the order of adding.
    void addMotionListener(boost::intrusive_ptr<IMotionListener> listener);
    void addMotionListener(const scene::SceneNodePtr& node);

private:
    boost::intrusive_ptr<IWeakReference> m_binding;
    boost::intrusive_ptr<CAnimationTrackHandlers> m_trackHandlers;
    std::vector<boost::intrusive_ptr<IMotionListener>> m_listeners;
};

}  // namespace ombrel::collada
