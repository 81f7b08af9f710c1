/*
 * Runs the reverberation in 16-bit samples, with all delay lines as windows of a single ring that
 * move together with one cursor. Each frame steps the early and late lines from what the ring
 * holds, then feeds the filtered input and advances the cursor. Input is scaled down on its way
 * into the ring, and the output gains make up for it. Much of the arithmetic is folded into
 * coefficients beforehand, so they must be changed together with the steps that use them.
 */
#include "HQReverbDSPNeon.h"

#include <algorithm>

namespace tny
{
using namespace reverb;

namespace
{
constexpr int32_t kGroupFrames = 16;
constexpr int32_t kWindowMargin = 32;  ///< samples
constexpr int32_t kMainWindowMargin = 57;
// The ring holds samples at an eighth of the input's scale. The final shift in Reverberate depends
// on this value: 15 - 3 = 12.
constexpr int kHeadroomBits = 3;

/// Offsets the downward rounding of the late lines' products, which would otherwise build up.
constexpr int32_t kRoundingBias = 2;

int16_t ToQ15(float value)
{
    return SaturateToInt16(ToFixed(value, 15));
}

int16_t ToWeight(float value)
{
    // Q14 lets 16 bits span -2 to just under 2, so a weight of 1 fits exactly, which it would not
    // in Q15.
    return SaturateToInt16(ToFixed(value, 14));
}

int16_t ScaleQ15(int16_t sample, int16_t coefficient)
{
    // Saturation matters for one product: -32768 times -32768 gives 32768, one too many for 16
    // bits.
    return SaturateToInt16(sample * coefficient >> 15);
}

/// One step of y = x + pole × y.
int16_t Recur(int16_t& state, int16_t sample, int16_t pole)
{
    return state = static_cast<int16_t>(sample + ScaleQ15(state, pole));
}
}  // namespace

void HQReverbDSPNeon::AllocateDelayLines()
{
    int32_t ringLength = 0;
    const auto nextWindow = [&](float seconds, int32_t margin = kWindowMargin) {
        // The size is rounded down to whole groups, but the margin outweighs that: a delay of 1000
        // samples gets 1024, with a reach of 1008. Calls take consecutive stretches of the ring,
        // so their order fixes the layout.
        const int32_t size = (ToSamples(seconds, m_sampleRate) + margin) / kGroupFrames * kGroupFrames;
        ringLength += size;
        return Window{ringLength - kGroupFrames, size - kGroupFrames};
    };

    m_main = nextWindow(kMainSeconds, kMainWindowMargin);
    for (int k = 0; k < kLines; ++k)
    {
        m_early[k].window = nextWindow(kEarlySeconds[k]);
        m_early[k].length = ToSamples(kEarlySeconds[k], m_sampleRate);
    }
    for (int k = 0; k < kLines; ++k)
    {
        m_late[k].allPass = nextWindow(kAllPassSeconds[k]);
        m_late[k].allPassLength = ToSamples(kAllPassSeconds[k], m_sampleRate);
    }
    for (int k = 0; k < kLines; ++k)
        m_late[k].window = nextWindow(kMaxLateSeconds[k]);
    m_ring.assign(ringLength, 0);
}

void HQReverbDSPNeon::ComputeCoefficients(const HQReverbPreset& parameters)
{
    const auto within = [](const Window& window, int32_t distance) {
        // Distances stay between one group and the window's reach, so At does not stray into a
        // neighbouring window.
        return std::min(std::max(distance, kGroupFrames), window.reach);
    };
    const Design design(parameters, m_sampleRate);
    const float inputPole = design.LowPassPole(std::clamp(parameters.gainHF, kMinInputGain, kUnityGain));
    const float outputGain = parameters.gain * parameters.wetGain;

    m_inputPole = ToQ15(inputPole);
    // Each recursion amplifies a steady signal by 1 / (1 - pole), so two need the square. A pole
    // of 0.5 doubles twice and the scale is 0.25.
    m_inputScale = ToQ15((1.0f - inputPole) * (1.0f - inputPole));
    m_reflectionsTap = within(m_main, design.reflectionsTap);
    // Q15 holds -1 exactly but not +1, so the mix is stored negated and StepLateLines subtracts
    // the product.
    m_negatedMix = ToQ15(-design.matrixMix);
    m_reflectionsGain = ToQ15(outputGain * parameters.reflectionsGain);
    m_lateGain = ToQ15(outputGain * parameters.lateReverbGain * design.matrixDiagonal);
    m_dryGain = ToFixed(parameters.dryGain, 12);

    for (int k = 0; k < kLines; ++k)
    {
        m_early[k].gain = ToQ15(design.earlyGains[k]);

        // The input gain of the damper, which follows the all-pass here, is folded into the weights.
        const float pole = design.DampingPole(k, design.lateDecays[k]);
        const float tap = (1.0f - pole) * design.densityGain;
        const float line = (1.0f - pole) * design.matrixDiagonal * design.lateDecays[k];
        const float feedback = design.allPassFeedback;
        const float through = 1.0f - feedback * feedback;

        LateLine& late = m_late[k];
        late.length = within(late.window, design.lateLengths[k]);
        late.tap = within(m_main, design.lateTaps[k]);
        // The all-pass solved for its inputs. With g for the feedback, the output is decay ×
        // delayed - g × fed, and the stored value fed + g × output becomes (1 - g²) × fed + g ×
        // decay × delayed. For g = 0.5, the fed part weighs 0.75 going in and -0.5 coming out.
        late.intoAllPass = {ToWeight(through * tap), ToWeight(through * line),
                            ToWeight(feedback * design.allPassDecays[k])};
        late.outOfAllPass = {ToWeight(-feedback * tap), ToWeight(-feedback * line), ToWeight(design.allPassDecays[k])};
        late.damping = ToQ15(pole);
    }
}

void HQReverbDSPNeon::Reverberate(const int32_t* input, int32_t* output, int frames)
{
    for (int frame = 0; frame < frames; ++frame, input += kOutputChannels, output += kOutputChannels)
    {
        // The lines can run before the input is stored because ComputeCoefficients keeps their
        // taps at least one group behind it.
        const PerLine<int32_t> early = StepEarlyLines();
        const PerLine<int32_t> late = StepLateLines();
        FeedMainLine(input[0] + input[1]);
        // The ring's length need not be a power of two, so the cursor wraps by comparison.
        if (++m_cursor == m_ring.size())
            m_cursor = 0;

        // The ring's headroom and the Q15 gains together make Q12, like the dry gain.
        for (int channel = 0; channel < kOutputChannels; ++channel)
        {
            const int64_t sum =
                int64_t{input[channel]} * m_dryGain + late[channel] * m_lateGain + early[channel] * m_reflectionsGain;
            output[channel] = static_cast<int32_t>(sum >> 12);
        }
    }
}

void HQReverbDSPNeon::Bypass(const int32_t* input, int32_t* output, int frames)
{
    // Leaves the ring and the cursor as they were.
    std::copy_n(input, frames * kOutputChannels, output);
}

int16_t& HQReverbDSPNeon::At(const Window& window, int32_t distance)
{
    // The cursor and the offset are each below the ring's length, so subtracting it once is enough
    // to wrap.
    const size_t index = m_cursor + static_cast<size_t>(window.head - distance);
    return m_ring[index < m_ring.size() ? index : index - m_ring.size()];
}

void HQReverbDSPNeon::FeedMainLine(int32_t sample)
{
    // Scaled before the two recursions, which leaves room for their gain in 16-bit states.
    int16_t filtered = ScaleQ15(SaturateToInt16(sample >> kHeadroomBits), m_inputScale);
    for (int16_t& state : m_inputStates)
        filtered = Recur(state, filtered, m_inputPole);
    At(m_main) = filtered;
}

PerLine<int32_t> HQReverbDSPNeon::StepEarlyLines()
{
    PerLine<int32_t> samples;
    for (int k = 0; k < kLines; ++k)
        samples[k] = ScaleQ15(At(m_early[k].window, m_early[k].length), m_early[k].gain);

    const int16_t junction = SaturateToInt16(At(m_main, m_reflectionsTap) + ((samples[0] + samples[1]) >> 1) +
                                             ((samples[2] + samples[3]) >> 1));
    // The saturated value is both stored and returned, so the output hears what the line receives.
    for (int k = 0; k < kLines; ++k)
        samples[k] = At(m_early[k].window) = SaturateToInt16(junction - samples[k]);
    return samples;
}

PerLine<int32_t> HQReverbDSPNeon::StepLateLines()
{
    PerLine<int32_t> damped;
    for (int k = 0; k < kLines; ++k)
    {
        LateLine& late = m_late[k];
        const int64_t tap = At(m_main, late.tap);
        const int64_t line = At(late.window, late.length);
        const int64_t allPass = At(late.allPass, late.allPassLength);
        const auto weigh = [&](const Triplet& weights) {
            // Three products of 16-bit values can exceed 32 bits, hence the 64-bit operands; after
            // the shift the sum fits again.
            const int64_t sum = tap * weights.tap + line * weights.line + allPass * weights.allPass;
            return SaturateToInt16(static_cast<int32_t>(sum >> 14));
        };
        // The delayed sample was copied above, so this write cannot disturb the second weighing.
        At(late.allPass) = weigh(late.intoAllPass);
        damped[k] = Recur(late.dampingState, SaturateToInt16(weigh(late.outOfAllPass) + kRoundingBias), late.damping);
    }

    PerLine<int32_t> mixed = OffDiagonalSums(damped);
    for (int k = 0; k < kLines; ++k)
        mixed[k] = SaturateToInt16(damped[k] - ScaleQ15(SaturateToInt16(mixed[k]), m_negatedMix));
    for (int k = 0; k < kLines; ++k)
        At(m_late[k].window) = static_cast<int16_t>(mixed[kLateFeedbackOrder[k]]);
    return mixed;
}
}  // namespace tny
