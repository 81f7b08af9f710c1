#pragma once

#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/scene/mesh/IMesh.h"

namespace ombrel::collada
{

/// The data and the GPU buffers of one geometry, shared by all its meshes and freed with the last of them.
class CLoadedGeometry
{
public:
    /// Null, after a log line, when the geometry's blocks are damaged.
    static std::shared_ptr<CLoadedGeometry> acquire(CResFile& file, video::IVideoDriver& driver,
                                                    const SGeometry& geometry, const SBufferSettings& vertexSettings,
                                                    const SBufferSettings& indexSettings);

    const SGeometryData& getData() const { return m_data.as<SGeometryData>(); }

    /// One mesh buffer for each primitive group. `extraAttributes` get streams that are left unbound.
    std::vector<scene::MeshBufferPtr> createMeshBuffers(uint32_t extraAttributes) const;
    /// The same, made once for all callers.
    const std::vector<scene::MeshBufferPtr>& getSharedMeshBuffers(uint32_t extraAttributes);

private:
    bool load(CResFile& file, video::IVideoDriver& driver, const SOnDemandBlock& block,
              const SBufferSettings& vertexSettings, const SBufferSettings& indexSettings);
    boost::intrusive_ptr<video::CVertexStreams> createStreams(const SPrimitiveGroup& group,
                                                              uint32_t extraAttributes) const;

    SBlockData m_data;
    boost::intrusive_ptr<video::IBuffer> m_vertexBuffer;
    std::vector<boost::intrusive_ptr<video::IBuffer>> m_indexBuffers;
    std::once_flag m_sharedOnce;
    std::vector<scene::MeshBufferPtr> m_sharedMeshBuffers;
};

}  // namespace ombrel::collada
