#pragma once

#include "HQReverbPreset.h"

#include <array>
#include <cstdint>

/// The shape of the reverberation network and its coefficients as real numbers. Each core rounds them its own way.
namespace tny::reverb
{
constexpr int kLines = 4;
template <class T>
using PerLine = std::array<T, kLines>;

// Line lengths in seconds. The all-passes stand in the order of the late lines that they serve.
constexpr PerLine<float> kEarlySeconds = {0.0015f, 0.0045f, 0.0135f, 0.0405f};
constexpr PerLine<float> kAllPassSeconds = {0.0167f, 0.02f, 0.0151f, 0.0183f};
constexpr PerLine<float> kLateSeconds = {0.0211f, 0.0311f, 0.0461f, 0.068f};    ///< at density 0
constexpr PerLine<float> kMaxLateSeconds = {0.1055f, 0.1555f, 0.2305f, 0.34f};  ///< at density 1
constexpr float kMainSeconds = 0.23626563f;                                     ///< the farthest tap

/// Which output of the mixing matrix each late line takes back in.
constexpr PerLine<int> kLateFeedbackOrder = {2, 0, 3, 1};

/// The rows of the mixing matrix, a rotation, without its diagonal and before scaling.
inline PerLine<int32_t> OffDiagonalSums(const PerLine<int32_t>& z)
{
    return {z[1] - z[2] + z[3], z[2] - z[0] + z[3], z[0] - z[1] + z[3], -(z[0] + z[1] + z[2])};
}

/// A low-pass with a gain above this at the reference frequency does nothing.
constexpr float kUnityGain = 0.9999f;
constexpr float kMinInputGain = 0.0001f;

/// `value` × 2^`bits` toward zero. Whatever a bank holds, the result is a number within ±2^30.
int32_t ToFixed(float value, int bits);

/// Whole samples in that time.
int32_t ToSamples(float seconds, float sampleRate);

struct Design
{
    Design(const HQReverbPreset& preset, float sampleRate);

    /// The pole of a one-pole low-pass with that gain at the reference frequency.
    float LowPassPole(float gainAtReference) const;

    /// The damping pole of a late line, given its decay as the core has rounded it.
    float DampingPole(int line, float roundedDecay) const;

    int32_t reflectionsTap = 0;   ///< samples
    PerLine<int32_t> lateTaps{};  ///< samples
    PerLine<int32_t> lateLengths{};
    PerLine<float> earlyGains{};
    PerLine<float> allPassDecays{};
    PerLine<float> lateDecays{};  ///< gain of one trip through the line
    float densityGain = 0.0f;     ///< keeps the late energy even as the lines lengthen
    float matrixDiagonal = 1.0f;
    float matrixMix = 0.0f;  ///< the other elements over the diagonal
    float allPassFeedback = 0.0f;

private:
    float m_referenceCosine = 1.0f;
    bool m_damped = false;
    PerLine<float> m_lateDecaysHF{};
};
}  // namespace tny::reverb
