/*
 * Runs the reverberation one frame at a time in fixed point. The summed input passes a low-pass
 * into the main line, whose taps feed the early and the late lines, and each output channel mixes
 * its dry input with one early and one late line. All delay lines share one cursor, which moves
 * after every line has been read and written for the frame. Delay lines must be allocated before
 * coefficients are used.
 */
#include "HQReverbDSP.h"

#include <algorithm>
#include <bit>

namespace tny
{
using namespace reverb;

namespace
{
constexpr int32_t kMainLineMargin = 9;  ///< samples

/// A sample times a coefficient with that many fractional bits. Several loud cars overflow a 32-bit product.
template <int Bits>
int32_t Scale(int64_t sample, int32_t coefficient)
{
    // Multiplies in 64 bits and shifts afterwards. The shift rounds down, so a tiny negative
    // product becomes -1, not 0.
    return static_cast<int32_t>(sample * coefficient >> Bits);
}
}  // namespace

void HQReverbDSP::DelayLine::Allocate(int32_t longestDistance)
{
    // One more than the longest distance keeps that sample apart from the one being written: 1000
    // gives 1024 samples, 1024 gives 2048. The power of two also keeps the mask right when the
    // 32-bit cursor wraps.
    m_samples.assign(std::bit_ceil(static_cast<uint32_t>(longestDistance) + 1), 0);
    m_mask = static_cast<uint32_t>(m_samples.size() - 1);
}

void HQReverbDSP::AllocateDelayLines()
{
    m_main.Allocate(ToSamples(kMainSeconds, m_sampleRate) + kMainLineMargin);
    for (int k = 0; k < kLines; ++k)
    {
        m_early[k].length = ToSamples(kEarlySeconds[k], m_sampleRate);
        m_early[k].delay.Allocate(m_early[k].length);
        m_late[k].allPassLength = ToSamples(kAllPassSeconds[k], m_sampleRate);
        m_late[k].allPass.Allocate(m_late[k].allPassLength);
        m_late[k].delay.Allocate(ToSamples(kMaxLateSeconds[k], m_sampleRate));
    }
}

void HQReverbDSP::ComputeCoefficients(const HQReverbPreset& parameters)
{
    const Design design(parameters, m_sampleRate);
    const float inputGain = std::max(parameters.gainHF, kMinInputGain);
    const int32_t diagonal = ToFixed(design.matrixDiagonal, 14);

    // A pole of 0 makes both input stages pass the sample unchanged.
    m_inputPole = inputGain < kUnityGain ? ToFixed(design.LowPassPole(inputGain), 14) : 0;
    m_reflectionsTap = design.reflectionsTap;
    m_reflectionsGain = ToFixed(parameters.gain * parameters.reflectionsGain, 12);
    // Q14 times Q12, shifted by 14, stays in Q12: 0.5 and 1 are 8192 and 4096 and give 2048. The
    // matrix diagonal is folded in here and into each line's feedback, so StepLateLines need not
    // apply it.
    m_lateGain = Scale<14>(Scale<14>(ToFixed(parameters.lateReverbGain, 14), ToFixed(parameters.gain, 12)), diagonal);
    m_densityGain = ToFixed(design.densityGain, 14);
    m_matrixMix = ToFixed(design.matrixMix, 11);
    m_allPassFeedback = ToFixed(design.allPassFeedback, 12);
    m_dryGain = ToFixed(parameters.dryGain, 12);
    m_wetGain = ToFixed(parameters.wetGain, 12);

    for (int k = 0; k < kLines; ++k)
    {
        m_early[k].gain = ToFixed(design.earlyGains[k], 14);

        LateLine& late = m_late[k];
        const int32_t decay = ToFixed(design.lateDecays[k], 12);
        late.length = design.lateLengths[k];
        late.tap = design.lateTaps[k];
        late.feedback = Scale<14>(decay, diagonal);
        // The pole is derived from the rounded decay that the line really uses: 0.7 becomes 2867,
        // which is about 0.69995.
        late.damping = ToFixed(design.DampingPole(k, static_cast<float>(decay) / (1 << 12)), 12);
        late.allPassDecay = ToFixed(design.allPassDecays[k], 12);
    }
}

void HQReverbDSP::Reverberate(const int32_t* input, int32_t* output, int frames)
{
    for (int frame = 0; frame < frames; ++frame, input += kOutputChannels, output += kOutputChannels)
    {
        // Fed before the lines are stepped, so their taps can reach the current sample.
        FeedMainLine(input[0] + input[1]);
        const PerLine<int32_t> early = StepEarlyLines();
        const PerLine<int32_t> late = StepLateLines();
        ++m_cursor;

        for (int channel = 0; channel < kOutputChannels; ++channel)
        {
            const int64_t wet =
                (int64_t{early[channel]} * m_reflectionsGain + int64_t{late[channel]} * m_lateGain) >> 12;
            output[channel] = static_cast<int32_t>((int64_t{input[channel]} * m_dryGain + wet * m_wetGain) >> 12);
        }
    }
}

void HQReverbDSP::FeedMainLine(int32_t sample)
{
    // Each stage moves towards its input by one minus the pole. With a pole of 8192, or 0.5, and
    // states of 0, a sample of 1000 leaves the first stage as 500 and the second as 250.
    for (int32_t& state : m_inputStates)
        sample = state = sample + Scale<14>(state - sample, m_inputPole);
    m_main.Write(m_cursor, sample);
}

PerLine<int32_t> HQReverbDSP::StepEarlyLines()
{
    PerLine<int32_t> samples;
    for (int k = 0; k < kLines; ++k)
        samples[k] = Scale<14>(m_early[k].delay.Read(m_cursor, m_early[k].length), m_early[k].gain);

    // Half the sum minus each line's own sample scatters energy without adding any. With no input,
    // samples of 100, 0, 0 and 0 give a junction of 50 and become -50, 50, 50 and 50.
    const int32_t junction =
        m_main.Read(m_cursor, m_reflectionsTap) + ((samples[0] + samples[1] + samples[2] + samples[3]) >> 1);
    for (int k = 0; k < kLines; ++k)
    {
        samples[k] = junction - samples[k];
        m_early[k].delay.Write(m_cursor, samples[k]);
    }
    return samples;
}

PerLine<int32_t> HQReverbDSP::StepLateLines()
{
    PerLine<int32_t> diffused;
    for (int k = 0; k < kLines; ++k)
    {
        LateLine& line = m_late[k];
        const int32_t fed = Scale<14>(m_main.Read(m_cursor, line.tap), m_densityGain) +
                            Scale<12>(line.delay.Read(m_cursor, line.length), line.feedback);
        const int32_t damped = line.dampingState = fed + Scale<12>(line.dampingState - fed, line.damping);
        // The all-pass: its delayed sample is read before the new one replaces it, and the same
        // coefficient goes in negatively here and positively into the write below.
        diffused[k] = Scale<12>(line.allPass.Read(m_cursor, line.allPassLength), line.allPassDecay) -
                      Scale<12>(damped, m_allPassFeedback);
        line.allPass.Write(m_cursor, damped + Scale<12>(diffused[k], m_allPassFeedback));
    }

    PerLine<int32_t> mixed = OffDiagonalSums(diffused);
    for (int k = 0; k < kLines; ++k)
        mixed[k] = diffused[k] + Scale<11>(mixed[k], m_matrixMix);
    // The lines swap outputs on the way back, so each sample circulates through different delays.
    for (int k = 0; k < kLines; ++k)
        m_late[k].delay.Write(m_cursor, mixed[kLateFeedbackOrder[k]]);
    return mixed;
}
}  // namespace tny
