#pragma once

#include "ombrel/collada/mesh/IMesh.h"

namespace ombrel::collada
{

class CLoadedGeometry;

/// The static mesh of a geometry: one buffer for each primitive group. Indices out of range give null.
class CMesh : public IMesh
{
public:
    /// With `sharesMeshBuffers` all meshes of the geometry have the same mesh buffers; otherwise they share only the
    /// GPU buffers. A damaged geometry leaves the mesh without buffers and without geometry data.
    CMesh(const CColladaDatabase& database, video::IVideoDriver& driver, const SGeometry& geometry,
          const SBufferSettings& vertexSettings, const SBufferSettings& indexSettings, bool sharesMeshBuffers,
          uint32_t extraAttributes = 0);
    ~CMesh() override;

    const SGeometry& getGeometry() const { return m_geometry; }

    /// The same buffers and materials, without a name and without geometry data.
    boost::intrusive_ptr<scene::IMesh> clone() const override;
    uint32_t getMeshBufferCount() const override { return static_cast<uint32_t>(m_buffers.size()); }
    scene::MeshBufferPtr getMeshBuffer(uint32_t index) const override;
    scene::MaterialPtr getMaterial(uint32_t index) const override;
    scene::AttributeMapPtr getMaterialVertexAttributeMap(uint32_t index) const override;
    void setMaterial(uint32_t index, const scene::MaterialPtr& material,
                     const scene::AttributeMapPtr& attributeMap) override;
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    void setBoundingBox(const core::aabbox3df& box) override { m_box = box; }
    E_MESH_TYPE getMeshType() const override { return E_MESH_TYPE::Static; }
    const SGeometryData* getGeometryData() const override;

private:
    struct SBuffer
    {
        scene::MeshBufferPtr meshBuffer;
        scene::MaterialPtr material;
        scene::AttributeMapPtr attributeMap;
    };

    CMesh(const CMesh& other);

    const SGeometry& m_geometry;
    std::shared_ptr<CLoadedGeometry> m_loaded;
    std::vector<SBuffer> m_buffers;
    core::aabbox3df m_box;
};

}  // namespace ombrel::collada
