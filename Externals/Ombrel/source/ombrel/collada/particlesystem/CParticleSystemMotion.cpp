/*
 * Gives new particles their direction, velocity and wandering, then moves live ones forward by one
 * Step per update. initParticles() leaves its results in the particle records, where the later
 * passes pick them up. updateSpeedScale() has to run before updateParticles() in an update,
 * because the latter multiplies the velocity by the speedScale that the former writes.
 */
#include "ombrel/collada/particlesystem/CParticleSystemMotion.h"
#include "ombrel/collada/particlesystem/ParticleVectors.h"

#include <cmath>

namespace ombrel::collada::ps
{
namespace
{

/// The snapshot of the emitter's transform is taken every 1/30 s.
constexpr float kSnapshotPeriod = 0.033333335f;

}  // namespace

// Hands out the address of the field itself, so the caller must cast it to the field's exact type;
// for a channel that is a pointer to the channel pointer. Null means that the id is not handled
// here.
void* CParticleSystemMotion::getParameter(uint32_t id)
{
    switch (id)
    {
    case EPSP_DIRECTION: return &Direction;
    case EPSP_DIRECTION_VARIATION: return &DirectionVariation;
    case EPSP_DIRECTION_VARIATION_FREQUENCY: return &DirectionVariationFrequency;
    case EPSP_SPEED: return &Speed;
    case EPSP_SPEED_VARIATION: return &SpeedVariation;
    case EPSP_SPEED_VARIATION_FREQUENCY: return &SpeedVariationFrequency;
    case EPSP_SPEED_SCALE: return &SpeedScale;
    case EPSP_SPEED_SCALE_CHANNEL: return &SpeedScaleChannel;
    case EPSP_SPEED_SCALE_CHANNEL_ENABLED: return &SpeedScaleChannelEnabled;
    case EPSP_INHERIT_EMITTER_VELOCITY: return &InheritEmitterVelocity;
    case EPSP_DIRECTION_IN_WORLD_SPACE: return &DirectionInWorldSpace;
    case EPSP_RANDOM_MOTION_SPEED: return &RandomMotionSpeed;
    case EPSP_RANDOM_MOTION_SPEED_VARIATION: return &RandomMotionSpeedVariation;
    case EPSP_RANDOM_MOTION_SCALE: return &RandomMotionScale;
    case EPSP_RANDOM_MOTION_SCALE_CHANNEL: return &RandomMotionScaleChannel;
    case EPSP_RANDOM_MOTION_SCALE_CHANNEL_ENABLED: return &RandomMotionScaleChannelEnabled;
    case EPSP_RANDOM_MOTION_CHANGE_TIME: return &RandomMotionChangeTime;
    case EPSP_RANDOM_MOTION_CHANGE_TIME_CHANNEL: return &RandomMotionChangeTimeChannel;
    case EPSP_RANDOM_MOTION_CHANGE_TIME_CHANNEL_ENABLED: return &RandomMotionChangeTimeChannelEnabled;
    case EPSP_RANDOM_MOTION_RANDOMNESS: return &RandomMotionRandomness;
    case EPSP_RANDOM_MOTION_RANDOMNESS_CHANNEL: return &RandomMotionRandomnessChannel;
    case EPSP_RANDOM_MOTION_RANDOMNESS_CHANNEL_ENABLED: return &RandomMotionRandomnessChannelEnabled;
    default: return nullptr;
    }
}

// Each component lies between -0.5 and 0.5, so the length varies and reaches about 0.87 at most.
// Callers normalise the result where they need a pure direction.
core::vector3df CParticleSystemMotion::drawCentredVector()
{
    const float r1 = random01();
    const float r2 = random01();
    const float r3 = random01();
    return {r1 - 0.5f, r2 - 0.5f, r3 - 0.5f};
}

void CParticleSystemMotion::initParticles(ParticleIterator first, ParticleIterator last)
{
    // One draw serves the whole call, so particles born together share their wandering speed: 2
    // with a variation of 0.5 gives them all one value between 1.5 and 2.5.
    const float wandering = RandomMotionSpeed + RandomMotionSpeedVariation * (2.0f * random01() - 1.0f);

    float emitterSpeed = 0.0f;
    core::vector3df emitterDirection;
    if (InheritEmitterVelocity != 0.0f && Step > 0.0f && Transform)
    {
        // The distance is divided by the snapshot period, not by Step: 0.1 units since the
        // snapshot make a speed of 3.
        const core::vector3df moved = Transform->getTranslation() - TransformSnapshot.getTranslation();
        emitterSpeed = moved.getLength() / kSnapshotPeriod;
        emitterDirection = moved.getNormalized();
    }
    // In local space the direction stays relative to the emitter, so only particles living in
    // world space have it turned by the transform.
    const bool rotates = !LocalSpace && !DirectionInWorldSpace && Transform;
    const bool randomDirection = isZero(Direction) && isZero(DirectionVariation);

    // t starts at the beginning of the step and advances before each use, so every newborn reads
    // the noise at a time of its own.
    float t = Time - Step;
    float k = 0.0f;
    for (auto it = first; it != last; ++it, k += 1.0f)
    {
        SParticle& particle = **it;
        t += StepPerNewParticle;
        float variation = 0.0f;
        if (SpeedVariation != 0.0f)
            variation = SpeedVariationFrequency != 0.0f ? signedNoise(6, SpeedVariationFrequency, t, SpeedVariation)
                                                        : SpeedVariation * (2.0f * random01() - 1.0f);
        if (randomDirection)
            particle.direction = drawCentredVector().normalize();
        else
        {
            core::vector3df offset;
            if (!isZero(DirectionVariationFrequency))
                offset = noise3(0, DirectionVariationFrequency, t, DirectionVariation);
            else
            {
                // The draws are named because C++ leaves the evaluation order of constructor
                // arguments open; drawn inside the parentheses, they could land on different axes
                // from one compiler to another.
                const float r1 = random01();
                const float r2 = random01();
                const float r3 = random01();
                offset = DirectionVariation * (core::vector3df(r1, r2, r3) * 2.0f - core::vector3df(1.0f));
            }
            core::vector3df direction = Direction + offset;
            if (rotates)
                direction = Transform->transformDirection(direction);
            particle.direction = direction.normalize();
        }

        particle.velocity = particle.direction * (Speed + variation);
        if (emitterSpeed > 0.0f)
        {
            // The direction is taken again from the combined velocity, since updateParticles()
            // bends the wandering around it.
            particle.velocity += emitterDirection * (emitterSpeed * InheritEmitterVelocity);
            particle.direction = particle.velocity.getNormalized();
        }
        if (ScaleMotionWithNode)
            particle.velocity = particle.velocity * WorldScale;
        particle.wanderingSpeed = wandering;
        particle.wanderingDirection = drawCentredVector();
        // Spreads newborns along their path. With a Step of 0.1 and StepPerNewParticle of 0.025,
        // the first is shifted by -0.075 s of its velocity and the fourth by 0.
        particle.position += particle.velocity * ((k + 1.0f) * StepPerNewParticle - Step);
    }
}

void CParticleSystemMotion::updateSpeedScale(ParticleIterator first, ParticleIterator last)
{
    // Without a channel in use, a SpeedScale of 0 stops all movement by velocity and leaves only
    // the wandering.
    const bool channel = isUsed(SpeedScaleChannel, SpeedScaleChannelEnabled);
    for (auto it = first; it != last; ++it)
        (*it)->speedScale = channel ? sampleAt(*SpeedScaleChannel, (*it)->age, SpeedScale) : SpeedScale;
}

void CParticleSystemMotion::updateParticles(ParticleIterator first, ParticleIterator last)
{
    const bool scaleChannel = isUsed(RandomMotionScaleChannel, RandomMotionScaleChannelEnabled);
    const bool wanders = RandomMotionScale != 0.0f || (RandomMotionScaleChannel && RandomMotionScaleChannelEnabled > 0);
    const bool changeChannel = isUsed(RandomMotionChangeTimeChannel, RandomMotionChangeTimeChannelEnabled);
    const bool randomnessChannel = isUsed(RandomMotionRandomnessChannel, RandomMotionRandomnessChannelEnabled);
    for (auto it = first; it != last; ++it)
    {
        SParticle& particle = **it;
        particle.position += particle.velocity * (Step * particle.speedScale);
        if (!wanders)
            continue;

        const float change = changeChannel
                                 ? sampleAt(*RandomMotionChangeTimeChannel, particle.age, RandomMotionChangeTime)
                                 : RandomMotionChangeTime;
        if (change != 0.0f)
        {
            const float elapsed = particle.age * particle.lifetime;
            // A new direction is due when a multiple of the change time was passed in this step:
            // with 0.5 s and a Step of 0.1, an elapsed 0.55 compares 1 with 0 and triggers, 0.65
            // compares 1 with 1 and does not. Truncation takes a slightly negative earlier time to
            // 0, so birth itself does not count as a change.
            if (std::trunc(elapsed / change) != std::trunc((elapsed - Step) / change))
            {
                const float randomness =
                    randomnessChannel ? sampleAt(*RandomMotionRandomnessChannel, particle.age, RandomMotionRandomness)
                                      : RandomMotionRandomness;
                // A randomness of 0 makes the particle wander straight along its direction; larger
                // values turn it further away.
                particle.wanderingDirection = (particle.direction + drawCentredVector() * randomness).normalize();
            }
        }
        const float scale =
            scaleChannel ? sampleAt(*RandomMotionScaleChannel, particle.age, RandomMotionScale) : RandomMotionScale;
        // Wandering is added on top of the velocity and is not slowed by speedScale.
        particle.position += particle.wanderingDirection * (particle.wanderingSpeed * scale * Step);
    }
}

}  // namespace ombrel::collada::ps
