/*
 * Connects a mesh with the scene's render lists. Registration prepares each buffer and adds an
 * entry whose data is the buffer index plus one; renderInternal later turns that number back,
 * prepares the buffer for drawing if needed, draws it and finishes it. Buffers that belong to a
 * batch mesh are also handled when visibility changes: the node writes its content into the batch
 * segment before showing it. World boxes are computed from the vertices and cached until the dirty
 * flag is set.
 */
#include "ombrel/collada/nodes/CMeshSceneNode.h"

#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/batch/CBatchMesh.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/batching/StreamBounds.h"
#include "ombrel/video/buffer/CMappedStream.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialVertexAttributeMap.h"

namespace ombrel::collada
{

CMeshSceneNode::CMeshSceneNode(boost::intrusive_ptr<IMesh> mesh, const char* uid, int32_t id,
                               const core::vector3df& position, const core::quaternion& rotation,
                               const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), m_mesh(std::move(mesh)), m_givenUid(uid)
{
}

scene::MaterialPtr CMeshSceneNode::getMaterial(uint32_t index) const
{
    return m_mesh ? m_mesh->getMaterial(index) : nullptr;
}

const char* CMeshSceneNode::getUID() const
{
    if (m_givenUid)
        return m_givenUid;
    const char* meshName = m_mesh ? m_mesh->getName() : "";
    if (!getParent())
        return meshName;
    // A parent "room" and a mesh "lamp" give "room_lamp". The text is composed once and kept, so a
    // later change of parent or mesh does not alter it. Without a parent nothing is cached.
    if (m_composedUid.empty())
        m_composedUid = std::string(getParent()->getUID()) + '_' + meshName;
    return m_composedUid.c_str();
}

const core::aabbox3df& CMeshSceneNode::getBoundingBox() const
{
    static constexpr core::aabbox3df kEmptyBox;
    return m_mesh ? m_mesh->getBoundingBox() : kEmptyBox;
}

const core::aabbox3df& CMeshSceneNode::getTransformedBoundingBox() const
{
    if (!hasFlags(scene::ESNF_WORLD_BOX_DIRTY | scene::ESNF_POSITION_FROM_BOX))
        return IMeshSceneNode::getTransformedBoundingBox();
    // Transforming the vertices themselves gives a rotated mesh a closer fit than transforming the
    // corners of its local box, at the price of mapping the position stream.
    m_worldBox = computeVertexBounds();
    addChildBoxes(m_worldBox);
    m_flags &= ~scene::ESNF_WORLD_BOX_DIRTY;
    return m_worldBox;
}

core::aabbox3df CMeshSceneNode::computeVertexBounds() const
{
    core::aabbox3df bounds;
    for (uint32_t i = 0; i < getMaterialCount(); ++i)
    {
        const scene::MeshBufferPtr buffer = m_mesh->getMeshBuffer(i);
        if (!buffer)
            continue;
        const video::SVertexStream& stream = buffer->getVertexStreams()->getStream(video::EVA_POSITION);
        const video::CPrimitiveStream& range = buffer->getPrimitiveStream();
        // Only the vertices that the primitives use are mapped, so at(0) is the vertex at
        // vertexStart.
        const video::CMappedStream positions(stream, range.vertexStart, range.getVertexCount(),
                                             video::E_BUFFER_MAP_ACCESS::Read);
        core::aabbox3df box;
        // If mapping fails, this buffer adds just an empty box and the others still count.
        if (positions)
            core::computeTransformedBoundingBox(positions.at(0), stream.type, stream.count, stream.stride,
                                                range.getVertexCount(), box, getWorldTransform());
        bounds.addInternalBox(box);
    }
    // With no vertex read, the result is a box of zero size at the origin, so the caller does not
    // start from an empty one.
    return bounds.isEmpty() ? core::aabbox3df(core::vector3df()) : bounds;
}

void CMeshSceneNode::addChildBoxes(core::aabbox3df& box) const
{
    for (const ISceneNode* child : getChildren())
        box.addInternalBox(child->getTransformedBoundingBox());
}

void CMeshSceneNode::animate(float timeMs)
{
    IMeshSceneNode::animate(timeMs);
    if (m_mesh && hasFlags(scene::ESNF_UPDATES_ENABLED))
        m_mesh->onAnimate(timeMs);
}

bool CMeshSceneNode::prepareForRegistration(IMesh& mesh, video::IVideoDriver& driver, uint32_t index)
{
    if (!mesh.getMeshBuffer(index) || !mesh.getMaterial(index))
        return false;
    const IMesh::PrepareResult result = mesh.prepareBuffer(E_PREPARE_STAGE::Register, driver, index);
    // NoStorage passes as well: it marks a buffer that can be drawn but needs no finishBuffer
    // afterwards, as renderInternal shows. Other results keep the buffer out of the render lists.
    return result == IMesh::PrepareResult::Ready || result == IMesh::PrepareResult::NoStorage;
}

void CMeshSceneNode::addEntries(uint32_t part, const video::CMaterial* material, int32_t data,
                                scene::E_RENDER_LIST list)
{
    // The scene manager is not tested here, so callers must run only while the node belongs to
    // one.
    getSceneManager()->addToRenderList(*this, part, material, data, list);
    if (isDrawnInViews())
        getSceneManager()->addToRenderList(*this, part, material, data, scene::ERL_RENDER_TARGET_VIEW);
}

bool CMeshSceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    video::IVideoDriver* driver = getVideoDriver();
    if (!m_mesh || !driver)
        return true;

