#pragma once

#include "ReverbCore.h"
#include "ReverbDesign.h"

#include <vector>

namespace tny
{
/// The network of `HQReverbDSP` in the form that suits a vector unit: saturating 16-bit samples at an eighth of the
/// bus's scale, all lines in one ring, and no line shorter than a group of 16 frames.
class HQReverbDSPNeon final : public ReverbCore
{
private:
    template <class T>
    using PerLine = reverb::PerLine<T>;

    /// A line's share of the ring. It moves on with the cursor, so the samples behind its head are its history.
    struct Window
    {
        int32_t head = 0;   ///< samples from the cursor to where the line is written
        int32_t reach = 0;  ///< samples of history
    };

    struct EarlyLine
    {
        Window window;
        int32_t length = 0;  ///< samples
        int16_t gain = 0;    ///< Q15
    };

    /// Q14 weights of a late line's three sources.
    struct Triplet
    {
        int16_t tap = 0;
        int16_t line = 0;
        int16_t allPass = 0;
    };

    struct LateLine
    {
        Window window;
        Window allPass;
        int32_t length = 0;  ///< samples, like the next two
        int32_t allPassLength = 0;
        int32_t tap = 0;
        Triplet intoAllPass;
        Triplet outOfAllPass;
        int16_t damping = 0;  ///< Q15 pole
        int16_t dampingState = 0;
    };

    void AllocateDelayLines() override;
    void ComputeCoefficients(const HQReverbPreset& parameters) override;
    void Reverberate(const int32_t* input, int32_t* output, int frames) override;
    void Bypass(const int32_t* input, int32_t* output, int frames) override;

    int16_t& At(const Window& window, int32_t distance = 0);
    void FeedMainLine(int32_t sample);
    PerLine<int32_t> StepEarlyLines();
    PerLine<int32_t> StepLateLines();

    std::vector<int16_t> m_ring;
    size_t m_cursor = 0;
    Window m_main;
    PerLine<EarlyLine> m_early;
    PerLine<LateLine> m_late;

    int16_t m_inputScale = 0;  ///< Q15, the gain of both input stages at once
    int16_t m_inputPole = 0;   ///< Q15
    std::array<int16_t, 2> m_inputStates{};
    int32_t m_reflectionsTap = 0;   ///< samples
    int16_t m_negatedMix = 0;       ///< Q15; negated, since the mix reaches 1
    int16_t m_reflectionsGain = 0;  ///< Q15, with the wet gain
    int16_t m_lateGain = 0;         ///< Q15, with the wet gain
    int32_t m_dryGain = 0;          ///< Q12
};
}  // namespace tny
