/*
 * Mixes one voice into a block of 32-bit output. Mix takes the lock, brings the step up to date
 * and picks a path: frames as they are, frames at another speed, or mono through the enhanced 3D
 * stage. Each path copies source frames from the ring into the mixer's shared work buffer and
 * hands a reader over them to a GainEnvelope. The gains that come back stay in m_lastGains, where
 * the next block's ramp starts.
 */
#include "driver/DriverCallbackSource.h"
#include "mixer/GainEnvelope.h"

#include <algorithm>

namespace tny
{
namespace
{

/// Beyond what a block steps over: the fraction it starts at, the one it ends at, and a partner to interpolate with.
constexpr int kLookAheadFrames = 3;

/// Steps through 16-bit frames as they are.
template <int kChannels>
struct PlainReader
{
    Stereo operator()()
    {
        const Stereo frame{samples[0], samples[kChannels - 1]};
        samples += kChannels;
        return frame;
    }

    const int16_t* samples;
};

/// Steps through 16-bit frames at another speed, by linear interpolation.
template <int kChannels>
struct PitchedReader
{
    // Position 24576 means frame 1 and fraction 8192, halfway between frames 1 and 2, so the frame
    // after the current one must be readable too.
    Stereo operator()()
    {
        const int16_t* frame = samples + (position >> kQ14Shift) * kChannels;
        const int fraction = static_cast<int>(position & kQ14FractionMask);
        position += step;
        return {Interpolate(frame[0], frame[kChannels], fraction),
                Interpolate(frame[kChannels - 1], frame[2 * kChannels - 1], fraction)};
    }

