/*
 * Sets each particle's size at birth and rescales it during its life. initParticles stores
 * baseSize, with variation and node scale included, and updateParticles multiplies that stored
 * value afresh, so scales don't compound from step to step. The pivot computation in
 * CParticleSystemRotation reads both baseSize and size.
 */
#include "ombrel/collada/particlesystem/CParticleSystemSize.h"
#include "ombrel/collada/particlesystem/ParticleVectors.h"

namespace ombrel::collada::ps
{

void* CParticleSystemSize::getParameter(uint32_t id)
{
    switch (id)
    {
    case EPSP_SIZE: return &Size;
    case EPSP_SIZE_UNIFORM_VARIATION: return &SizeUniformVariation;
    case EPSP_SIZE_VARIATION: return &SizeVariation;
    case EPSP_SIZE_VARIATION_FREQUENCY: return &SizeVariationFrequency;
    case EPSP_SIZE_SCALE: return &SizeScale;
    case EPSP_SIZE_SCALE_CHANNEL: return &SizeScaleChannel;
    case EPSP_SIZE_SCALE_CHANNEL_ENABLED: return &SizeScaleChannelEnabled;
    case EPSP_SIZE_LOD_CHANNEL: return &SizeLodChannel;
    default: return nullptr;
    }
}

void CParticleSystemSize::initParticles(ParticleIterator first, ParticleIterator last)
{
    float t = Time - Step;
    for (auto it = first; it != last; ++it)
    {
        SParticle& particle = **it;
        t += StepPerNewParticle;
        if (SizeUniformVariation == 0)
        {
            core::vector3df r;
            // A single nonzero frequency switches all three axes to noise.
            if (!isZero(SizeVariationFrequency))
                r = {noise(3, SizeVariationFrequency.X, t), noise(4, SizeVariationFrequency.Y, t),
                     noise(5, SizeVariationFrequency.Z, t)};
            else
            {
                r.X = random01();
                r.Y = random01();
                r.Z = random01();
            }
            particle.baseSize = Size + scaled(SizeVariation, r * 2.0f - core::vector3df(1.0f));
        }
        else
        {
            // Only the X components of variation and frequency count here. With Size (1, 2, 3),
            // SizeVariation.X 0.5 and a draw of 0.75, v is 0.25 and the result (1.25, 2.25, 3.25).
            const float v = SizeVariationFrequency.X != 0.0f
                                ? signedNoise(3, SizeVariationFrequency.X, t, SizeVariation.X)
                                : SizeVariation.X * (2.0f * random01() - 1.0f);
            particle.baseSize = Size + core::vector3df(v);
        }
        // The node's scale enters baseSize and size alike and cancels in their ratio, which is why
        // updatePivot scales the pivot separately.
        if (ScaleWithNode)
            particle.baseSize = scaled(particle.baseSize, WorldScale);
        particle.size = scaled(particle.baseSize, SizeScale);
    }
}

void CParticleSystemSize::updateParticles(ParticleIterator first, ParticleIterator last)
{
    const bool hasLod = SizeLodChannel && AnimationBlock;
    const core::vector3df lod =
        hasLod ? sampleVectorAt(*SizeLodChannel, LodFactor, core::vector3df(1.0f)) : core::vector3df(1.0f);
    // With neither a scale channel nor a LOD channel in use, the size from birth stays as it is.
    if (isUsed(SizeScaleChannel, SizeScaleChannelEnabled))
    {
        for (auto it = first; it != last; ++it)
        {
            SParticle& particle = **it;
            const core::vector3df scale = sampleVectorAt(*SizeScaleChannel, particle.age, SizeScale);
            particle.size = scaled(scaled(particle.baseSize, scale), lod);
        }
    }
    else if (hasLod)
    {
        for (auto it = first; it != last; ++it)
            (*it)->size = scaled((*it)->baseSize, lod);
    }
}

}  // namespace ombrel::collada::ps
