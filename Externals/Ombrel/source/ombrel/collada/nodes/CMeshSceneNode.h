#pragma once

#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/scene/INodeRegisterer.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"

namespace ombrel::scene
{
class CBatchMesh;
}

namespace ombrel::collada
{

/// Shows a mesh of a scene file. The data of a render-list entry is the buffer's index plus one.
class CMeshSceneNode : public scene::IMeshSceneNode
{
public:
    /// The mesh may be null. `uid` must outlive the node; without it the id is made from the parent's and the mesh's.
    explicit CMeshSceneNode(boost::intrusive_ptr<IMesh> mesh, const char* uid = nullptr, int32_t id = 0,
                            const core::vector3df& position = {}, const core::quaternion& rotation = {},
                            const core::vector3df& scale = core::vector3df(1.0f));

    boost::intrusive_ptr<scene::IMesh> getMesh() const override { return m_mesh; }
    /// Does nothing: the mesh is fixed.
    void setMesh(const boost::intrusive_ptr<scene::IMesh>&) override {}
    scene::MaterialPtr getMaterial(uint32_t index) const override;
    uint32_t getMaterialCount() const override { return m_mesh ? m_mesh->getMeshBufferCount() : 0; }

    scene::SceneNodeType getType() const override { return ESNT_COLLADA_MESH; }
    const char* getUID() const override;

    const core::aabbox3df& getBoundingBox() const override;
    /// With ESNF_POSITION_FROM_BOX it is the box of the transformed vertices and of the children.
    const core::aabbox3df& getTransformedBoundingBox() const override;
    using IMeshSceneNode::getTransformedBoundingBox;

    void animate(float timeMs) override;
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    /// Off the drawing thread it waits until that thread has drawn.
    void renderInternal(int32_t data) override;
    uint32_t getRenderDataSortKey(int32_t data) const override;

protected:
    /// Shows or hides the batch segments that mirror the mesh's buffers, taking them over from any other node.
    void onVisibilityChanged(bool visible) override;

    /// Whether a buffer is to enter the render lists.
    static bool prepareForRegistration(IMesh& mesh, video::IVideoDriver& driver, uint32_t index);
    /// Adds an entry to `list`, and one for the render-target views if the node is drawn in them.
    void addEntries(uint32_t part, const video::CMaterial* material, int32_t data, scene::E_RENDER_LIST list);
    void addChildBoxes(core::aabbox3df& box) const;
    const char* getGivenUID() const { return m_givenUid; }

    boost::intrusive_ptr<IMesh> m_mesh;
    uint32_t m_processedAttributes = UINT32_MAX;  ///< those that a batch copies when it adopts a buffer

private:
    core::aabbox3df computeVertexBounds() const;
    void adoptSegment(scene::CBatchMesh& batch, uint32_t segmentId, uint32_t index);

    const char* m_givenUid = nullptr;
    mutable std::string m_composedUid;  ///< made on first use, and kept when the parent changes
};

}  // namespace ombrel::collada
