#pragma once

#include "ombrel/collada/particlesystem/CParticleChannel.h"
#include "ombrel/collada/particlesystem/ParticleParameters.h"
#include "ombrel/collada/particlesystem/SParticle.h"
#include "ombrel/core/CMatrix4.h"
#include "ombrel/scene/ITimelineController.h"

#include <span>
#include <vector>

namespace ombrel::collada::ps
{

class CParticleSystem;

using ParticleList = std::vector<SParticle*>;
using ParticleIterator = ParticleList::iterator;

/// The drand48 generator: x' = (0x5DEECE66D x + 0xB) mod 2^48, a draw being bits 47 to 17 of the new state.
struct SRandomState
{
    static constexpr uint32_t kDefaultSeed = 123456789;

    /// As srand48 does.
    void seed(uint32_t s)
    {
        low = (s << 16) | 0x330E;
        high = static_cast<uint16_t>(s >> 16);
    }
    /// As lrand48 does: 0 to 2^31 - 1.
    uint32_t next()
    {
        const uint64_t state = (static_cast<uint64_t>(high) << 32 | low) * 0x5DEECE66Dull + 0xB;
        low = static_cast<uint32_t>(state);
        high = static_cast<uint16_t>(state >> 32);
        return static_cast<uint32_t>((state & 0xFFFFFFFFFFFFull) >> 17);
    }

    uint32_t low = (kDefaultSeed << 16) | 0x330E;
    uint16_t high = static_cast<uint16_t>(kDefaultSeed >> 16);
};

/// What the nine policies of a particle system share: one virtual base of them all.
class CParticleSystemBase
{
public:
    static constexpr size_t kNoiseSampleCount = 2000;
    static constexpr size_t kNoisePhaseCount = 18;
    static constexpr double kRandomScale = 1.0 / 2147483647.0;

    CParticleSystemBase();
    virtual ~CParticleSystemBase();
    CParticleSystemBase(const CParticleSystemBase&) = delete;
    CParticleSystemBase& operator=(const CParticleSystemBase&) = delete;

    /// The address of the parameter's storage, or null.
    virtual void* getParameter(uint32_t id) = 0;
    virtual CParticleSystem& getParticleSystem() = 0;
    virtual const CParticleSystem& getParticleSystem() const = 0;

    uint32_t nextRandom() { return RandomState.next(); }
    float random01() { return static_cast<float>(nextRandom() * RandomScale); }
    /// In [0, 1], smooth in time: `phase` is one of the system's 18 noise channels, `frequency` in 1/s.
    float noise(size_t phase, float frequency, float time) const;
    float signedNoise(size_t phase, float frequency, float time, float amplitude) const
    {
        return amplitude * (2.0f * noise(phase, frequency, time)) - amplitude;
    }
    core::vector3df noise3(size_t firstPhase, const core::vector3df& frequency, float time,
                           const core::vector3df& amplitude) const;

    /// The shared table of smooth noise; built once.
    static std::span<const float> getNoiseTable();

    /// Whether a channel is sampled: bound, enabled and with an animation.
    bool isUsed(const CParticleChannel* channel, int32_t enabled = 1) const
    {
        return channel && enabled > 0 && AnimationBlock;
    }
    /// The channel's first value at a fraction of its duration (an age, or the LOD factor).
    float sampleAt(const CParticleChannel& channel, float fraction, float fallback) const;
    core::vector3df sampleVectorAt(const CParticleChannel& channel, float fraction,
                                   const core::vector3df& fallback) const;

    uint32_t OrientationMode = 0;                 ///< 101
    core::vector3df OrientationAxis{0.5f, 0, 0};  ///< 103
    core::vector3df OrientationUp{0, 0.5f, 0};    ///< 104
    uint8_t OrientationLocal = 0;                 ///< 102
    ParticleList Particles;                       ///< live ones; new ones at the end
    float Time = 0.0f;                            ///< s
    float PreviousTime = 0.0f;                    ///< s
    float Step = 0.0f;                            ///< s covered by the current update
    float StepPerNewParticle = 0.0f;              ///< s between two births of this update
    uint8_t LocalSpace = 0;                       ///< 5
    uint8_t ScaleWithNode = 0;                    ///< 6
    uint8_t ScaleMotionWithNode = 0;              ///< 7
    core::vector3df WorldScale{1.0f};
    boost::intrusive_ptr<CParticleAnimation> AnimationBlock;  ///< 0
    float LodNear = 50.0f;                                    ///< 97, world units
    float LodFar = 500.0f;
    float LodFactor = 0.0f;
    uint32_t Seed = SRandomState::kDefaultSeed;  ///< 0: rand() + 1 at every reset
    SRandomState RandomState;
    double RandomScale = kRandomScale;
    std::vector<float> NoisePhases;
    const core::matrix4f* Transform = nullptr;  ///< the node's world matrix
    core::matrix4f TransformSnapshot;
    const core::matrix4f* CameraView = nullptr;
    uint32_t RendererKind = kQuadRenderer;  ///< 3
    boost::intrusive_ptr<scene::ITimelineController> AnimatorTimeline;
};

}  // namespace ombrel::collada::ps
