/*
 * Gives a grouping node the state of its file record and computes its box from the nodes below.
 * The constructor applies the whole record, while resetTransform later restores only the
 * transformation.
 */
#include "ombrel/collada/nodes/CSceneNode.h"

#include <optional>

namespace ombrel::collada
{
namespace
{

void applyTransform(scene::ISceneNode& node, const SNode& record)
{
    node.setPosition(record.position);
    node.setRotation(record.rotation);
    node.setScale(record.scale);
}

}  // namespace

void applyNodeRecord(scene::ISceneNode& node, const SNode& record)
{
    node.setName(record.name.view());
    applyTransform(node, record);
    node.setVisible(record.isVisible != 0);
}

CSceneNode::CSceneNode(const CColladaDatabase& database, const SNode* record) : m_database(database), m_record(record)
{
    if (record)
        applyNodeRecord(*this, *record);
}

void CSceneNode::resetTransform()
{
    if (m_record)
        applyTransform(*this, *m_record);
}

void CSceneNode::updateBoundingBox()
{
    std::optional<core::aabbox3df> bounds;
    for (ISceneNode* child : getChildren())
    {
        // Only these two types are recursed into, so that their boxes are current before being
        // merged. Mesh boxes are taken as they are, and other types, a nested root among them, add
        // nothing.
        const scene::SceneNodeType type = child->getType();
        if (type == ESNT_COLLADA_NODE || type == ESNT_COLLADA_BILLBOARD)
            static_cast<CSceneNode*>(child)->updateBoundingBox();
        else if (type != ESNT_COLLADA_MESH && type != ESNT_COLLADA_SKINNED_MESH &&
                 type != ESNT_COLLADA_MODULAR_SKINNED_MESH)
            continue;

        core::aabbox3df box = child->getBoundingBox();
        // Brings the child's box into this node's space before merging.
        child->getLocalTransform().transformBox(box);
        if (bounds)
            bounds->addInternalBox(box);
        else
            bounds = box;
    }
    m_box = bounds.value_or(m_box);
    setFlags(scene::ESNF_WORLD_BOX_DIRTY);
}

}  // namespace ombrel::collada
