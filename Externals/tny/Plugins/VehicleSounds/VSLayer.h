#pragma once

#include "VSLayerSound.h"

#include <list>

namespace tny::vs
{
/// Sounds that share out the range of rpm, under one set of envelopes: the engine on the throttle, say, or its turbo.
class VSLayer
{
public:
    VSLayer(const VSLayerRecord& record, const VSSoundContext& context);

    /// `wobble` is a pitch factor, for a layer that wobbles.
    void Update(const VSBlock& block, const VSEngineState& engine, float wobble);
    void Reset();
    void Refill();

private:
    float m_gain = 1.0f;
    bool m_wobbles = false;
    std::vector<VSEnvelope> m_envelopes;
    std::list<VSLayerSound> m_sounds;
    PlayState m_previousState = PlayState::Idle;
};
}  // namespace tny::vs
