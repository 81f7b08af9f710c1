/*
 * Works out stereo gains from the source and the listener, and adds a mono block to the mix with
 * them. Mix joins cone, distance and the caller's gain into one level, then either runs the
 * samples through the Enhanced3D head or pans them. Both ways end in MixRamped, which remembers
 * the gains as the starting point of the next block.
 */
#include "VSPositionalGenerator.h"

#include <algorithm>
#include <atomic>

namespace tny::vs
{
namespace
{
/// Cars keep to the defaults, whatever the engine's own parameters are set to.
constexpr General3DParameters kGeneral;
constexpr auto kRampFrames = static_cast<int64_t>(kOutputRate * kGainRampSeconds);

// Shared by all generators; atomic, so that it can be switched while another thread mixes.
std::atomic<bool> g_enhanced3D = false;

int32_t Multiply(int32_t a, int32_t b)
{
    // Goes through 64 bits, since the product of two Q14 values can outgrow 32: 8192 * 8192 /
    // 16384 = 4096.
    return static_cast<int32_t>(int64_t{a} * b / kQ14One);
}
}  // namespace

void VSPositionalGenerator::SetEnhanced3D(bool enabled)
{
    g_enhanced3D = enabled;
}

int32_t VSPositionalGenerator::DopplerPitch() const
{
    return std::max(1, ToQ14(DopplerFactor(Source(), state.listener, kGeneral)));
}

void VSPositionalGenerator::Mix(std::span<const int32_t> mono, int32_t* mix, float gain)
{
    const SpatialSource source = Source();
    const int32_t distanceGain = DistanceGain(source, state.listener, kGeneral);
    const int32_t level = Multiply(ConeGain(source, state.listener), Multiply(distanceGain, ToQ14(gain)));

    // A source at the listener has no direction to give the head, so it is panned.
    if (g_enhanced3D && !source.IsAtListener())
    {
        const Vector3 direction = ListenerDirection(source, state.listener);
        m_head.Configure(direction, distanceGain, kGeneral.tweaks);
        MixRamped(mono, mix, Enhanced3D::LevelGains(level, direction, kGeneral.tweaks), Enhanced3D::kGainShift,
                  [this](int32_t sample) { return m_head.Process(sample); });
    }
    else
    {
        const Stereo pan = PanGains(source, state.listener);
        MixRamped(mono, mix, {Multiply(pan.left, level), Multiply(pan.right, level)}, kQ14Shift, [](int32_t sample) {
            return Stereo{sample, sample};
        });
    }
}

SpatialSource VSPositionalGenerator::Source() const
{
    return {state.properties, state.emitter.position, state.emitter.velocity, state.emitter.direction};
}

template <class Spread>
void VSPositionalGenerator::MixRamped(std::span<const int32_t> mono, int32_t* mix, Stereo gains, int shift,
                                      Spread spread)
{
    // The ramp never outlasts the block, so the gains stored below are the ones reached. From 0 to
    // 16384 over 100 frames, frame 25 has 4096; with no ramp frames the division is never made.
    const int64_t rampFrames = m_hasGains && gains != m_gains ? std::min(std::ssize(mono), kRampFrames) : 0;
    for (int64_t frame = 0; frame < std::ssize(mono); ++frame, mix += kOutputChannels)
    {
        const auto ramped = [&](int64_t from, int64_t to) {
            return frame < rampFrames ? from + (to - from) * frame / rampFrames : to;
        };
        const Stereo sample = spread(mono[frame]);
        mix[0] += static_cast<int32_t>(ramped(m_gains.left, gains.left) * sample.left >> shift);
        mix[1] += static_cast<int32_t>(ramped(m_gains.right, gains.right) * sample.right >> shift);
    }
    m_gains = gains;
    m_hasGains = true;
}
}  // namespace tny::vs
