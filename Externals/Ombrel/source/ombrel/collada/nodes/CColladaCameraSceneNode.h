#pragma once

#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/scene/nodes/CTrackingCameraSceneNode.h"

namespace ombrel::collada
{

/// The camera of a camera record. It looks down its own -Z axis or at its target node, with the file's up axis up.
class CColladaCameraSceneNode : public scene::CTrackingCameraSceneNode
{
public:
    CColladaCameraSceneNode(const CColladaDatabase& database, const SCamera& record);

    const SCamera& getRecord() const { return m_record; }
    const char* getUID() const override { return m_record.id.c_str(); }
    scene::SceneNodeType getType() const override { return ESNT_COLLADA_CAMERA; }

private:
    CColladaDatabase m_database;
    const SCamera& m_record;
};

/// Takes its up vector and its direction from the record, turned with the node. It follows no target node.
class CColladaOrientedCameraSceneNode : public CColladaCameraSceneNode
{
public:
    using CColladaCameraSceneNode::CColladaCameraSceneNode;

    scene::SceneNodeType getType() const override { return ESNT_COLLADA_ORIENTED_CAMERA; }
    bool onRegisterSceneNodeInternal(uint32_t part) override;
};

}  // namespace ombrel::collada
