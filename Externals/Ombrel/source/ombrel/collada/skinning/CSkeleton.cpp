/*
 * Ties the joints of a skin to scene nodes and derives skinning matrices and bounds from them.
 * `findJoints` keeps pointers to the nodes' world transforms, so later poses are seen without
 * another lookup; before it runs, each joint counts as having no node.
 */
#include "ombrel/collada/skinning/CSkeleton.h"

#include "ombrel/scene/ISceneNode.h"

namespace ombrel::collada
{

void CSkeleton::findJoints(scene::ISceneNode& root)
{
    for (uint32_t joint = 0; joint < m_skin->getJointCount(); ++joint)
    {
        const scene::SceneNodePtr node = root.findChildByScopeID(m_skin->getData().jointNames[joint].view());
        m_jointTransforms[joint] = node ? &node->ISceneNode::getWorldTransform() : nullptr;
    }
}

core::matrix4f CSkeleton::getSkinningMatrix(uint32_t joint) const
{
    const core::matrix4f* world = m_jointTransforms[joint];
    // The inverse bind matrix takes the vertex into the joint's space, and the world transform
    // takes it from there to the current pose.
    return world ? *world * m_skin->getData().inverseBindMatrices[joint] : core::kIdentityMatrix4;
}

core::aabbox3df CSkeleton::computeBoundingBox() const
{
    const SSkinData& data = m_skin->getData();
    core::aabbox3df bounds;
    for (uint32_t joint = 0; joint < m_skin->getJointCount(); ++joint)
    {
        const core::matrix4f* world = m_jointTransforms[joint];
        // Without joint boxes, a box around the origin alone is used, which the transform moves to
        // the joint's position.
        core::aabbox3df box = data.hasJointBoxes ? data.jointBoxes[joint] : core::aabbox3df(core::vector3df());
        if (!world || box.isEmpty())
            continue;
        world->transformBox(box);
        bounds.addInternalBox(box);
    }
    return bounds;
}

}  // namespace ombrel::collada
