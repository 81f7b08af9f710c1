#pragma once

#include "ombrel/collada/nodes/CMeshSceneNode.h"
#include "ombrel/scene/lod/ILODSelector.h"

namespace ombrel::collada
{

/// Shows the meshes of one level of detail, which it selects once a tick. The mesh of the base class is whichever it
/// handled last.
class CLODMeshSceneNode : public CMeshSceneNode
{
public:
    explicit CLODMeshSceneNode(boost::intrusive_ptr<scene::ILODSelector> selector, const char* uid = nullptr,
                               int32_t id = 0, const core::vector3df& position = {},
                               const core::quaternion& rotation = {},
                               const core::vector3df& scale = core::vector3df(1.0f));

    /// Ignored for a level that the selector lacks.
    void addMesh(uint32_t level, boost::intrusive_ptr<IMesh> mesh);

    scene::SceneNodeType getType() const override { return ESNT_COLLADA_LOD_MESH; }
    const char* getUID() const override;
    /// Without the meshes.
    scene::SceneNodePtr clone() const override;
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    const core::aabbox3df& getTransformedBoundingBox() const override;
    using CMeshSceneNode::getTransformedBoundingBox;

    void animate(float timeMs) override;
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    /// A walk that does not cull gets every level.
    bool onRegisterSceneNode(uint32_t part) override;
    void renderInternal(int32_t data) override;
    uint32_t getRenderDataSortKey(int32_t data) const override;

private:
    using Meshes = std::vector<boost::intrusive_ptr<IMesh>>;

    void selectLevel();
    void updateBox();
    IMesh* getEntryMesh(int32_t data) const;

    boost::intrusive_ptr<scene::ILODSelector> m_selector;
    std::vector<Meshes> m_levels;
    uint32_t m_level = 0;
    int32_t m_selectionTick = -1;
    core::aabbox3df m_box;
};

}  // namespace ombrel::collada
