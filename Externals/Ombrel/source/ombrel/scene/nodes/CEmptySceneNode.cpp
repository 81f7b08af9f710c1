/*
 * Cloning carries over the ID and the box besides what the base class copies.
 */
#include "ombrel/scene/nodes/CEmptySceneNode.h"

namespace ombrel::scene
{

SceneNodePtr CEmptySceneNode::clone() const
{
    const auto copy = makeCounted<CEmptySceneNode>(getID());
    copy->copyFrom(*this);
    copy->m_box = m_box;
    return copy;
}

}  // namespace ombrel::scene
