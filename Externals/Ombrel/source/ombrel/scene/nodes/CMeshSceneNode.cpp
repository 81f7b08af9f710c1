/*
 * Splits a mesh into one render-list entry for each material at registration, and draws the
 * matching buffer when an entry comes back to `renderInternal`. The entry's data number is the
 * only link between the two steps, so both must count alike. Without a mesh the material count is
 * zero and nothing is registered.
 */
#include "ombrel/scene/nodes/CMeshSceneNode.h"

#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::scene
{

CMeshSceneNode::CMeshSceneNode(boost::intrusive_ptr<IMesh> mesh, int32_t id, const core::vector3df& position,
                               const core::quaternion& rotation, const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), m_mesh(std::move(mesh))
{
}

SceneNodePtr CMeshSceneNode::clone() const
{
    // The copy draws its own clone of the mesh, or has none if this node has none.
    const auto copy = makeCounted<CMeshSceneNode>(m_mesh ? m_mesh->clone() : nullptr);
    copy->copyFrom(*this);
    return copy;
}

void CMeshSceneNode::setMesh(const boost::intrusive_ptr<IMesh>& mesh)
{
    m_mesh = mesh;
    // The world box was derived from the old mesh's box.
    setFlags(ESNF_WORLD_BOX_DIRTY);
}

const core::aabbox3df& CMeshSceneNode::getBoundingBox() const
{
    static constexpr core::aabbox3df kOrigin{core::vector3df()};
    return m_mesh ? m_mesh->getBoundingBox() : kOrigin;
}

MaterialPtr CMeshSceneNode::getMaterial(uint32_t index) const
{
    // The check also covers a missing mesh, for which the count is 0.
    return index < getMaterialCount() ? m_mesh->getMaterial(index) : nullptr;
}

bool CMeshSceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    CSceneManager* manager = getSceneManager();
    for (uint32_t i = 0, count = manager ? getMaterialCount() : 0; i < count; ++i)
    {
        const MaterialPtr material = m_mesh->getMaterial(i);
        // Buffer 0 is entered as 1, and `renderInternal` takes the 1 off again.
        const auto data = static_cast<int32_t>(i + 1);
        manager->addToRenderList(*this, part, material.get(), data, ERL_AUTOMATIC);
        if (isDrawnInViews())
            manager->addToRenderList(*this, part, material.get(), data, ERL_RENDER_TARGET_VIEW);
    }
    return true;
}

void CMeshSceneNode::renderInternal(int32_t data)
{
    video::IVideoDriver* driver = getVideoDriver();
    if (!m_mesh || !driver)
        return;
    driver->setTransformDirect(video::ETS_WORLD, getWorldTransform(), getTransformedBoundingBox());

    const auto index = static_cast<uint32_t>(data - 1);
    if (const MeshBufferPtr buffer = m_mesh->getMeshBuffer(index))
    {
        driver->setMaterial(m_mesh->getMaterial(index), m_mesh->getMaterialVertexAttributeMap(index));
        driver->drawMeshBuffer(buffer);
    }
}

}  // namespace ombrel::scene
