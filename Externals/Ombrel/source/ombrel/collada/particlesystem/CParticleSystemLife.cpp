/*
 * Draws each newborn's lifetime in seconds and advances its age as a fraction of that lifetime.
 */
#include "ombrel/collada/particlesystem/CParticleSystemLife.h"

namespace ombrel::collada::ps
{

void* CParticleSystemLife::getParameter(uint32_t id)
{
    switch (id)
    {
    case EPSP_LIFE: return &Life;
    case EPSP_LIFE_VARIATION: return &LifeVariation;
    case EPSP_LIFE_VARIATION_FREQUENCY: return &LifeVariationFrequency;
    default: return nullptr;
    }
}

void CParticleSystemLife::initParticles(ParticleIterator first, ParticleIterator last)
{
    float noiseTime = Time - Step;
    float k = 0.0f;
    for (auto it = first; it != last; ++it, k += 1.0f)
    {
        SParticle& particle = **it;
        noiseTime += StepPerNewParticle;
        const float r = LifeVariationFrequency == 0.0f ? random01() : noise(17, LifeVariationFrequency, noiseTime);
        // The variation is the full width: Life 4 with variation 2 gives 3 to 5 s.
        particle.lifetime = Life + LifeVariation * (r - 0.5f);
        particle.age = 0.0f;
        // Staggers births within the step: with Step 0.1 and StepPerNewParticle 0.025, four
        // particles start at -0.075, -0.05, -0.025 and 0 s, each divided by its lifetime.
        if (particle.lifetime != 0.0f)
            particle.age = (StepPerNewParticle - Step + k * StepPerNewParticle) / particle.lifetime;
        if (particle.lifetime <= 0.0f)
        {
            // Marks the particle as past its end, while -1 keeps the division in updateParticles
            // away from zero.
            particle.age = 2.0f;
            particle.lifetime = -1.0f;
        }
    }
}

void CParticleSystemLife::updateParticles(ParticleIterator first, ParticleIterator last)
{
    for (auto it = first; it != last; ++it)
        (*it)->age += Step / (*it)->lifetime;
}

}  // namespace ombrel::collada::ps
