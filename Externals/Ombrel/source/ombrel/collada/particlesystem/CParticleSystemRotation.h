/*
 * Declares the part of a particle system that turns particles: public parameter fields, reachable
 * by id through getParameter, steer what initParticles writes at birth and updateParticles changes
 * afterwards. The base is virtual, so a class that combines this part with others has one shared
 * copy of the clock, step and random state.
 */
#pragma once

#include "ombrel/collada/particlesystem/CParticleSystemBase.h"

#include <optional>

namespace ombrel::collada::ps
{

/// Each particle's angle, spin, axis and pivot.
class CParticleSystemRotation : public virtual CParticleSystemBase
{
public:
    // initParticles asks this instead of the field, so a derived class can decide the axis space
    // itself.
    virtual bool isAxisInLocalSpace() const { return RotationAxisInLocalSpace > 0; }

    void reset() {}
    void initParticles(ParticleIterator first, ParticleIterator last);
    void updateParticles(ParticleIterator first, ParticleIterator last);
    void* getParameter(uint32_t id) override;

    float Spin = 0.0f;                                   ///< 55, degrees per second
    float SpinVariation = 0.0f;                          ///< 56
    float SpinVariationFrequency = 0.0f;                 ///< 57
    float Rotation = 0.0f;                               ///< 61, degrees
    float RotationVariation = 0.0f;                      ///< 63
    float RotationVariationFrequency = 0.0f;             ///< 64
    core::vector3df RotationAxis;                        ///< 65
    core::vector3df RotationAxisVariation;               ///< 66
    core::vector3df RotationAxisVariationFrequency;      ///< 67
    uint32_t RotationMode = 0;                           ///< 62: 0 random, 1 given, 2 from the velocity
    // Above 0, the velocity sets the angle on each update and spin is ignored.
    int32_t AlignToVelocity = 0;                         ///< 69
    core::vector3df Pivot;                               ///< 70
    // At the default of 0 and without a channel in use, particles don't spin, whatever Spin holds.
    float SpinScale = 0.0f;                              ///< 58
    const CParticleChannel* SpinScaleChannel = nullptr;  ///< 59
    int32_t SpinScaleChannelEnabled = 1;                 ///< 60
    int32_t RotationAxisInLocalSpace = 0;                ///< 68

private:
    void updatePivot(SParticle& particle) const;
    /// The screen direction of the velocity through the view's rotation: the angle to subtract, or none.
    std::optional<float> getScreenAngle(const core::vector3df& velocity, bool withTranslation) const;
};

}  // namespace ombrel::collada::ps
