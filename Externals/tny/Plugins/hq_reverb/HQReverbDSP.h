#pragma once

#include "ReverbCore.h"
#include "ReverbDesign.h"

#include <vector>

namespace tny
{
/// The reverberation network in 32-bit samples: a filtered input line that feeds four early lines joined in a
/// scattering junction, and four late lines closed through dampers, all-passes and a rotation matrix.
class HQReverbDSP final : public ReverbCore
{
private:
    template <class T>
    using PerLine = reverb::PerLine<T>;

    /// A power-of-two number of samples, addressed by the core's one cursor.
    class DelayLine
    {
    public:
        void Allocate(int32_t longestDistance);
        int32_t Read(uint32_t cursor, int32_t distance) const { return m_samples[(cursor - distance) & m_mask]; }
        void Write(uint32_t cursor, int32_t sample) { m_samples[cursor & m_mask] = sample; }

    private:
        std::vector<int32_t> m_samples;
        uint32_t m_mask = 0;
    };

    struct EarlyLine
    {
        DelayLine delay;
        int32_t length = 0;  ///< samples
        int32_t gain = 0;    ///< Q14
    };

    struct LateLine
    {
        DelayLine delay;
        int32_t length = 0;    ///< samples
        int32_t tap = 0;       ///< samples into the main line
        int32_t feedback = 0;  ///< Q12
        int32_t damping = 0;   ///< Q12 pole
        int32_t dampingState = 0;
        DelayLine allPass;
        int32_t allPassLength = 0;  ///< samples
        int32_t allPassDecay = 0;   ///< Q12
    };

    void AllocateDelayLines() override;
    void ComputeCoefficients(const HQReverbPreset& parameters) override;
    void Reverberate(const int32_t* input, int32_t* output, int frames) override;

    void FeedMainLine(int32_t sample);
    PerLine<int32_t> StepEarlyLines();
    PerLine<int32_t> StepLateLines();

    DelayLine m_main;
    PerLine<EarlyLine> m_early;
    PerLine<LateLine> m_late;
    uint32_t m_cursor = 0;

    int32_t m_inputPole = 0;  ///< Q14, of both input stages
    std::array<int32_t, 2> m_inputStates{};
    int32_t m_reflectionsTap = 0;   ///< samples
    int32_t m_reflectionsGain = 0;  ///< Q12
    int32_t m_lateGain = 0;         ///< Q12
    int32_t m_densityGain = 0;      ///< Q14
    int32_t m_allPassFeedback = 0;  ///< Q12
    int32_t m_matrixMix = 0;        ///< Q11
    int32_t m_dryGain = 0;          ///< Q12
    int32_t m_wetGain = 0;          ///< Q12
};
}  // namespace tny
