#pragma once

#include "HQReverbPreset.h"
#include "tny/AudioFormat.h"
#include "tny/DSPPlugin.h"
#include "tny/Fader.h"
#include "tny/Mutex.h"

#include <array>

namespace tny
{
/// What both forms of the reverberation network share: parameters that glide, and a tail that outlasts the input.
class ReverbCore : public DSPPlugin
{
public:
    static constexpr size_t kRampCount = 14;

    ReverbCore();

    /// Glides to the preset; parameters that move a delay take longer than `fadeSeconds` if they must. Any thread.
    void SetParameters(const HQReverbPreset& preset, float fadeSeconds);

    /// The first rate accepted sizes the delay lines for good.
    bool Connect(float sampleRate, int channels, int flags) final;
    bool IsActive(bool busHasInputs) final;
    void Process(const int32_t* input, int32_t* output, int frames) final;

private:
    virtual void AllocateDelayLines() = 0;
    virtual void ComputeCoefficients(const HQReverbPreset& parameters) = 0;
    virtual void Reverberate(const int32_t* input, int32_t* output, int frames) = 0;

    /// Stands in for `Reverberate` while there are no delay lines. By default the output stays silent.
    virtual void Bypass(const int32_t* /*input*/, int32_t* /*output*/, int /*frames*/) {}

    void UpdateParameters(float dt);
    void UpdateTail(float dt);

    Mutex m_mutex;  ///< guards the ramps
    std::array<Fader, kRampCount> m_ramps;
    float m_decayTime = 0.0f;  ///< s, as last applied
    float m_tailLevel = 0.0f;  ///< above 1 while fed, then falls to 0
    bool m_hasDelayLines = false;
};
}  // namespace tny
