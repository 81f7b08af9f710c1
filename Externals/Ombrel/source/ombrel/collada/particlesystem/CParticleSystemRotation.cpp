/*
 * Gives particles their starting angle, spin, axis and pivot, then turns them step by step.
 * initParticles stores baseSpin and velocityOffsetAngle, and updateParticles later derives spin
 * and angle from them. Both go through updatePivot, which reads the particle's baseSize and size,
 * so the sizes have to be current before either runs. Configured rotations and spins are in
 * degrees, while particle.angle is in radians.
 */
#include "ombrel/collada/particlesystem/CParticleSystemRotation.h"
#include "ombrel/collada/particlesystem/ParticleVectors.h"

#include <cmath>
#include <numbers>

namespace ombrel::collada::ps
{
namespace
{

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

// Returns the address of the live field, so a write through it shows at the next init or update.
// The type behind the pointer depends on the id: for the channel it is a pointer to a pointer. An
// id not listed here yields null.
void* CParticleSystemRotation::getParameter(uint32_t id)
{
    switch (id)
    {
    case EPSP_SPIN: return &Spin;
    case EPSP_SPIN_VARIATION: return &SpinVariation;
    case EPSP_SPIN_VARIATION_FREQUENCY: return &SpinVariationFrequency;
    case EPSP_SPIN_SCALE: return &SpinScale;
    case EPSP_SPIN_SCALE_CHANNEL: return &SpinScaleChannel;
    case EPSP_SPIN_SCALE_CHANNEL_ENABLED: return &SpinScaleChannelEnabled;
    case EPSP_ROTATION: return &Rotation;
    case EPSP_ROTATION_MODE: return &RotationMode;
    case EPSP_ROTATION_VARIATION: return &RotationVariation;
    case EPSP_ROTATION_VARIATION_FREQUENCY: return &RotationVariationFrequency;
    case EPSP_ROTATION_AXIS: return &RotationAxis;
    case EPSP_ROTATION_AXIS_VARIATION: return &RotationAxisVariation;
    case EPSP_ROTATION_AXIS_VARIATION_FREQUENCY: return &RotationAxisVariationFrequency;
    case EPSP_ROTATION_AXIS_IN_LOCAL_SPACE: return &RotationAxisInLocalSpace;
    case EPSP_ALIGN_TO_VELOCITY: return &AlignToVelocity;
    case EPSP_PIVOT: return &Pivot;
    default: return nullptr;
    }
}

// Keeps the pivot at the same relative place as the particle grows: base size 2, current size 3
// and pivot 1 give 1.5. If no axis of the base size exceeds 0.001, the pivot is taken without
// growth.
void CParticleSystemRotation::updatePivot(SParticle& particle) const
{
    const core::vector3df pivot = ScaleWithNode ? scaled(Pivot, WorldScale) : Pivot;
    const core::vector3df& base = particle.baseSize;
    const bool grows = std::abs(base.X) > 0.001f || std::abs(base.Y) > 0.001f || std::abs(base.Z) > 0.001f;
    if (!grows)
    {
        particle.pivot = pivot;
        return;
    }
    // An axis of zero base size keeps its pivot unscaled: there is no growth to follow.
    for (size_t i = 0; i < 3; ++i)
        particle.pivot[i] = base[i] != 0.0f ? pivot[i] * particle.size[i] / base[i] : pivot[i];
}

// Measures from the view's +Y axis, in radians from 0 to pi: x = 1, y = 0 gives pi / 2. A vector
// running almost straight along the view direction has no screen direction and yields none.
std::optional<float> CParticleSystemRotation::getScreenAngle(const core::vector3df& v, bool withTranslation) const
{
    const core::matrix4f& view = CameraView ? *CameraView : core::kIdentityMatrix4;
    float x = v.X * view[0] + v.Y * view[4] + v.Z * view[8];
    float y = v.X * view[1] + v.Y * view[5] + v.Z * view[9];
    if (withTranslation)
    {
        x += view[12];
        y += view[13];
    }
    if (!(std::abs(x) > 0.001f || std::abs(y) > 0.001f))
        return std::nullopt;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    return std::acos(std::clamp(y / std::sqrt(x * x + y * y), -1.0f, 1.0f));
}

void CParticleSystemRotation::initParticles(ParticleIterator first, ParticleIterator last)
{
    float t = Time - Step;
    for (auto it = first; it != last; ++it)
    {
        SParticle& particle = **it;
        // Spreads the noise lookups over the step: with Time 1, Step 0.1 and StepPerNewParticle
        // 0.025, the first particle samples at 0.925 and the fourth at 1.0.
        t += StepPerNewParticle;
        particle.baseSpin = Spin;
        if (SpinVariation != 0.0f)
        {
            const float r = SpinVariationFrequency != 0.0f ? noise(7, SpinVariationFrequency, t) : random01();
            // Maps r from 0..1 to -1..1: Spin 90, variation 30 and r = 0.75 give 105.
            particle.baseSpin = Spin + SpinVariation * (2.0f * r - 1.0f);
        }
        particle.spin = particle.baseSpin * SpinScale;
        updatePivot(particle);

        float start = Rotation;
        if (RotationVariation != 0.0f)
        {
            const float r = RotationVariationFrequency != 0.0f ? noise(8, RotationVariationFrequency, t) : random01();
            start = Rotation + RotationVariation * (2.0f * r - 1.0f);
        }
        const float startRadians = start * kDegreesToRadians;
        switch (RotationMode)
        {
        case 0: particle.angle = std::fmod(random01() * kTwoPi, kTwoPi); break;
        case 1: particle.angle = std::fmod(startRadians, kTwoPi); break;
        case 2: {
            // The direction on screen of the velocity alone: the view's rotation, not where the camera stands.
            const std::optional<float> angle = getScreenAngle(particle.velocity, false);
            particle.angle = std::fmod(angle ? startRadians - *angle : startRadians, kTwoPi);
            particle.velocityOffsetAngle = std::fmod(startRadians, kTwoPi);
            break;
        }
        default: break;
        }
        if (RotationMode != 2 && AlignToVelocity > 0)
        {
            particle.velocityOffsetAngle = particle.angle;
            if (const std::optional<float> angle = getScreenAngle(particle.velocity, false))
                particle.velocityOffsetAngle -= *angle;
        }

        core::vector3df n;
        // One nonzero component is enough to use noise for all three axes.
        if (!isZero(RotationAxisVariationFrequency))
            n = {noise(9, RotationAxisVariationFrequency.X, t), noise(10, RotationAxisVariationFrequency.Y, t),
                 noise(11, RotationAxisVariationFrequency.Z, t)};
        else
        {
            n.X = random01();
            n.Y = random01();
            n.Z = random01();
        }
        particle.axis = (RotationAxis + scaled(RotationAxisVariation, n * 2.0f - core::vector3df(1.0f))).normalize();
        // The axis is turned only at birth; updateParticles leaves it alone, so later turns of the
        // node don't reach living particles.
        if (isAxisInLocalSpace() && Transform)
            particle.axis = Transform->transformDirection(particle.axis);
    }
}

void CParticleSystemRotation::updateParticles(ParticleIterator first, ParticleIterator last)
{
    const bool spinChannel = isUsed(SpinScaleChannel, SpinScaleChannelEnabled);
    for (auto it = first; it != last; ++it)
    {
        SParticle& particle = **it;
        updatePivot(particle);
        // Aligned particles get their angle afresh from the current velocity, so nothing
        // accumulates and spin has no effect. In modes other than 2, initParticles sets
        // velocityOffsetAngle only while AlignToVelocity is above 0.
        if (AlignToVelocity > 0)
        {
            const std::optional<float> angle = getScreenAngle(particle.velocity, false);
            particle.angle =
                std::fmod(angle ? particle.velocityOffsetAngle - *angle : particle.velocityOffsetAngle, kTwoPi);
            continue;
        }
        const float scale = spinChannel ? sampleAt(*SpinScaleChannel, particle.age, SpinScale) : SpinScale;
        particle.spin = particle.baseSpin * scale;
        // Adds to the angle without wrapping it: spin 90 and Step 0.1 add 9 degrees, about 0.157
        // radians.
        if (particle.spin != 0.0f)
            particle.angle += particle.spin * kDegreesToRadians * Step;
    }
}

}  // namespace ombrel::collada::ps