    m_mesh->preRegister();
    for (uint32_t i = 0; i < m_mesh->getMeshBufferCount(); ++i)
        if (prepareForRegistration(*m_mesh, *driver, i))
            addEntries(part, m_mesh->getMaterial(i).get(), static_cast<int32_t>(i + 1), scene::ERL_AUTOMATIC);
    return true;
}

void CMeshSceneNode::renderInternal(int32_t data)
{
    video::IVideoDriver* driver = getVideoDriver();
    if (!m_mesh || !driver)
        return;

    m_mesh->applyTransform(*driver, m_worldTransform, getTransformedBoundingBox());
    const auto index = static_cast<uint32_t>(data - 1);
    if (!m_mesh->getMeshBuffer(index))
        return;

    // A processed buffer is not prepared again. Giving it NoStorage also skips finishBuffer at the
    // end, which must match a preparation made in this call.
    const IMesh::PrepareResult prepared = m_mesh->isBufferProcessed(index)
                                              ? IMesh::PrepareResult::NoStorage
                                              : m_mesh->prepareBuffer(E_PREPARE_STAGE::Draw, *driver, index);
    // The lambda captures the index and the node by reference, so it must have run before this
    // method returns. Finishing the buffer below also relies on the draw being done.
    const auto draw = [&] {
        driver->setMaterial(m_mesh->getMaterial(index), m_mesh->getMaterialVertexAttributeMap(index));
        driver->drawMeshBuffer(m_mesh->getMeshBuffer(index));
    };
    if (video::isDrawingThread())
        draw();
    else
        video::runGraphicsTask(draw);

    // ReadyInPlace can appear here although registration does not accept it, since the draw stage
    // prepares separately.
    if (prepared == IMesh::PrepareResult::Ready || prepared == IMesh::PrepareResult::ReadyInPlace)
        m_mesh->finishBuffer(*driver, index);
}

void CMeshSceneNode::onVisibilityChanged(bool visible)
{
    for (uint32_t i = 0; i < getMaterialCount(); ++i)
    {
        const scene::MeshBufferPtr buffer = m_mesh->getMeshBuffer(i);
        const video::CDriverBinding* binding = buffer ? buffer->getDrawCache() : nullptr;
        // A buffer is batched only if its draw cache comes from a CBatchMesh; the cast filters out
        // bindings from other sources.
        auto* batch = binding ? dynamic_cast<scene::CBatchMesh*>(binding->getSource()) : nullptr;
        if (!batch)
            continue;
        // The content is written before the segment is shown, so that it does not appear with what
        // another node left in it. Hiding needs no content.
        if (visible)
            adoptSegment(*batch, binding->getSegmentId(), i);
        batch->setSegmentVisible(binding->getSegmentId(), visible);
    }
}

void CMeshSceneNode::adoptSegment(scene::CBatchMesh& batch, uint32_t segmentId, uint32_t index)
{
    scene::SBatchMeshSegmentInternal* segment = batch.getSegment(segmentId);
    const scene::MaterialPtr material = m_mesh->getMaterial(index);
    video::IVideoDriver* driver = getVideoDriver();
    // A segment that already names this node holds its content, so the costly update is skipped.
    if (!segment || segment->dynamicNode == this || !material || !driver)
        return;

    const scene::MeshBufferPtr buffer = m_mesh->getMeshBuffer(index);
    // The streams are assigned to a clone, so the mesh's own buffer object keeps its set of
    // streams.
    const scene::MeshBufferPtr source = buffer->clone();
    source->getVertexStreams()->assignStreams(buffer->getVertexStreams()->getStreams(), m_processedAttributes);
    const scene::AttributeMapPtr maps = m_mesh->getMaterialVertexAttributeMap(index);
    m_mesh->applyTransform(*driver, m_worldTransform, getTransformedBoundingBox());
    batch.updateSegmentContent(segmentId, *source, true, *material,
                               maps ? maps->get(material->getTechnique()) : nullptr, *driver);
    // Set last, once the content is written. It makes later calls return early until another node
    // adopts the segment.
    segment->dynamicNode = this;
}

// The key is the vertex count, and 0 without a mesh or buffer. The data has the same plus-one form
// as in renderInternal.
uint32_t CMeshSceneNode::getRenderDataSortKey(int32_t data) const
{
    const scene::MeshBufferPtr buffer = m_mesh ? m_mesh->getMeshBuffer(static_cast<uint32_t>(data - 1)) : nullptr;
    return buffer ? buffer->getVertexStreams()->getVertexCount() : 0;
}

}  // namespace ombrel::collada
