/*
 * Plays one recording of a layer while the rpm is within its window. Update turns the block's
 * state, the rpm and the layer's gain and pitch into what EnterState and Render of VSSound work
 * with, so leaving the window becomes an ordinary stop with a fade. The constructor plans the
 * buffers for the highest pitch that the window allows.
 */
#include "VSLayerSound.h"

#include <cmath>
#include <numbers>

namespace tny::vs
{
namespace
{
/// The rpm can overshoot a sound's window by this much a second while the sound fades out.
constexpr float kFastestRpmRise = 7000.0f;

VSBufferPlan PlanBuffers(const VSLayerSoundRecord& record, float pitchHeadroom, const VSSoundContext& context)
{
    // With a window up to 6000 rpm and blocks of 0.02 s this gives 6140 rpm, and with a reference
    // of 3000 a pitch of about 2.05.
    const float highestRpm = static_cast<float>(record.highRpm) + context.PaddedBlockSeconds() * kFastestRpmRise;
    const float highestPitch = record.pitchFollowsRpm ? highestRpm / static_cast<float>(record.referenceRpm) : 1.0f;
    return context.GetBufferSizes(record.segment, kDopplerMargin * highestPitch * pitchHeadroom, true);
}

/// The gain at `share` of the way from the silent edge of a fade band to its full one.
float FadeGain(VSLayerSoundRecord::Fade fade, float share)
{
    switch (fade)
    {
    case VSLayerSoundRecord::Fade::Linear: return share;
    case VSLayerSoundRecord::Fade::Silent: return 0.0f;
    default: return std::sin(share * std::numbers::pi_v<float> / 2.0f);
    }
}

float Share(int32_t value, int32_t from, int32_t to)
{
    return static_cast<float>(int64_t{value} - from) / static_cast<float>(int64_t{to} - from);
}
}  // namespace

VSLayerSound::VSLayerSound(const VSLayerSoundRecord& record, float pitchHeadroom, const VSSoundContext& context)
    : VSSound(record, PlanBuffers(record, pitchHeadroom, context), context.bank), m_record(record)
{
}

void VSLayerSound::Update(const VSBlock& block, int32_t rpm, float gain, int32_t pitch)
{
    const bool inRange = rpm >= m_record.lowRpm && rpm <= m_record.highRpm;
    PlayState state = block.state;
    // Leaving the window asks for Stop once, to start the fade; later blocks repeat the last
    // state, so the fade goes on and an idle sound stays idle.
    if (state == PlayState::Play && !inRange)
        state = m_previousState == PlayState::Play ? PlayState::Stop : m_previousState;

    // A one-shot that has run out still has m_mixed set, so it stays finished until Reset.
    if (state == PlayState::Play && !m_mixed)
        m_finished = false;
    if (state == PlayState::Play && block.LoopBegins())
        m_gain = 0;

    if (EnterState(state))
    {
        const float ratio = m_record.pitchFollowsRpm ? Share(rpm, 0, m_record.referenceRpm) : 1.0f;
        Render(block, ToFactor(ratio * static_cast<float>(pitch) / kQ14One), ToFactor(gain * WindowGain(rpm)),
               block.LoopBegins() ? block.start.framesUntilLoop : 0);
    }
    if (m_record.stopsOutsideRange && !inRange && m_mixed)
        Reset();
}

float VSLayerSound::WindowGain(int32_t rpm) const
{
    if (rpm < m_record.lowRpm || rpm > m_record.highRpm)
        return 0.0f;
    if (rpm < m_record.fadeInEndRpm)
        return FadeGain(m_record.fadeIn, Share(rpm, m_record.lowRpm, m_record.fadeInEndRpm));
    // The share counts from the top down: with a band from 5000 to 6000, 5750 rpm gives -250 /
    // -1000 = 0.25. The bounds tested here also rule out a zero divisor.
    if (rpm > m_record.fadeOutStartRpm)
        return FadeGain(m_record.fadeOut, Share(rpm, m_record.highRpm, m_record.fadeOutStartRpm));
    return 1.0f;
}
}  // namespace tny::vs
