#pragma once

#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"

namespace ombrel::collada
{

/// The grouping node of a node record, whose file it keeps loaded.
class CSceneNode : public scene::CEmptySceneNode
{
public:
    /// The record may be null.
    CSceneNode(const CColladaDatabase& database, const SNode* record);

    const CColladaDatabase& getDatabase() const { return m_database; }
    const SNode* getRecord() const { return m_record; }
    const SExtraData* getExtraData() const { return m_record ? m_record->extraData.get() : nullptr; }
    /// 0 without extra data.
    uint32_t getExtraDataWord() const { return getExtraData() ? getExtraData()->firstWord : 0; }

    scene::SceneNodeType getType() const override { return ESNT_COLLADA_NODE; }
    const char* getUID() const override { return m_record ? m_record->id.c_str() : ""; }
    const char* getScopeID() const override { return m_record ? m_record->scopeId.c_str() : ""; }
    void resetTransform() override;

    /// Makes the box that of the mesh, billboard and grouping nodes below; it stays as it is without any.
    virtual void updateBoundingBox();

private:
    CColladaDatabase m_database;
    const SNode* m_record = nullptr;
};

/// Gives a node the name, the transformation and the visibility of a record.
void applyNodeRecord(scene::ISceneNode& node, const SNode& record);

}  // namespace ombrel::collada
