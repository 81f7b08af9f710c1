/*
 * Implements a mesh that pairs the mesh buffers of a loaded geometry with materials of its own.
 * The constructor acquires the shared geometry and copies the buffer pointers, after which
 * materials are set by index. A clone keeps the pointers but not the loaded geometry.
 */
#include "ombrel/collada/mesh/CMesh.h"

#include "ombrel/collada/mesh/CLoadedGeometry.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialVertexAttributeMap.h"

namespace ombrel::collada
{

CMesh::CMesh(const CColladaDatabase& database, video::IVideoDriver& driver, const SGeometry& geometry,
             const SBufferSettings& vertexSettings, const SBufferSettings& indexSettings, bool sharesMeshBuffers,
             uint32_t extraAttributes)
    : IMesh(database, geometry.id.c_str()), m_geometry(geometry),
      m_loaded(CLoadedGeometry::acquire(*database.getResFile(), driver, geometry, vertexSettings, indexSettings))
{
    if (!m_loaded)
        return;
    // Either choice yields a temporary vector that lives until the loop ends. Materials start out
    // null and belong to this mesh, even when the buffers are shared.
    for (const scene::MeshBufferPtr& buffer : sharesMeshBuffers ? m_loaded->getSharedMeshBuffers(extraAttributes)
                                                                : m_loaded->createMeshBuffers(extraAttributes))
        m_buffers.push_back({buffer, nullptr, nullptr});
    m_box = m_loaded->getData().boundingBox;
}

// `m_loaded` is left null, and the base is built afresh, so no buffer counts as processed in the
// copy.
CMesh::CMesh(const CMesh& other)
    : IMesh(other.getDatabase()), m_geometry(other.m_geometry), m_buffers(other.m_buffers), m_box(other.m_box)
{
}

CMesh::~CMesh() = default;

boost::intrusive_ptr<scene::IMesh> CMesh::clone() const
{
    return new CMesh(*this);
}

scene::MeshBufferPtr CMesh::getMeshBuffer(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].meshBuffer : nullptr;
}

scene::MaterialPtr CMesh::getMaterial(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].material : nullptr;
}

scene::AttributeMapPtr CMesh::getMaterialVertexAttributeMap(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].attributeMap : nullptr;
}

void CMesh::setMaterial(uint32_t index, const scene::MaterialPtr& material, const scene::AttributeMapPtr& attributeMap)
{
    // An index out of range is ignored without a log line.
    if (index >= m_buffers.size())
        return;
    m_buffers[index].material = material;
    m_buffers[index].attributeMap = attributeMap;
}

const SGeometryData* CMesh::getGeometryData() const
{
    // Null after a failed load and in clones.
    return m_loaded ? &m_loaded->getData() : nullptr;
}

}  // namespace ombrel::collada
