#pragma once

#include "ombrel/collada/particlesystem/CParticleSystemBase.h"

namespace ombrel::collada::ps
{

/// Direction and speed at birth, speed over life, wandering, and the movement of every update.
class CParticleSystemMotion : public virtual CParticleSystemBase
{
public:
    void reset() {}
    void initParticles(ParticleIterator first, ParticleIterator last);
    /// Before the forces act.
    void updateSpeedScale(ParticleIterator first, ParticleIterator last);
    /// After the forces: positions advance by what the forces left of the velocity.
    void updateParticles(ParticleIterator first, ParticleIterator last);
    void* getParameter(uint32_t id) override;

    core::vector3df Direction;                                        ///< 44
    core::vector3df DirectionVariation;                               ///< 45
    core::vector3df DirectionVariationFrequency;                      ///< 46; all 0: uniform random
    float Speed = 0.0f;                                               ///< 47, units per second
    float SpeedVariation = 0.0f;                                      ///< 48
    float SpeedVariationFrequency = 0.0f;                             ///< 49
    float SpeedScale = 0.0f;                                          ///< 50
    const CParticleChannel* SpeedScaleChannel = nullptr;              ///< 51
    int32_t SpeedScaleChannelEnabled = 1;                             ///< 52
    float InheritEmitterVelocity = 0.0f;                              ///< 53, share of the emitter's speed
    uint8_t DirectionInWorldSpace = 0;                                ///< 54
    float RandomMotionSpeed = 0.0f;                                   ///< 74
    float RandomMotionSpeedVariation = 0.0f;                          ///< 75
    float RandomMotionChangeTime = 0.0f;                              ///< 79, s; 0: never
    const CParticleChannel* RandomMotionChangeTimeChannel = nullptr;  ///< 80
    int32_t RandomMotionChangeTimeChannelEnabled = 1;                 ///< 81
    float RandomMotionRandomness = 0.0f;                              ///< 82
    const CParticleChannel* RandomMotionRandomnessChannel = nullptr;  ///< 83
    int32_t RandomMotionRandomnessChannelEnabled = 1;                 ///< 84
    float RandomMotionScale = 1.0f;                                   ///< 76
    const CParticleChannel* RandomMotionScaleChannel = nullptr;       ///< 77
    int32_t RandomMotionScaleChannelEnabled = 1;                      ///< 78

private:
    core::vector3df drawCentredVector();
};

}  // namespace ombrel::collada::ps
