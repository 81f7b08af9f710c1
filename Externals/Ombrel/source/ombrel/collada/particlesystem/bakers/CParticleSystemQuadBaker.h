#pragma once

#include "ombrel/collada/particlesystem/bakers/CParticleSystemBaker.h"

namespace ombrel::collada::ps
{

/// Draws every particle as a quad that faces the camera or follows fixed axes, with an optional centre vertex.
class CParticleSystemQuadBaker final : public CParticleSystemBaker
{
public:
    explicit CParticleSystemQuadBaker(bool centreVertex)
        : CentreVertex(centreVertex), IndexKind(centreVertex ? E_BAKER_KIND::QuadWithCentre : E_BAKER_KIND::Quad)
    {
    }
    ~CParticleSystemQuadBaker() override;

    void bind(CParticleSystem& system, const scene::MeshBufferPtr& particleMeshBuffer,
              video::CPrimitiveStream& primitiveStream) override;
    uint32_t bake(CParticleSystem& system, const scene::MeshBufferPtr& particleMeshBuffer,
                  video::CVertexStreams& vertexStreams, const scene::MaterialPtr* material, uint32_t vertexStart,
                  const SVertexWritePointers* writePointers) override;
    void createIndexPattern() override;
    uint32_t getVertexCountPerParticle() const override { return CentreVertex ? 5 : 4; }
    uint32_t getIndexCountPerParticle() const override { return CentreVertex ? 12 : 6; }
    uint16_t findFreeSnapshotList() const override { return 0; }

private:
    uint32_t bakeInto(CParticleSystem& system, const SVertexWritePointers& out);

    bool CentreVertex = false;
    CParticleSystem* System = nullptr;
    E_BAKER_KIND IndexKind = E_BAKER_KIND::Quad;
};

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
