/*
 * Ties a scene light to the record that it was built from, which also supplies its UID.
 */
#pragma once

#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"

namespace ombrel::collada
{

/// The light of a light record.
class CColladaLightSceneNode : public scene::CLightSceneNode
{
public:
    CColladaLightSceneNode(const CColladaDatabase& database, const SLight& record);

    const SLight& getRecord() const { return m_record; }
    const char* getUID() const override { return m_record.id.c_str(); }

private:
    CColladaDatabase m_database;
    // Held by reference, so the record must outlive the node.
    const SLight& m_record;
};

}  // namespace ombrel::collada
