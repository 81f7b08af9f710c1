#pragma once

#include "ombrel/collada/particlesystem/CParticleSystemBase.h"

namespace ombrel::collada::ps
{

/// Each particle's size at birth and over its life.
class CParticleSystemSize : public virtual CParticleSystemBase
{
public:
    void reset() {}
    void initParticles(ParticleIterator first, ParticleIterator last);
    void updateParticles(ParticleIterator first, ParticleIterator last);
    void* getParameter(uint32_t id) override;

    core::vector3df Size{1.0f};                          ///< 16
    core::vector3df SizeVariation;                       ///< 18
    core::vector3df SizeVariationFrequency;              ///< 19; all 0: uniform random
    uint32_t SizeUniformVariation = 0;                   ///< 17: one variation for all three axes
    core::vector3df SizeScale{1.0f};                     ///< 20, applied at birth
    const CParticleChannel* SizeScaleChannel = nullptr;  ///< 21, over life
    int32_t SizeScaleChannelEnabled = 1;                 ///< 22
    const CParticleChannel* SizeLodChannel = nullptr;    ///< 100
};

}  // namespace ombrel::collada::ps