    const int16_t* samples;
    int64_t position;  ///< Q14 frames
    int step;          ///< Q14 frames
};

// The buffer only grows and is shared through the mixer state, so the pointer is good only until
// the next call, which may move or reuse the memory.
int16_t* GetWorkBuffer(MixerState& mixer, int frames)
{
    const size_t samples = static_cast<size_t>(frames) * kOutputChannels;
    if (mixer.workBuffer.size() < samples)
        mixer.workBuffer.resize(samples);
    return mixer.workBuffer.data();
}

}  // namespace

void DriverCallbackSource::Mix(int32_t* out, int frames)
{
    const ScopedLock lock(m_mutex);
    if (m_state != PlayState::Playing || m_ring.IsEmpty() || m_format.channels == 0 || frames < 1)
        return;

    UpdateStep();
    if (m_format.channels == 1 && m_mixer.general.enhanced3D && !m_spatial.IsAtListener())
        MixEnhanced3D(out, frames);
    else if (m_step == kQ14One)
        MixPlain(out, frames);
    else
        MixPitched(out, frames);
}

void DriverCallbackSource::UpdateStep()
{
    // The last step of a glide is cut to what remains: 100 short of the target, a step of 300 adds
    // only 100.
    if (const int remaining = m_targetPitch - m_currentPitch; remaining != 0)
        m_currentPitch += std::abs(remaining) < std::abs(m_pitchStep) ? remaining : m_pitchStep;

    const float doppler = m_format.channels == 1 ? DopplerFactor(m_spatial, m_mixer.listener, m_mixer.general) : 1.0f;
    // At least 1, because GatherPitched divides by it.
    m_step = std::max(ToQ14(std::min(m_maxStep, doppler * m_rateRatio * FromQ14(m_currentPitch))), 1);
}

int DriverCallbackSource::PlacedGain(int distanceGain) const
{
    // Shifting after each product keeps Q14 gains up to 1.0 within 32 bits: 16384 and 8192 give
    // 8192, and a cone gain of 8192 then makes it 4096.
    return (ConeGain(m_spatial, m_mixer.listener) * ((m_gain * distanceGain) >> kQ14Shift)) >> kQ14Shift;
}

Stereo DriverCallbackSource::TargetGains() const
{
    if (m_format.channels != 1)
        return {m_gain, m_gain};
    const int gain = PlacedGain(DistanceGain(m_spatial, m_mixer.listener, m_mixer.general));
    const Stereo pan = PanGains(m_spatial, m_mixer.listener);
    return {(gain * pan.left) >> kQ14Shift, (gain * pan.right) >> kQ14Shift};
}

GainEnvelope DriverCallbackSource::PlanGains(Stereo target, int requested, int available) const
{
    // With no gains from an earlier block, the ramp starts at its own target and so stays level.
    return {m_lastGains.value_or(target), target, requested, available, m_rampLength};
}

/// Fills the work buffer for `frames` output frames, and returns how many of them the data reaches.
int DriverCallbackSource::GatherPitched(int frames)
{
    const int64_t advance = int64_t{m_step} * frames;
    // A step of 24576 over 512 frames advances 768 source frames, so 771 are wanted.
    const int wanted = static_cast<int>(advance >> kQ14Shift) + kLookAheadFrames;
    int16_t* work = GetWorkBuffer(m_mixer, wanted);
    const int copied = m_ring.GatherSourceFrames(work, wanted, advance);
    // Zeros replace what the ring lacked, so that interpolation does not read leftovers from an
    // earlier use of the buffer.
    std::fill(work + copied * m_format.channels, work + wanted * m_format.channels, 0);
    m_bytesPlayed += copied * m_format.BytesPerFrame();

    const int64_t supported = (int64_t{copied} << kQ14Shift) / m_step;
    // With 300 frames copied at a step of 24576, supported is 200 and the result 199: one less,
    // because interpolation also needs the frame beyond.
    return supported < frames ? static_cast<int>(supported) - 1 : frames;
}

void DriverCallbackSource::MixPlain(int32_t* out, int frames)
{
    int16_t* work = GetWorkBuffer(m_mixer, frames);
    const int available = m_ring.Take(work, frames);
    m_bytesPlayed += available * m_format.BytesPerFrame();

    const GainEnvelope gains = PlanGains(TargetGains(), frames, available);
    m_lastGains = m_format.channels == 1 ? gains.Mix<kQ14Shift>(out, PlainReader<1>{work})
                                         : gains.Mix<kQ14Shift>(out, PlainReader<2>{work});
}

void DriverCallbackSource::MixPitched(int32_t* out, int frames)
{
    // Read before GatherPitched passes the ring its advance, since this block starts at the old
    // fraction.
    const int start = m_ring.GetFraction();
    const GainEnvelope gains = PlanGains(TargetGains(), frames, GatherPitched(frames));
    // Fetched after GatherPitched, which may have enlarged and moved the buffer.
    const int16_t* work = m_mixer.workBuffer.data();
    m_lastGains = m_format.channels == 1 ? gains.Mix<kQ14Shift>(out, PitchedReader<1>{work, start, m_step})
                                         : gains.Mix<kQ14Shift>(out, PitchedReader<2>{work, start, m_step});
}

void DriverCallbackSource::MixEnhanced3D(int32_t* out, int frames)
{
    const Enhanced3DTweaks& tweaks = m_mixer.general.tweaks;
    const int distanceGain = DistanceGain(m_spatial, m_mixer.listener, m_mixer.general);
    const Vector3 direction = ListenerDirection(m_spatial, m_mixer.listener);
    const Stereo levels = Enhanced3D::LevelGains(PlacedGain(distanceGain), direction, tweaks);
    m_enhanced3D.Configure(direction, distanceGain, tweaks);

    const int start = m_ring.GetFraction();
    const GainEnvelope gains = PlanGains(levels, frames, GatherPitched(frames));
    PitchedReader<1> next{m_mixer.workBuffer.data(), start, m_step};
    // The source is mono, so both sides of the frame are equal and the left one is enough.
    m_lastGains = gains.Mix<Enhanced3D::kGainShift>(out, [&] { return m_enhanced3D.Process(next().left); });
}

}  // namespace tny
