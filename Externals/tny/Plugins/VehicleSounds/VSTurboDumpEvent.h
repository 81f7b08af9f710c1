#pragma once

#include "VSEvent.h"

namespace tny::vs
{
/// The turbo's blow-off: plays when boost has built up and the throttle is lifted, more fiercely with more boost.
class VSTurboDumpEvent final : public VSChoiceEvent
{
public:
    VSTurboDumpEvent(const VSEventRecord& record, const VSConfiguration& configuration, const VSSoundContext& context);

    Outcome Update(VSBlock& block, const VSEngineState& engine, bool withStartSound) override;
    void Reset() override;

private:
    int SoundFor(float boost) const;

    std::vector<VSEnvelope> m_envelopes;  ///< their product is the boost
    std::vector<float> m_thresholds;
    float m_minimumLevel = 0.0f;
    float m_minimumDrop = 0.0f;
    float m_boost = 0.0f;
    VSEngineState m_lastEngine;
};
}  // namespace tny::vs
