#pragma once

#include "tny/Spatial.h"

#include <array>
#include <cstdint>

namespace tny
{

/// y = b0 x + b1 x1 + b2 x2 + c1 y1 + c2 y2. Passes everything by default.
struct BiquadCoefficients
{
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float c1 = 0.0f;
    float c2 = 0.0f;
};

/// The peaking filter and the 0 dB band-pass of the Audio EQ Cookbook.
BiquadCoefficients DesignNotchFilter(float frequency, float depthDb, float widthOctaves, float sampleRate);
BiquadCoefficients DesignBandPassFilter(float widthOctaves, float frequency, float sampleRate);

/// What a head does to one mono sound: the far ear hears it later, each ear has a notch that follows the elevation,
/// and a band-pass narrows with distance.
class Enhanced3D
{
public:
    /// `Process` answers at a quarter scale, so its Q14 gain is applied with this shift.
    static constexpr int kGainShift = kQ14Shift - 2;

    /// Splits a Q14 gain between the ears. `direction` is a `ListenerDirection`.
    static Stereo LevelGains(int gain, const Vector3& direction, const Enhanced3DTweaks& tweaks);

    /// Sets the delay and the filters for the next block. `distanceGain` is Q14.
    void Configure(const Vector3& direction, int distanceGain, const Enhanced3DTweaks& tweaks);

    Stereo Process(int32_t sample)
    {
        m_delayLine[m_writeIndex++ % kDelayLength] = sample;
        const int32_t delayed = m_delayLine[m_readIndex++ % kDelayLength];
        return {m_left.Process(m_leftIsDelayed ? delayed : sample),
                m_right.Process(m_leftIsDelayed ? sample : delayed)};
    }

private:
    static constexpr uint32_t kDelayLength = 128;

    /// Q16, with the rounding error carried into the next sample. The sum may wrap on its way.
    struct Biquad
    {
        void Set(const BiquadCoefficients& coefficients, float inputScale);

        int32_t Process(int32_t x)
        {
            const int32_t sum = c2 * y2 + c1 * y1 + b2 * x2 + b1 * x1 + b0 * x + error;
            error = sum & 0xFFFF;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = sum >> 16;
            return y1;
        }

        int32_t b0 = 0, b1 = 0, b2 = 0, c1 = 0, c2 = 0;
        int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        int32_t error = 0;
    };

    struct Ear
    {
        void Configure(float frequency, float side, float back, float nearness, const Enhanced3DTweaks& tweaks);
        int32_t Process(int32_t sample) { return distance.Process(notch.Process(sample)); }

        Biquad notch;
        Biquad distance;
    };

    Ear m_left;
    Ear m_right;
    bool m_leftIsDelayed = false;
    std::array<int32_t, kDelayLength> m_delayLine{};
    uint32_t m_writeIndex = 0;
    uint32_t m_readIndex = kDelayLength / 2;
};

}  // namespace tny
