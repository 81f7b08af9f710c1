#pragma once

#include "ombrel/collada/particlesystem/CParticleSystemBase.h"

namespace ombrel::collada::ps
{

/// How many particles are born in each update, and the system's capacity.
class CParticleSystemEmission : public virtual CParticleSystemBase
{
public:
    void reset() { Accumulator = 0.0f; }
    void initParticles(ParticleIterator, ParticleIterator) {}
    void updateParticles(ParticleIterator, ParticleIterator) {}
    void* getParameter(uint32_t id) override;

    /// Appends this update's births to `Particles` and returns the first of them (the end when none is born).
    ParticleIterator emit();

    float Accumulator = 0.0f;                               ///< fractional particles carried to the next update
    float Rate = 1.0f;                                      ///< 8, particles per second
    uint32_t RateDiscrete = 0;                              ///< 10: the rate channel's keys are bursts
    const CParticleChannel* RateChannel = nullptr;          ///< 9
    float RateScale = 1.0f;                                 ///< 11
    float RateVariation = 0.0f;                             ///< 12
    float RateVariationFrequency = 0.0f;                    ///< 13; 0: uniform random
    uint32_t MaxParticles = 1;                              ///< 14; 0 asks for as many as the budget allows
    uint32_t ReservedParticles = 1;                         ///< 15, written by the manager
    const CParticleChannel* BirthRateLodChannel = nullptr;  ///< 99

private:
    float sampleRate();
    float sumDiscreteKeys(const CParticleChannel& channel, float now);
};

}  // namespace ombrel::collada::ps
