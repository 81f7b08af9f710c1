/*
 * Keeps a node's world matrix and world box in step with a skin that may already be posed in world
 * space. Animation marks the box dirty when the mesh's box has changed, and the next request for
 * it goes through the skin's matrix, not the node's own.
 */
#include "ombrel/collada/skinning/CSkinnedMeshSceneNode.h"

namespace ombrel::collada
{

CSkinnedMeshSceneNode::CSkinnedMeshSceneNode(const boost::intrusive_ptr<ISkinnedMesh>& mesh, const char* uid,
                                             int32_t id, const core::vector3df& position,
                                             const core::quaternion& rotation, const core::vector3df& scale)
    : CMeshSceneNode(mesh, uid, id, position, rotation, scale)
{
    m_processedAttributes = ~video::attributeMask(video::EVA_POSITION, video::EVA_NORMAL);
    setFlags(scene::ESNF_POSITION_FROM_BOX);
}

void CSkinnedMeshSceneNode::animate(float timeMs)
{
    // Asked before the base call as well, because `onAnimate` forgets that a box was computed
    // since the last one.
    const bool hadChanged = getSkinnedMesh().hasBoundingBoxChanged();
    CMeshSceneNode::animate(timeMs);
    if (hadChanged || getSkinnedMesh().hasBoundingBoxChanged())
        setFlags(scene::ESNF_WORLD_BOX_DIRTY);
}

const core::matrix4f& CSkinnedMeshSceneNode::getWorldTransform() const
{
    return m_skinTransform = getSkinnedMesh().getSkinningWorldMatrix(m_worldTransform);
}

const core::aabbox3df& CSkinnedMeshSceneNode::getTransformedBoundingBox() const
{
    if (hasFlags(scene::ESNF_WORLD_BOX_DIRTY))
    {
        m_worldBox = getBoundingBox();
        // An empty box encloses nothing that could be moved, so it stays as it is.
        if (!m_worldBox.isEmpty())
            getWorldTransform().transformBox(m_worldBox);
        m_flags &= ~scene::ESNF_WORLD_BOX_DIRTY;
    }
    return m_worldBox;
}

}  // namespace ombrel::collada
