#pragma once

#include <algorithm>
#include <cstdint>

namespace tny
{

/// The mixer's rate, whatever the hardware's.
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;

/// Gains, pitches and play positions in the mixer are Q14 fixed point.
inline constexpr int kQ14Shift = 14;
inline constexpr int kQ14One = 1 << kQ14Shift;
inline constexpr int kQ14FractionMask = kQ14One - 1;

/// Changes of gain are spread over this time so that they do not click.
inline constexpr double kGainRampSeconds = 0.003;

/// Truncates. The result of a NaN or of a huge value is merely meaningless, never undefined.
constexpr int ToQ14(float value)
{
    constexpr float kLimit = 65536.0f;
    return static_cast<int>((value < kLimit ? std::max(value, -kLimit) : kLimit) * kQ14One);
}

constexpr float FromQ14(int value)
{
    return static_cast<float>(value) / kQ14One;
}

constexpr int16_t SaturateToInt16(int32_t sample)
{
    return static_cast<int16_t>(std::clamp<int32_t>(sample, INT16_MIN, INT16_MAX));
}

/// The sample at the Q14 `fraction` of the way from `a` to `b`.
constexpr int32_t Interpolate(int32_t a, int32_t b, int fraction)
{
    return a + (((b - a) * fraction) >> kQ14Shift);
}

/// How long one block of the hardware lasts, in Q14 seconds. Known once the engine is initialised.
int GetIoBufferDuration();

/// All zero for a sound that cannot be decoded.
struct AudioFormat
{
    int channels = 0;
    int sampleRate = 0;  ///< Hz
    int bitsPerSample = 0;
    uint32_t frameCount = 0;  ///< 0 for interactive music, which has no fixed length

    int BytesPerFrame() const { return channels * (bitsPerSample / 8); }
    bool operator==(const AudioFormat&) const = default;
};

/// A pair of gains or of samples.
struct Stereo
{
    int32_t left = 0;
    int32_t right = 0;

    bool operator==(const Stereo&) const = default;
};

}  // namespace tny
