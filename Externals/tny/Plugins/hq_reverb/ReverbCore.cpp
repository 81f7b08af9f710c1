/*
 * Glides the reverb's numeric parameters and decides how long it keeps running once its input
 * stops. SetParameters only retargets the ramps; Process later advances them by the block's
 * duration and hands their values to the derived class just before it renders. The ramps are
 * shared under the mutex, the tail level is not.
 */
#include "ReverbCore.h"

#include <algorithm>
#include <cmath>

namespace tny
{
namespace
{
struct RampedParameter
{
    float HQReverbPreset::*field;
    float secondsPerUnit = 0.0f;  ///< the fastest glide; moving a delay any faster is heard as a bend of pitch
};

// Row i drives m_ramps[i]. With fewer rows than kRampCount, the rest would hold null member
// pointers.
constexpr std::array<RampedParameter, ReverbCore::kRampCount> kRampedParameters = {{
    {&HQReverbPreset::density, 50.0f},
    {&HQReverbPreset::diffusion},
    {&HQReverbPreset::gainHF},
    {&HQReverbPreset::hfReference},
    {&HQReverbPreset::decayTime},
    {&HQReverbPreset::decayHFRatio},
    {&HQReverbPreset::airAbsorptionGainHF},
    {&HQReverbPreset::gain},
    {&HQReverbPreset::reflectionsGain},
    {&HQReverbPreset::reflectionsDelay, 200.0f},
    {&HQReverbPreset::lateReverbGain},
    {&HQReverbPreset::lateReverbDelay, 200.0f},
    {&HQReverbPreset::dryGain},
    {&HQReverbPreset::wetGain},
}};

constexpr float kFedTailLevel = 2.0f;
constexpr float kTailPerDecayTime = 1.6f;
constexpr float kShortestTailSeconds = 0.5f;
}  // namespace

ReverbCore::ReverbCore()
{
    // A zero fade lands on the defaults at once but leaves the ramps not done, so the first block
    // still computes coefficients.
    SetParameters({}, 0.0f);
}

void ReverbCore::SetParameters(const HQReverbPreset& preset, float fadeSeconds)
{
    const ScopedLock lock(m_mutex);
    for (size_t i = 0; i < kRampCount; ++i)
    {
        const float target = preset.*kRampedParameters[i].field;
        // Moving reflectionsDelay from 0.007 to 0.107 s takes at least 0.1 × 200 = 20 s; a rate of
        // 0 leaves fadeSeconds in charge.
        const float slowest = std::abs(m_ramps[i].Value() - target) * kRampedParameters[i].secondsPerUnit;
        m_ramps[i].Retarget(target, fadeSeconds > 0.0f ? std::max(fadeSeconds, slowest) : 0.0f);
    }
}

bool ReverbCore::Connect(float sampleRate, int channels, int flags)
{
    if (!DSPPlugin::Connect(sampleRate, channels, flags))
        return false;
    if (!m_hasDelayLines)
        AllocateDelayLines();
    m_hasDelayLines = true;
    return true;
}

bool ReverbCore::IsActive(bool busHasInputs)
{
    if (busHasInputs)
        m_tailLevel = kFedTailLevel;
    return m_tailLevel > 0.0f;
}

void ReverbCore::Process(const int32_t* input, int32_t* output, int frames)
{
    if (!m_hasDelayLines)
        return Bypass(input, output, frames);

    const float dt = static_cast<float>(frames) / m_sampleRate;
    // Goes before UpdateTail, which reads the m_decayTime set here.
    UpdateParameters(dt);
    UpdateTail(dt);
    Reverberate(input, output, frames);
}

void ReverbCore::UpdateParameters(float dt)
{
    const ScopedLock lock(m_mutex);
    if (std::all_of(m_ramps.begin(), m_ramps.end(), [](const Fader& ramp) { return ramp.IsDone(); }))
        return;

    HQReverbPreset parameters;
    for (size_t i = 0; i < kRampCount; ++i)
    {
        m_ramps[i].Advance(dt);
        parameters.*kRampedParameters[i].field = m_ramps[i].Value();
    }
    m_decayTime = parameters.decayTime;
    ComputeCoefficients(parameters);
}

void ReverbCore::UpdateTail(float dt)
{
    const float tailSeconds = kTailPerDecayTime * std::max(0.0f, m_decayTime) + kShortestTailSeconds;
    // A fed block arrives with 2 and leaves 1, so the fall starts with the first unfed block. At a
    // decay time of 1.49 s it lasts 1.6 × 1.49 + 0.5 = 2.884 s.
    m_tailLevel = m_tailLevel > 1.0f ? 1.0f : std::max(0.0f, m_tailLevel - dt / tailSeconds);
}
}  // namespace tny
