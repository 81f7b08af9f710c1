/*
 * Resamples one segment into the mix and shapes its gain. For a block, a derived class calls
 * EnterState, and Render if that answers true. Render peeks at the samples, moves the reader on,
 * then mixes a held gain, a ramp and a held gain again, with a last fade where the data ends. The
 * gain and an unfinished ramp carry over between blocks. Reset leaves the sound finished, so
 * m_finished has to be cleared before it can be heard again.
 */
#include "VSSound.h"

#include <algorithm>

namespace tny::vs
{
namespace
{
// The fraction at the start and the remainder of the distance can carry the last read one sample
// further, and interpolation takes the one after it: over n whole samples the index reaches n + 2.
constexpr int32_t kLookAheadSamples = 3;

/// Six octaves up. Bounds the samples that a block reads, whatever the bank and the inputs.
constexpr int64_t kMaxStep = 64 * kQ14One;
}  // namespace

/// Reads samples at a fractional step, interpolates, and adds them to the mix.
class VSSound::Resampler
{
public:
    Resampler(const int16_t* samples, int32_t position, int32_t step, int32_t* mix)
        : m_samples(samples), m_position(position), m_step(step), m_mix(mix)
    {
    }

    /// Mixes `frames` frames of a gain that would go from `from` to `to` in `rampFrames`; returns the gain reached.
    int32_t Mix(int32_t frames, int32_t from, int32_t to, int32_t rampFrames)
    {
        const int64_t increment = (int64_t{to - from} << 32) / std::max(rampFrames, 1);
        int64_t gain = int64_t{from} << 32;
        for (int32_t frame = 0; frame < frames; ++frame, m_position += m_step, gain += increment)
        {
            const int16_t* pair = m_samples + m_position / kQ14One;
            const int64_t sample = Interpolate(pair[0], pair[1], static_cast<int>(m_position & kQ14FractionMask));
            *m_mix++ += static_cast<int32_t>((gain >> 32) * sample >> kQ14Shift);
        }
        m_framesMixed += frames;
        // The increment is rounded, so a finished ramp answers `to` itself; Render compares the
        // gain with its target for equality.
        return frames >= rampFrames ? to : static_cast<int32_t>(gain >> 32);
    }

    /// Mixes at a constant gain until that many frames are done in all.
    void HoldUntil(int32_t frame, int32_t gain) { Mix(frame - m_framesMixed, gain, gain, 0); }

private:
    const int16_t* m_samples = nullptr;
    int64_t m_position = 0;  ///< samples, Q14
    int32_t m_step = 0;
    int32_t* m_mix = nullptr;
    int32_t m_framesMixed = 0;
};

VSSound::VSSound(const VSSoundRecord& record, const VSBufferPlan& plan, VSBankStream& bank)
    : m_reader(record, plan, bank)
{
}

void VSSound::Reset()
{
    m_reader.Rewind();
    m_previousState = PlayState::Idle;
    m_gain = 0;
    m_finished = true;
    m_mixed = false;
    m_ramp = {};
    m_fadingOut = false;
}

bool VSSound::EnterState(PlayState state)
{
    const bool halts = state == PlayState::Stop || state == PlayState::Pause;
    if (halts && m_previousState == PlayState::Play)
        m_fadingOut = true;
    // A fade once begun ends only in silence or with the data, even if Play returns meanwhile; the
    // gain can rise again after that.
    if (m_gain == 0 || m_finished)
        m_fadingOut = false;
    m_previousState = state;
    return !m_finished && (state == PlayState::Play || m_fadingOut);
}

void VSSound::Render(const VSBlock& block, int32_t pitch, int32_t gain, int32_t begin, int32_t fallBegin)
{
    // A sound of 24000 Hz in a block of 48000 Hz gives 8192, so at a pitch of 16384 it steps half
    // a sample a frame.
    const int64_t rateRatio = int64_t{m_reader.SampleRate()} * kQ14One / block.sampleRate;
    const auto step = static_cast<int32_t>(std::clamp<int64_t>(pitch * rateRatio / kQ14One, 1, kMaxStep));
    const int32_t frames = block.Frames() - begin;
    const int64_t advance = int64_t{frames} * step;

    const VSSegmentReader::Samples samples = m_reader.Peek(static_cast<int32_t>(advance / kQ14One) + kLookAheadSamples);
    Resampler source(samples.data, samples.fraction, step, block.mix.data() + begin);
    // Peek has copied the samples, so the buffers can go back to the loader before the mixing.
    m_finished = !m_reader.Advance(advance);

    // Where the data ends inside the block, the sound fades to silence just there.
    const auto rampFrames = static_cast<int32_t>(block.sampleRate * kGainRampSeconds);
    // 300 samples at two a frame cover 150 frames; with a ramp of 100 the body takes 50 and the
    // rest fades.
    const auto covered = static_cast<int32_t>(std::min<int64_t>(frames, int64_t{samples.count} * kQ14One / step));
    const bool runsOut = covered < frames;
    const int32_t endFadeFrames = runsOut ? std::min(covered, rampFrames) : 0;
    const int32_t bodyFrames = covered - endFadeFrames;

    const int32_t target = m_fadingOut ? 0 : gain;
    if (m_gain < target && !m_rampAllowed)
        m_gain = target;
    if (m_gain != target)
    {
        const bool rises = m_gain < target;
        const int32_t delay = rises ? 0 : fallBegin;
        // A ramp already under way to this target goes on with the frames it has left, so it can
        // span blocks at the same slope.
        if (m_ramp.target != target)
            m_ramp = {target, (rises ? begin : fallBegin) > 0 ? block.start.rampFrames : rampFrames};

        const int32_t length = std::min(m_ramp.framesLeft, frames - delay);
        // Fails only when the data runs out; the end fade then takes the gain down by itself.
        if (delay + length <= bodyFrames)
        {
            source.HoldUntil(delay, m_gain);
            MixRamp(source, length);
        }
    }
    source.HoldUntil(bodyFrames, m_gain);
    if (runsOut)
        m_gain = source.Mix(endFadeFrames, m_gain, 0, endFadeFrames);
    if (runsOut || m_gain == target)
        m_ramp = {};
    m_mixed = m_mixed || covered > 0;
}

void VSSound::MixRamp(Resampler& source, int32_t frames)
{
    m_gain = source.Mix(frames, m_gain, m_ramp.target, m_ramp.framesLeft);
    m_ramp.framesLeft -= frames;
}
}  // namespace tny::vs
