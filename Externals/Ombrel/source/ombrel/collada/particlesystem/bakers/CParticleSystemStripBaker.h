#pragma once

#include "ombrel/collada/particlesystem/bakers/CParticleSystemBaker.h"

#include <vector>

namespace ombrel::collada::ps
{

/// Draws all particles of a system as one ribbon: a triangle strip of two vertices per particle, in list order.
class CParticleSystemStripBaker final : public CParticleSystemBaker
{
public:
    /// A point of a per-particle trail, which this baker does not draw.
    struct SSnapshot
    {
        core::vector3df position;
    };

    explicit CParticleSystemStripBaker(CParticleSystem& system);
    ~CParticleSystemStripBaker() override;

    void bind(CParticleSystem& system, const scene::MeshBufferPtr& particleMeshBuffer,
              video::CPrimitiveStream& primitiveStream) override;
    uint32_t bake(CParticleSystem& system, const scene::MeshBufferPtr& particleMeshBuffer,
                  video::CVertexStreams& vertexStreams, const scene::MaterialPtr* material, uint32_t vertexStart,
                  const SVertexWritePointers* writePointers) override;
    void createIndexPattern() override;
    uint32_t getVertexCountPerParticle() const override { return 2; }
    uint32_t getIndexCountPerParticle() const override { return 2; }
    /// The first empty snapshot list, 0xFFFF when there is none.
    uint16_t findFreeSnapshotList() const override;

private:
    uint32_t bakeStrip(CParticleSystem& system, const SVertexWritePointers& out) const;

    CParticleSystem* System = nullptr;
    std::vector<std::vector<SSnapshot>> Snapshots;
};

}  // namespace ombrel::collada::ps
