#pragma once

#include "ombrel/collada/nodes/CSceneNode.h"

namespace ombrel::scene
{
class CCameraSceneNode;
}

namespace ombrel::collada
{

/// Turns its subtree to the active camera, about its parent's position. It stays as it is while that point is out of
/// view, and is a plain node without a camera or a parent.
class CBillboardSceneNode : public CSceneNode
{
public:
    /// The record must have billboard data.
    CBillboardSceneNode(const CColladaDatabase& database, const SNode& record);

    scene::SceneNodeType getType() const override { return ESNT_COLLADA_BILLBOARD; }
    bool recomputeWorldTransform() override;
    /// Wide enough for every orientation, and so placed by the parent's transformation.
    void updateBoundingBox() override;
    const core::aabbox3df& getTransformedBoundingBox() const override;
    using CSceneNode::getTransformedBoundingBox;

private:
    core::matrix4f computeOrientation(const scene::CCameraSceneNode& camera, const core::vector3df& pivot) const;

    const SBillboard& m_billboard;
};

}  // namespace ombrel::collada
