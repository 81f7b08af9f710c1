/*
 * Turns a sound's direction and distance gain into settings for each ear: stereo levels, a delay
 * for one ear, a notch filter and a band-pass filter. The delay is set as a gap between the read
 * and write indices, and each ear gets its own notch frequency, depth and width from the same
 * direction. Filters are designed in floating point and end up as Q16 integers, with the feedback
 * terms already negated.
 */
#include "tny/Enhanced3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tny
{
namespace
{

// Stays below half the sample rate, where the sine that ComputeTerms divides by reaches zero.
constexpr float kHighestFrequencyRatio = 0.48f;
constexpr float kMaxDelaySamples = 120.0f;
constexpr float kQ16One = 65536.0f;
/// The notches scale the signal down, which leaves the 32-bit sums room for their feedback.
constexpr float kNotchInputScale = 0.25f;

struct CookbookTerms
{
    double cosine;
    double alpha;
};

CookbookTerms ComputeTerms(float frequency, float widthOctaves, float minWidthOctaves, float sampleRate)
{
    constexpr float kMinFrequency = 0.1f;
    constexpr float kMaxWidthOctaves = 30.0f;
    // The lower limit on the frequency keeps w0, and so the sine used as a divisor, above zero.
    const double w0 = 2 * std::numbers::pi * std::max(frequency, kMinFrequency) / sampleRate;
    const double width = std::clamp(widthOctaves, minWidthOctaves, kMaxWidthOctaves);
    return {std::cos(w0), std::sin(w0) * std::sinh(std::numbers::ln2 / 2 * width * w0 / std::sin(w0))};
}

BiquadCoefficients Normalize(double b0, double b1, double b2, double a0, double a1, double a2)
{
    const auto over = [a0](double value) { return static_cast<float>(value / a0); };
    return {over(b0), over(b1), over(b2), over(-a1), over(-a2)};
}

/// A smooth step from -0.5 to 0.5 between -0.4 and 0.4.
float Shape(float t)
{
    // For t = 0.2, u is 0.5 and the result 0.34375. The cubic is flat at both ends, so the clamp
    // leaves no kink.
    const float u = std::clamp(2.5f * t, -1.0f, 1.0f);
    return 0.5f * (1.5f * u - 0.5f * u * u * u);
}

}  // namespace

BiquadCoefficients DesignNotchFilter(float frequency, float depthDb, float widthOctaves, float sampleRate)
{
    constexpr float kDeepestDb = -160.0f;
    if (depthDb > 0.0f || frequency >= kHighestFrequencyRatio * sampleRate)
        return {};
    const auto [cosine, alpha] = ComputeTerms(frequency, widthOctaves, 0.0001f, sampleRate);
    // The gain at the centre is a squared: -40 dB gives a = 0.1 and a gain of 0.01. The floor of
    // -160 dB keeps the division by a finite.
    const double a = std::pow(10.0, std::max(kDeepestDb, depthDb) / 40.0);
    return Normalize(1 + alpha * a, -2 * cosine, 1 - alpha * a, 1 + alpha / a, -2 * cosine, 1 - alpha / a);
}

BiquadCoefficients DesignBandPassFilter(float widthOctaves, float frequency, float sampleRate)
{
    if (frequency >= kHighestFrequencyRatio * sampleRate)
        return {};
    const auto [cosine, alpha] = ComputeTerms(frequency, widthOctaves, 0.01f, sampleRate);
    return Normalize(alpha, 0, -alpha, 1 + alpha, -2 * cosine, 1 - alpha);
}

Stereo Enhanced3D::LevelGains(int gain, const Vector3& direction, const Enhanced3DTweaks& tweaks)
{
    // The two powers add up to 1, so the total stays the same for any x unless one is cut at 0.
    // With a panning power of 1 and x = 1, left gets nothing and right the full gain.
    const float shift = direction.x * (tweaks.stereoPanningPower - 0.5f);
    const auto level = [gain](float power) { return static_cast<int32_t>(gain * std::sqrt(std::max(power, 0.0f))); };
    return {level(0.5f - shift), level(0.5f + shift)};
}

void Enhanced3D::Configure(const Vector3& direction, int distanceGain, const Enhanced3DTweaks& tweaks)
{
    const auto [x, y, z] = direction;

    const float maxDelayMs = z >= 0.0f ? tweaks.stereoMaxDelayBack : tweaks.stereoMaxDelayFront;
    const float delay = std::clamp(kOutputRate * 0.001f * maxDelayMs * x, -kMaxDelaySamples, kMaxDelaySamples);
    m_readIndex = m_writeIndex - static_cast<uint32_t>(std::abs(delay) + 0.5f);
    m_leftIsDelayed = delay >= 0.0f;

    // Stays at 1 for z up to -0.4 and falls to 0 at 0.4.
    const float back = 0.5f - Shape(z);
    const float nearness = std::min(1.0f, FromQ14(distanceGain));
    const float notchHz = 8280.0f + 3200.0f * (0.996f * y - 0.087f * z);
    const float front = (z + 1.0f) * 0.5f;
    const float spreadHz = x * 1000.0f * (1.0f + front + front * front);
    // For direction (1, 0, 0) the notch centre is 8280 Hz and the spread 1750 Hz, so left gets
    // 6530 and right 10030.
    m_left.Configure(notchHz - spreadHz, back * (0.5f - Shape(x)), back, nearness, tweaks);
    m_right.Configure(notchHz + spreadHz, back * (0.5f + Shape(x)), back, nearness, tweaks);
}

void Enhanced3D::Ear::Configure(float frequency, float side, float back, float nearness, const Enhanced3DTweaks& t)
{
    const float depth =
        t.notchDepth * (-1.0f - side * t.notchDepthSide - back * t.notchDepthBack + nearness * t.notchDepthDistance);
    const float notchWidth =
        t.notchWidth * (1.0f + side * t.notchWidthSide + back * t.notchWidthBack - nearness * t.notchWidthDistance);
    notch.Set(DesignNotchFilter(frequency, depth, notchWidth, kOutputRate), kNotchInputScale);

    const float openness =
        nearness * (1.0f - (0.5f - 0.5f * side) * t.distanceWidthSide) * (1.0f - back * t.distanceWidthBack);
    // The floor of 0 avoids a fractional power of a negative number. An openness of 0.5 and a
    // curve of 2 give 0.25, a quarter of the way from the maximum width to the minimum.
    const auto narrowing = static_cast<float>(std::pow(std::max(0.0, 1.0 - openness), double{t.distanceWidthCurve}));
    const float bandWidth = t.distanceWidthMaximum * (1.0f - narrowing) + t.distanceWidthMinimum * narrowing;
    distance.Set(DesignBandPassFilter(bandWidth, t.distanceFrequency, kOutputRate), 1.0f);
}

void Enhanced3D::Biquad::Set(const BiquadCoefficients& coefficients, float inputScale)
{
    // Only the feedforward terms take the input scale; scaling the feedback too would change the
    // filter's shape and not just its level.
    b0 = static_cast<int32_t>(coefficients.b0 * inputScale * kQ16One);
    b1 = static_cast<int32_t>(coefficients.b1 * inputScale * kQ16One);
    b2 = static_cast<int32_t>(coefficients.b2 * inputScale * kQ16One);
    c1 = static_cast<int32_t>(coefficients.c1 * kQ16One);
    c2 = static_cast<int32_t>(coefficients.c2 * kQ16One);
}

}  // namespace tny
