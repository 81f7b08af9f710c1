#pragma once

#include "ombrel/scene/nodes/IMeshSceneNode.h"

namespace ombrel::scene
{

/// Draws a mesh, with one render-list entry for each buffer. An entry's data is the buffer's index plus one.
class CMeshSceneNode : public IMeshSceneNode
{
public:
    /// The mesh may be null.
    explicit CMeshSceneNode(boost::intrusive_ptr<IMesh> mesh, int32_t id = 0, const core::vector3df& position = {},
                            const core::quaternion& rotation = {},
                            const core::vector3df& scale = core::vector3df(1.0f));

    SceneNodeType getType() const override { return ESNT_MESH; }
    SceneNodePtr clone() const override;
    boost::intrusive_ptr<IMesh> getMesh() const override { return m_mesh; }
    void setMesh(const boost::intrusive_ptr<IMesh>& mesh) override;
    /// A point at the origin without a mesh.
    const core::aabbox3df& getBoundingBox() const override;
    MaterialPtr getMaterial(uint32_t index) const override;
    uint32_t getMaterialCount() const override { return m_mesh ? m_mesh->getMeshBufferCount() : 0; }

    bool onRegisterSceneNodeInternal(uint32_t part) override;
    void renderInternal(int32_t data) override;

private:
    boost::intrusive_ptr<IMesh> m_mesh;
};

}  // namespace ombrel::scene
