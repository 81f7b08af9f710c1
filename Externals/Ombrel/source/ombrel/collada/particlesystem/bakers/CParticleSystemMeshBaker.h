#pragma once

#include "ombrel/collada/particlesystem/bakers/CParticleSystemBaker.h"

namespace ombrel::collada::ps
{

/// Draws every particle as a copy of a small mesh, turned and scaled with the particle.
class CParticleSystemMeshBaker final : public CParticleSystemBaker
{
public:
    void bind(CParticleSystem& system, const scene::MeshBufferPtr& particleMeshBuffer,
              video::CPrimitiveStream& primitiveStream) override;
    uint32_t bake(CParticleSystem& system, const scene::MeshBufferPtr& particleMeshBuffer,
                  video::CVertexStreams& vertexStreams, const scene::MaterialPtr* material, uint32_t vertexStart,
                  const SVertexWritePointers* writePointers) override;
    void createIndexPattern() override {}
    /// Copies the indices and counts of the mesh that each particle draws.
    void createIndexPattern(const scene::MeshBufferPtr& meshBuffer);
    uint32_t getVertexCountPerParticle() const override { return MeshVertexCount; }
    uint32_t getIndexCountPerParticle() const override { return MeshIndexCount; }
    uint16_t findFreeSnapshotList() const override { return 0; }

private:
    uint32_t bakeInto(CParticleSystem& system, const scene::CMeshBuffer& mesh, const SVertexWritePointers& out);

    uint32_t MeshVertexCount = 0;
    uint32_t MeshIndexCount = 0;
    boost::intrusive_ptr<video::IBuffer> m_indexBuffer;  ///< the mesh's indices once per particle slot
};

}  // namespace ombrel::collada::ps
