#pragma once

#include "ombrel/collada/particlesystem/CParticleSystemBase.h"

namespace ombrel::collada::ps
{

/// How long particles live, and their ageing.
class CParticleSystemLife : public virtual CParticleSystemBase
{
public:
    void reset() {}
    void initParticles(ParticleIterator first, ParticleIterator last);
    void updateParticles(ParticleIterator first, ParticleIterator last);
    void* getParameter(uint32_t id) override;

    float Life = 0.0f;                    ///< 71, s
    float LifeVariation = 0.0f;           ///< 72, s
    float LifeVariationFrequency = 0.0f;  ///< 73; 0: uniform random
};

}  // namespace ombrel::collada::ps
