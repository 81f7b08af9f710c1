#pragma once

#include "VSEvent.h"

namespace tny::vs
{
/// The starter and the first firing. It holds all other sounds back until its time is up.
class VSStartEvent final : public VSEvent
{
public:
    VSStartEvent(const VSEventRecord& record, const VSSoundContext& context);

    Outcome Update(VSBlock& block, const VSEngineState& engine, bool withStartSound) override;
    void Reset() override;

private:
    float m_duration = 0.0f;  ///< s
    PlayState m_previousRequest = PlayState::Idle;
};
}  // namespace tny::vs
