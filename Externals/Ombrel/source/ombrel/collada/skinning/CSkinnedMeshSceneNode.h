#pragma once

#include "ombrel/collada/nodes/CMeshSceneNode.h"
#include "ombrel/collada/skinning/ISkinnedMesh.h"

namespace ombrel::collada
{

/// Shows a skinned mesh. Its world matrix and box are those of the skin, which need not be where the node is.
class CSkinnedMeshSceneNode : public CMeshSceneNode
{
public:
    /// The mesh must not be null.
    explicit CSkinnedMeshSceneNode(const boost::intrusive_ptr<ISkinnedMesh>& mesh, const char* uid = nullptr,
                                   int32_t id = 0, const core::vector3df& position = {},
                                   const core::quaternion& rotation = {},
                                   const core::vector3df& scale = core::vector3df(1.0f));

    ISkinnedMesh& getSkinnedMesh() const { return static_cast<ISkinnedMesh&>(*m_mesh); }

    scene::SceneNodeType getType() const override { return ESNT_COLLADA_SKINNED_MESH; }
    void animate(float timeMs) override;
    const core::matrix4f& getWorldTransform() const override;
    const core::aabbox3df& getTransformedBoundingBox() const override;
    using CMeshSceneNode::getTransformedBoundingBox;

private:
    mutable core::matrix4f m_skinTransform;
};

}  // namespace ombrel::collada
