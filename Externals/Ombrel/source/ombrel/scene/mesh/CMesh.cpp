/*
 * Keeps a list of mesh buffers, each with its material and attribute map, and one cached bounding
 * box. Adding a buffer does not touch the box, so recalculateBoundingBox has to run afterwards to
 * merge the boxes of the buffers.
 */
#include "ombrel/scene/mesh/CMesh.h"

namespace ombrel::scene
{

void CMesh::addMeshBuffer(MeshBufferPtr buffer, MaterialPtr material, AttributeMapPtr attributeMap)
{
    // recalculateBoundingBox dereferences each entry without a check, so a null must not enter the
    // list.
    if (buffer)
        m_buffers.push_back({std::move(buffer), std::move(material), std::move(attributeMap)});
}

void CMesh::recalculateBoundingBox()
{
    m_box = m_buffers.empty() ? core::aabbox3df(core::vector3df()) : core::aabbox3df();
    for (const SBuffer& buffer : m_buffers)
    {
        const video::CPrimitiveStream& primitives = buffer.meshBuffer->getPrimitiveStream();
        core::aabbox3df box;
        // Only the vertex range of the primitive stream counts, not the whole vertex buffer.
        buffer.meshBuffer->getVertexStreams()->computeBoundingBox(primitives.vertexStart, primitives.vertexEnd, box);
        m_box.addInternalBox(box);
    }
}

boost::intrusive_ptr<IMesh> CMesh::clone() const
{
    // The list itself is copied, so setMaterial on the copy leaves this mesh as it is.
    return makeCounted<CMesh>(*this);
}

MeshBufferPtr CMesh::getMeshBuffer(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].meshBuffer : nullptr;
}

MaterialPtr CMesh::getMaterial(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].material : nullptr;
}

AttributeMapPtr CMesh::getMaterialVertexAttributeMap(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].attributeMap : nullptr;
}

void CMesh::setMaterial(uint32_t index, const MaterialPtr& material, const AttributeMapPtr& attributeMap)
{
    if (index >= m_buffers.size())
        return;
    m_buffers[index].material = material;
    m_buffers[index].attributeMap = attributeMap;
}

}  // namespace ombrel::scene
