/*
 * Declares a baker whose one constructor flag settles the vertex layout, the index pattern and the
 * kind of shared index buffer together.
 */
#pragma once

#include "ombrel/collada/particlesystem/bakers/CParticleSystemBaker.h"

namespace ombrel::collada::ps
{

/// Draws every particle as a quad that faces the camera or follows fixed axes, with an optional centre vertex.
class CParticleSystemQuadBaker final : public CParticleSystemBaker
{
public:
    // The flag must agree with both counts below: 5 vertices and 12 indices with a centre,
    // otherwise 4 and 6.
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
    // Quads keep no snapshots, so there is no list to search for.
    uint16_t findFreeSnapshotList() const override { return 0; }

private:
    uint32_t bakeInto(CParticleSystem& system, const SVertexWritePointers& out);

    bool CentreVertex = false;
    // Set by bind and null before it. The destructor still passes the system on, so a bound system
    // must be alive at that point.
    CParticleSystem* System = nullptr;
    E_BAKER_KIND IndexKind = E_BAKER_KIND::Quad;
};

}  // namespace ombrel::collada::ps
