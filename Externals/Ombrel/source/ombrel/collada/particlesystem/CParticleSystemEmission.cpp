/*
 * Turns a rate in particles per second into whole births per update and appends them to the shared
 * particle list. The rate comes from a constant or a channel, is scaled by level of detail and
 * varied, and the fraction left over waits in Accumulator. Particles come from the manager's pool,
 * and the system's capacity bounds the list.
 */
#include "ombrel/collada/particlesystem/CParticleSystemEmission.h"

#include "ombrel/collada/particlesystem/CParticleSystem.h"
#include "ombrel/collada/particlesystem/CParticleSystemManager.h"

#include <cmath>

namespace ombrel::collada::ps
{

void* CParticleSystemEmission::getParameter(uint32_t id)
{
    switch (id)
    {
    case EPSP_RATE: return &Rate;
    case EPSP_RATE_CHANNEL: return &RateChannel;
    case EPSP_RATE_DISCRETE: return &RateDiscrete;
    case EPSP_RATE_SCALE: return &RateScale;
    case EPSP_RATE_VARIATION: return &RateVariation;
    case EPSP_RATE_VARIATION_FREQUENCY: return &RateVariationFrequency;
    case EPSP_MAX_PARTICLES: return &MaxParticles;
    case EPSP_RESERVED_PARTICLES: return &ReservedParticles;
    case EPSP_BIRTH_RATE_LOD_CHANNEL: return &BirthRateLodChannel;
    default: return nullptr;
    }
}

// emit stores the result back in Rate, so the last sampled value is also the starting value of the
// next sample.
float CParticleSystemEmission::sampleRate()
{
    if (!RateChannel || !AnimationBlock)
        return Rate;
    const float now = AnimatorTimeline ? AnimatorTimeline->getTime() : Time * 1000.0f;
    if (RateDiscrete == 0)
    {
        std::array<float, 1> value{Rate};
        RateChannel->sample(*AnimationBlock, now, value);
        return value[0];
    }
    return sumDiscreteKeys(*RateChannel, now);
}

// Adds up the keys passed during the last step, so that a burst between two updates is not missed.
// While both times fall on the same key, the channel is sampled as usual.
float CParticleSystemEmission::sumDiscreteKeys(const CParticleChannel& channel, float now)
{
    const CParticleAnimation& animation = *AnimationBlock;
    const SAnimationClip* clip = animation.getClip();
    const float start = clip ? static_cast<float>(clip->start) : 0.0f;
    const float end = clip ? static_cast<float>(clip->end) : channel.getDurationMs(animation);
    const bool loops = AnimatorTimeline && AnimatorTimeline->isLooping() && end > start;

    float previous = now - 1000.0f * Step;
    if (loops)
        previous = std::fmod(previous - start, end - start) + start;
    else
        previous = std::max(previous, start);
    // fmod keeps the sign: in a loop of 0 to 1000 ms, 50 ms now and a step of 100 ms give -50,
    // moved to 950. The sum then runs in two stretches, 950 to the end and the start to 50.
    if (previous < start)
        previous += end - start;

    const int nowKey = channel.findKey(animation, now);
    const int previousKey = channel.findKey(animation, previous);
    if (nowKey == previousKey)
    {
        std::array<float, 1> value{Rate};
        channel.sample(animation, now, value);
        return value[0];
    }
    // Each stretch is read from the keys that hold its later end.
    const auto sum = [&](int from, int to, float timeMs) {
        float total = 0.0f;
        for (int key = from; key <= to; ++key)
            total += channel.getKeyValue(animation, timeMs, key);
        return total;
    };
    if (now > previous)
        return sum(previousKey, nowKey, now);
    return sum(channel.findKey(animation, start), nowKey, now) + sum(previousKey, channel.findKey(animation, end), end);
}

ParticleIterator CParticleSystemEmission::emit()
{
    Rate = sampleRate();
    const float lod = BirthRateLodChannel && AnimationBlock ? sampleAt(*BirthRateLodChannel, LodFactor, 1.0f) : 1.0f;
    const float variation =
        RateVariationFrequency == 0.0f ? 2.0f * random01() - 1.0f : signedNoise(16, RateVariationFrequency, Time, 1.0f);
    // With rate 10, step 0.25 and no variation the total is 2.5: two are born and 0.5 is carried,
    // so the next update has three.
    const float total = Accumulator + RateScale * (lod * Step * Rate) + RateVariation * (lod * Step * variation);
    const float born = std::trunc(total);
    // A negative total, possible through variation, is dropped and not held against later births.
    Accumulator = std::max(0.0f, total - born);
    if (!(born >= 1.0f))
        return Particles.end();

    CParticleSystem& system = getParticleSystem();
    const size_t living = Particles.size();
    const size_t capacity = system.getCapacity();
    // The cap on born keeps the cast to an integer in range. Births beyond the capacity are lost,
    // as only the fraction was carried.
    const size_t wanted = std::min(static_cast<size_t>(std::min(born, 1.0e6f)) + living, capacity);
    // The manager may have taken the storage back while the system was idle.
    if (!system.hasStorage())
        system.reserveStorage();

    CParticleSystemManager& manager = CParticleSystemManager::getInstance();
    while (Particles.size() < wanted)
    {
        SParticle* particle = manager.allocateParticle();
        if (!particle)
            break;
        Particles.push_back(particle);
    }
    // Built only after the appends, which can move the list's memory and invalidate earlier
    // iterators.
    return Particles.begin() + static_cast<ptrdiff_t>(std::min(Particles.size(), living));
}

}  // namespace ombrel::collada::ps
