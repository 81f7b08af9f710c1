#pragma once

#include "ombrel/collada/particlesystem/IParticleEmitterShape.h"

#include <string>

namespace ombrel::collada::ps
{

/// Where particles are born: the emitter shape and its sizes.
class CParticleSystemEmitter : public virtual CParticleSystemBase
{
public:
    CParticleSystemEmitter();
    ~CParticleSystemEmitter() override;

    /// Makes the shape of EPSP_EMITTER_SHAPE, at the node's transform.
    void reset();
    void initParticles(ParticleIterator first, ParticleIterator last);
    void updateParticles(ParticleIterator, ParticleIterator) {}
    void* getParameter(uint32_t id) override;

    /// For a mesh emitter; kept for a later kind 7 when another shape is active.
    void setMesh(const boost::intrusive_ptr<scene::IMesh>& mesh, std::string_view name);
    IParticleEmitterShape& getShape() const { return *Shape; }

    uint32_t EmitterShape = 0;  ///< 38, an E_EMITTER_SHAPE
    std::unique_ptr<IParticleEmitterShape> Shape;
    float SizeA = 2.0f;                       ///< 39
    float SizeB = 2.0f;                       ///< 40
    float SizeC = 2.0f;                       ///< 41
    boost::intrusive_ptr<scene::IMesh> Mesh;  ///< 42
    std::string MeshName;
    uint32_t Interpolate = 1;  ///< 43: births spread along the emitter's path

private:
    SEmitterSizes getSizes() const { return {&SizeA, &SizeB, &SizeC}; }
};

}  // namespace ombrel::collada::ps
