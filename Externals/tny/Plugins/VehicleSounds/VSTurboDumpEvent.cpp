/*
 * Plays a blow-off sound when the load drops after boost has built up. Each block in which the
 * loop runs evaluates the boost from the engine state and keeps it for the next one, so the
 * decision rests on the boost before the lift and on its fall since. The same stored boost picks
 * the sound.
 */
#include "VSTurboDumpEvent.h"

#include <algorithm>

namespace tny::vs
{
namespace
{
constexpr float kThrottleLifted = 0.5f;  ///< load

/// The first gain envelope of the rpm and the first of the load, from each layer with that id.
std::vector<VSEnvelope> GetTurboDumpEnvelopes(const VSConfiguration& configuration, int32_t layerId)
{
    std::vector<VSEnvelope> found;
    for (const VSLayerRecord& layer : configuration.layers)
    {
        if (layer.id != layerId)
            continue;
        for (const VSEnvelope::Input input : {VSEnvelope::Input::Rpm, VSEnvelope::Input::Load})
        {
            const auto envelope = std::find_if(layer.envelopes.begin(), layer.envelopes.end(), [&](const auto& e) {
                return e.input == input && e.target == VSEnvelope::Target::Gain;
            });
            if (envelope != layer.envelopes.end())
                found.push_back(*envelope);
        }
    }
    return found;
}
}  // namespace

VSTurboDumpEvent::VSTurboDumpEvent(const VSEventRecord& record, const VSConfiguration& configuration,
                                   const VSSoundContext& context)
    : VSChoiceEvent(record, context), m_envelopes(GetTurboDumpEnvelopes(configuration, record.layerId)),
      m_thresholds(record.thresholds), m_minimumLevel(record.minimumLevel), m_minimumDrop(record.minimumDrop)
{
    // SoundFor looks up thresholds by sound index. Entries that the record lacks become 1, so
    // those sounds need an intensity above 1.
    m_thresholds.resize(SoundCount() + 1, 1.0f);
}

VSEvent::Outcome VSTurboDumpEvent::Update(VSBlock& block, const VSEngineState& engine, bool)
{
    if (!block.LoopRuns())
        return {};

    float boost = 1.0f;
    float dip = 1.0f;
    for (const VSEnvelope& envelope : m_envelopes)
    {
        boost *= envelope.Evaluate(engine);
        dip *= envelope.Dip(m_lastEngine, engine);
    }

    // m_boost is still the previous block's value. With 0.8 stored, a minimum level of 0.5, a
    // minimum drop of 0.3 and a dip of 0.2, a load of 0.1 blows off, as 0.8 - 0.2 exceeds 0.3.
    const bool blowsOff = engine.load < kThrottleLifted && m_boost > m_minimumLevel && m_boost - dip > m_minimumDrop;
    if (block.state == PlayState::Play && blowsOff)
        Trigger(block, SoundFor(m_boost));
    else
        Continue(block);

    m_boost = boost;
    m_lastEngine = engine;
    return {};
}

void VSTurboDumpEvent::Reset()
{
    VSChoiceEvent::Reset();
    m_boost = 0.0f;
    m_lastEngine = {};
}

int VSTurboDumpEvent::SoundFor(float boost) const
{
    // Rescales the boost above the minimum level. A minimum of 0.2 and a boost of 0.6 give 0.5, so
    // thresholds of 0, 0.3 and 0.7 pick sound 1. Entry 0 is never compared.
    const float intensity = (boost - m_minimumLevel) / (1.0f - m_minimumLevel);
    int sound = 0;
    while (sound + 1 < SoundCount() && m_thresholds[sound + 1] < intensity)
        ++sound;
    return sound;
}
}  // namespace tny::vs
