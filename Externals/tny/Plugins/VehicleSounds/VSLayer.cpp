/*
 * Combines a layer's own gain with its envelopes and the wobble, and hands the resulting gain and
 * pitch to each of its sounds once a block.
 */
#include "VSLayer.h"

namespace tny::vs
{
namespace
{
/// The highest factor by which wobble and envelopes can raise the layer's pitch.
float PitchHeadroom(const std::vector<VSEnvelope>& envelopes)
{
    // A single pitch envelope that peaks at 1.5 gives 1.56.
    float headroom = 1.04f;
    for (const VSEnvelope& envelope : envelopes)
    {
        if (envelope.target == VSEnvelope::Target::Pitch)
            headroom *= envelope.Peak();
    }
    return headroom;
}
}  // namespace

VSLayer::VSLayer(const VSLayerRecord& record, const VSSoundContext& context)
    : m_gain(record.gain), m_wobbles(record.wobbles), m_envelopes(record.envelopes)
{
    for (const VSLayerSoundRecord& sound : record.sounds)
        m_sounds.emplace_back(sound, PitchHeadroom(m_envelopes), context);
}

void VSLayer::Update(const VSBlock& block, const VSEngineState& engine, float wobble)
{
    float gain = m_gain;
    float pitch = m_wobbles ? wobble : 1.0f;
    for (const VSEnvelope& envelope : m_envelopes)
        (envelope.target == VSEnvelope::Target::Gain ? gain : pitch) *= envelope.Evaluate(engine);

    // The first block after playing is still passed on, so that the sounds learn of the new state;
    // later ones are skipped.
    if (block.state == PlayState::Play || m_previousState == PlayState::Play)
    {
        // The product of two Q14 factors has 28 fractional bits, so from a combined factor of 8 it
        // would overflow 32 bits.
        const auto shiftedPitch = static_cast<int32_t>(int64_t{ToFactor(pitch)} * block.dopplerPitch / kQ14One);
        for (VSLayerSound& sound : m_sounds)
            sound.Update(block, engine.rpm, gain, shiftedPitch);
    }
    m_previousState = block.state;
}

void VSLayer::Reset()
{
    for (VSLayerSound& sound : m_sounds)
        sound.Reset();
}

void VSLayer::Refill()
{
    for (VSLayerSound& sound : m_sounds)
        sound.Refill();
}
}  // namespace tny::vs
