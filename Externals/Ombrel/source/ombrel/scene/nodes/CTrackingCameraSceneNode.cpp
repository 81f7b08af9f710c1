#include "ombrel/scene/nodes/CTrackingCameraSceneNode.h"

namespace ombrel::scene
{
namespace
{

constexpr core::vector3df kStraightAhead(0.0f, 0.0f, -100.0f);

}  // namespace

bool CTrackingCameraSceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    if (m_tracking && m_targetNode)
    {
        setTarget(m_targetNode->getWorldPosition());
        updateWorldTransform();
        turnToTarget();
    }
    else if (m_tracking)
    {
        setTarget(getWorldTransform().transformPoint(kStraightAhead));
    }
    return CCameraSceneNode::onRegisterSceneNodeInternal(part);
}

/// The view does not need it, but children do, and so does the camera itself should it lose its target node.
void CTrackingCameraSceneNode::turnToTarget()
{
    core::matrix4f toParent;
    if (getParent())
        getParent()->getWorldTransform().getInverse(toParent);
    const core::matrix4f view = makeLookAtView({}, toParent.transformDirection(getTarget() - getWorldPosition()),
                                               toParent.transformDirection(getUpVector()));
    setRotation(core::quaternion().setFromMatrix(view).getConjugate());
}

}  // namespace ombrel::scene
