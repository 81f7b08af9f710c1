#pragma once

#include "ombrel/scene/nodes/CCameraSceneNode.h"

namespace ombrel::scene
{

/// While tracking, each registration aims the camera at its target node or, without one, along its own -Z axis.
class CTrackingCameraSceneNode : public CCameraSceneNode
{
public:
    using CCameraSceneNode::CCameraSceneNode;

    SceneNodePtr getTargetNode() const override { return m_targetNode; }
    void setTargetNode(SceneNodePtr node) { m_targetNode = std::move(node); }
    bool isTrackingEnabled() const { return m_tracking; }
    void setTrackingEnabled(bool enabled) { m_tracking = enabled; }

    SceneNodeType getType() const override { return ESNT_TRACKING_CAMERA; }
    bool onRegisterSceneNodeInternal(uint32_t part) override;

private:
    void turnToTarget();

    SceneNodePtr m_targetNode;
    bool m_tracking = true;
};

}  // namespace ombrel::scene
