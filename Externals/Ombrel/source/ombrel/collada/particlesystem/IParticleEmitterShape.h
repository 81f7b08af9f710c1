#pragma once

#include "ombrel/collada/particlesystem/CParticleSystemBase.h"
#include "ombrel/scene/mesh/IMesh.h"

#include <memory>

namespace ombrel::collada::ps
{

/// Emitter shape kinds (parameter 38).
enum class E_EMITTER_SHAPE : uint32_t
{
    Box = 0,
    Sphere = 1,
    Cylinder = 2,
    Point = 3,
    Gaussian = 4,
    Cone = 5,
    Line = 6,
    Mesh = 7,
};

/// The sizes that a shape reads, which belong to the emitter policy (parameters 39 to 41).
struct SEmitterSizes
{
    const float* a = nullptr;
    const float* b = nullptr;
    const float* c = nullptr;
};

/// Where particles are born. A shape keeps its geometry under the current and the previous transform, so that the
/// births of one update spread along the emitter's path. Every sample draws from the system's generator.
class IParticleEmitterShape
{
public:
    virtual ~IParticleEmitterShape() = default;

    virtual void beginSampling() {}
    virtual void endSampling() {}
    /// At a fraction of the update: 0 the previous transform, 1 the current one.
    virtual core::vector3df samplePosition(CParticleSystemBase& rng, float t) = 0;
    virtual core::vector3df samplePosition(CParticleSystemBase& rng) = 0;
    /// The previous transform becomes the one held so far.
    virtual void setTransform(const core::matrix4f& matrix) = 0;
    /// Previous = current.
    virtual void storeTransform() = 0;
    virtual E_EMITTER_SHAPE getType() const = 0;

    /// For kind 7 only; null drops the mesh.
    virtual void setMesh(const boost::intrusive_ptr<scene::IMesh>& /*mesh*/) {}

    /// The shape of a kind, or null for an unknown one.
    static std::unique_ptr<IParticleEmitterShape> create(E_EMITTER_SHAPE kind, const SEmitterSizes& sizes);
    /// The 10,000 unit vectors that spheres choose from, built with the particle-system manager.
    static void buildDirectionTable(uint32_t seed);
};

}  // namespace ombrel::collada::ps
