/*
 * Supplies the smooth noise and the channel sampling that the particle policies share. One cyclic
 * noise table is built from a fixed seed and used by all systems; a system differs only by its own
 * `NoisePhases`, which shift where it reads. `noise` interpolates between neighbouring samples,
 * and `noise3` combines three phases into a vector. The sampling helpers turn a fraction of a
 * channel's duration into a value.
 */
#include "ombrel/collada/particlesystem/CParticleSystemBase.h"

#include <algorithm>
#include <cmath>

namespace ombrel::collada::ps
{
namespace
{

// Times `kSamplesPerControl` this must equal `kNoiseSampleCount`, by which `noise` wraps its
// indices: 200 * 10 = 2000.
constexpr size_t kNoiseControlCount = 200;
constexpr size_t kSamplesPerControl = 10;

// Gives `p1` at t = 0 and `p2` at t = 1, so neighbouring segments join. It can overshoot its
// inputs: 0, 1, 1, 0 gives 1.125 at t = 0.5, hence the rescaling of the finished table.
float catmullRom(float p0, float p1, float p2, float p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return p1 * (2 * t3 - 3 * t2 + 1) + p2 * (3 * t2 - 2 * t3) + (p2 - p0) / 2 * (t3 - 2 * t2 + t) +
           (p3 - p1) / 2 * (t3 - t2);
}

std::vector<float> buildNoiseTable()
{
    SRandomState generator;
    // A local generator with a fixed seed gives the same table in each run and leaves the systems'
    // own random sequences untouched.
    generator.seed(SRandomState::kDefaultSeed);
    std::array<float, kNoiseControlCount> controls{};
    for (float& control : controls)
        control = static_cast<float>(generator.next() * CParticleSystemBase::kRandomScale);

    std::vector<float> samples;
    samples.reserve(CParticleSystemBase::kNoiseSampleCount);
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::min();
    // Neighbours wrap around: for k = 0 and delta = -1 this reads control 199. The table therefore
    // has no jump between its last sample and its first.
    const auto at = [&](size_t k, int delta) {
        return controls[(k + kNoiseControlCount + delta) % kNoiseControlCount];
    };
    for (size_t k = 0; k < kNoiseControlCount; ++k)
        for (size_t j = 0; j < kSamplesPerControl; ++j)
        {
            const float value = catmullRom(at(k, -1), at(k, 0), at(k, 1), at(k, 2), static_cast<float>(j) / 10.0f);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            samples.push_back(value);
        }
    // The minimum is subtracted after the division, as the tables that files were tuned with have it.
    for (float& sample : samples)
        sample = sample / (highest - lowest) - lowest;
    return samples;
}

}  // namespace

CParticleSystemBase::CParticleSystemBase()
{
    // Builds the table with the first system instead of in the middle of an update.
    getNoiseTable();
}

CParticleSystemBase::~CParticleSystemBase() = default;

std::span<const float> CParticleSystemBase::getNoiseTable()
{
    static const std::vector<float> table = buildNoiseTable();
    return table;
}

float CParticleSystemBase::noise(size_t phase, float frequency, float time) const
{
    const std::span<const float> table = getNoiseTable();
    // Before `reset` has filled the phases, or for a phase out of range, the offset is 0.
    const float offset = phase < NoisePhases.size() ? NoisePhases[phase] : 0.0f;
    const float x = frequency * (time + offset);
    if (!std::isfinite(x))  // a frequency or time from a file may be anything
        return table[0];
    // With frequency 2, time 1.25 and phase 3, x is 8.5, and the result lies halfway between
    // samples 8 and 9.
    const double n = std::floor(static_cast<double>(x));
    // Wraps as a double, since a large x would not fit an integer. `fmod` keeps the sign, so -1 is
    // moved up to 1999.
    const auto wrap = [](double index) {
        const double wrapped = std::fmod(index, static_cast<double>(kNoiseSampleCount));
        return static_cast<size_t>(wrapped < 0 ? wrapped + kNoiseSampleCount : wrapped) % kNoiseSampleCount;
    };
    const float a = table[wrap(n)];
    const float b = table[wrap(n + 1)];
    return a + (x - static_cast<float>(n)) * (b - a);
}

core::vector3df CParticleSystemBase::noise3(size_t firstPhase, const core::vector3df& frequency, float time,
                                            const core::vector3df& amplitude) const
{
    // Three consecutive phases let the axes vary independently of each other.
    return {signedNoise(firstPhase, frequency.X, time, amplitude.X),
            signedNoise(firstPhase + 1, frequency.Y, time, amplitude.Y),
            signedNoise(firstPhase + 2, frequency.Z, time, amplitude.Z)};
}

// Dereferences `AnimationBlock` unchecked, so callers need `isUsed` to hold first. A fraction of
// 0.25 of a 2000 ms channel samples it at 500 ms.
float CParticleSystemBase::sampleAt(const CParticleChannel& channel, float fraction, float fallback) const
{
    std::array<float, 1> value{fallback};
    channel.sample(*AnimationBlock, channel.getDurationMs(*AnimationBlock) * fraction, value);
    return value[0];
}

core::vector3df CParticleSystemBase::sampleVectorAt(const CParticleChannel& channel, float fraction,
                                                    const core::vector3df& fallback) const
{
    // Starts from the fallback, so a component that the sampling leaves unwritten keeps it.
    std::array<float, 3> value{fallback.X, fallback.Y, fallback.Z};
    channel.sample(*AnimationBlock, channel.getDurationMs(*AnimationBlock) * fraction, value);
    return {value[0], value[1], value[2]};
}

}  // namespace ombrel::collada::ps
