/*
 * Places newborn particles at points sampled from the current emitter shape, which reset rebuilds
 * from the parameters.
 */
#include "ombrel/collada/particlesystem/CParticleSystemEmitter.h"

#include "ombrel/Log.h"

namespace ombrel::collada::ps
{

// A shape exists from the start because setMesh and getShape use it without a null check.
CParticleSystemEmitter::CParticleSystemEmitter()
    : Shape(IParticleEmitterShape::create(E_EMITTER_SHAPE::Box, getSizes()))
{
}

CParticleSystemEmitter::~CParticleSystemEmitter() = default;

void* CParticleSystemEmitter::getParameter(uint32_t id)
{
    switch (id)
    {
    case EPSP_EMITTER_SHAPE: return &EmitterShape;
    case EPSP_EMITTER_SIZE_A: return &SizeA;
    case EPSP_EMITTER_SIZE_B: return &SizeB;
    case EPSP_EMITTER_SIZE_C: return &SizeC;
    case EPSP_EMITTER_MESH: return &Mesh;
    case EPSP_EMITTER_INTERPOLATE: return &Interpolate;
    default: return nullptr;
    }
}

void CParticleSystemEmitter::reset()
{
    Shape = IParticleEmitterShape::create(static_cast<E_EMITTER_SHAPE>(EmitterShape), getSizes());
    // EmitterShape is a plain number that may name no known shape, so a point stands in and Shape
    // is not left null.
    if (!Shape)
    {
        log("unknown emitter shape, using point emitter.", ELL_WARNING);
        Shape = IParticleEmitterShape::create(E_EMITTER_SHAPE::Point, getSizes());
    }
    if (Shape->getType() == E_EMITTER_SHAPE::Mesh)
        Shape->setMesh(Mesh);
    if (!LocalSpace && Transform)
        Shape->setTransform(*Transform);
    // Must follow setTransform, so that the stored transform is the one just set.
    Shape->storeTransform();
}

void CParticleSystemEmitter::setMesh(const boost::intrusive_ptr<scene::IMesh>& mesh, std::string_view name)
{
    Mesh = mesh;
    MeshName = name;
    if (Shape->getType() == E_EMITTER_SHAPE::Mesh)
        Shape->setMesh(Mesh);
}

void CParticleSystemEmitter::initParticles(ParticleIterator first, ParticleIterator last)
{
    // In local space the positions stay relative to the node, hence the identity.
    if (Transform)
        Shape->setTransform(LocalSpace ? core::kIdentityMatrix4 : *Transform);
    Shape->beginSampling();
    const auto count = static_cast<float>(last - first);
    // Four births sample at 0.25, 0.5, 0.75 and 1; the test avoids dividing by zero for an empty
    // range.
    const float share = count < 1.0f ? 1.0f : 1.0f / count;
    int k = 1;
    for (auto particle = first; particle != last; ++particle, ++k)
        (*particle)->position =
            Interpolate ? Shape->samplePosition(*this, static_cast<float>(k) * share) : Shape->samplePosition(*this);
    Shape->endSampling();
}

}  // namespace ombrel::collada::ps
