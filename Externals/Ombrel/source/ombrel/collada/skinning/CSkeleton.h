#pragma once

#include "ombrel/collada/skinning/CSkin.h"

#include <vector>

namespace ombrel::scene
{
class ISceneNode;
}

namespace ombrel::collada
{

/// The joints of a skin in one scene. Their nodes must stay alive for as long as it is used.
class CSkeleton
{
public:
    explicit CSkeleton(std::shared_ptr<const CSkin> skin)
        : m_skin(std::move(skin)), m_jointTransforms(m_skin->getJointCount())
    {
    }

    const CSkin& getSkin() const { return *m_skin; }
    /// Looks the nodes up by their scope ids.
    void findJoints(scene::ISceneNode& root);

    /// Takes a vertex at rest to where the joint carries it in the world; the identity for a joint without a node.
    core::matrix4f getSkinningMatrix(uint32_t joint) const;
    /// In world space: around the joints' boxes or, for a skin that has none, around their positions.
    core::aabbox3df computeBoundingBox() const;

private:
    std::shared_ptr<const CSkin> m_skin;
    std::vector<const core::matrix4f*> m_jointTransforms;  ///< null for a joint without a node
};

}  // namespace ombrel::collada
