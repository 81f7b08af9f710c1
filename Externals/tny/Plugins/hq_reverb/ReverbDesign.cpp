#include "ReverbDesign.h"

#include <algorithm>
#include <cmath>

namespace tny::reverb
{
namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kSpeedOfSound = 343.3f;       ///< m/s
constexpr float kSixtyDbInOctaves = 9.9657f;  ///< log2(1000)
constexpr float kLateSecondsSum = 0.1663f;
constexpr float kTapSpacing = 0.03125f;  ///< of the first late line's length
constexpr float kMaxDampingPole = 0.98f;

/// The gain that makes a loop of that length fall by 60 dB in `decayTime`.
float Decay(float loopSeconds, float decayTime)
{
    return std::pow(10.0f, loopSeconds / decayTime * -60.0f / 20.0f);
}

float DensityGain(const HQReverbPreset& preset)
{
    const float reference = std::pow(10.0f, -0.623625f);  // a loop of 0.207875 s that decays in 1 s
    const float decay = Decay(kLateSecondsSum * (1.0f + preset.density), preset.decayTime);
    return std::min(1.0f, std::sqrt((1.0f - decay * decay) / (1.0f - reference * reference)));
}

/// Air alone takes 60 dB off the highs in a certain time, so they cannot ring for longer than that.
float HighFrequencyRatio(const HQReverbPreset& preset)
{
    if (!preset.decayHFLimit || preset.airAbsorptionGainHF >= 1.0f)
        return preset.decayHFRatio;
    const float lossDb = 20.0f * std::log10(preset.airAbsorptionGainHF) * kSpeedOfSound * preset.decayTime;
    return std::min(preset.decayHFRatio, std::max(0.1f, 1.0f / (lossDb / -60.0f)));
}
}  // namespace

int32_t ToFixed(float value, int bits)
{
    constexpr float kLimit = 1 << 30;
    return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp(std::ldexp(value, bits), -kLimit, kLimit));
}

int32_t ToSamples(float seconds, float sampleRate)
{
    return std::max(0, ToFixed(sampleRate * seconds, 0));
}

Design::Design(const HQReverbPreset& preset, float sampleRate)
    : reflectionsTap(ToSamples(preset.reflectionsDelay, sampleRate)), densityGain(DensityGain(preset)),
      m_referenceCosine(std::cos(kTwoPi * preset.hfReference / sampleRate))
{
    const float diffusionCubed = std::pow(preset.diffusion, 3.0f);
    matrixDiagonal = 1.0f - 0.5f * diffusionCubed;
    matrixMix = std::sqrt((1.0f - matrixDiagonal * matrixDiagonal) / 3.0f) / matrixDiagonal;
    allPassFeedback = 0.6f * diffusionCubed;

    const float ratioHF = HighFrequencyRatio(preset);
    m_damped = ratioHF < 1.0f;

    const float stretch = 4.0f * preset.density + 1.0f;
    const float tapSpacing = kTapSpacing * kLateSeconds[0] * stretch;
    float tapSeconds = preset.reflectionsDelay + preset.lateReverbDelay;
    for (int line = 0; line < kLines; ++line)
    {
        tapSeconds += static_cast<float>((1 << line) - 1) * tapSpacing;
        lateTaps[line] = ToSamples(tapSeconds, sampleRate);
        earlyGains[line] = std::exp2(-kSixtyDbInOctaves * kEarlySeconds[line] / preset.lateReverbDelay);
        allPassDecays[line] = Decay(kAllPassSeconds[line], preset.decayTime);

        const float lateSeconds = kLateSeconds[line] * stretch;
        lateLengths[line] = ToSamples(lateSeconds, sampleRate);
        lateDecays[line] = Decay(lateSeconds, preset.decayTime);
        m_lateDecaysHF[line] = Decay(lateSeconds, ratioHF * preset.decayTime);
    }
}

float Design::LowPassPole(float gainAtReference) const
{
    const float g = gainAtReference;
    const float c = m_referenceCosine;
    return (1.0f - g * c - std::sqrt(2.0f * g * (1.0f - c) - g * g * (1.0f - c * c))) / (1.0f - g);
}

float Design::DampingPole(int line, float roundedDecay) const
{
    if (!m_damped)
        return 0.0f;
    // The factor of four leaves the lines undamped for all but strong ratios; presets are tuned to that.
    const float gain = std::max(0.1f, m_lateDecaysHF[line] / (roundedDecay / 4.0f));
    const float power = gain * gain;
    return power < kUnityGain ? std::min(LowPassPole(power), kMaxDampingPole) : 0.0f;
}
}  // namespace tny::reverb
