#pragma once

#include "VSEvent.h"

namespace tny::vs
{
/// Plays a random one of its sounds at a change of gear, avoiding the most recent ones.
class VSClutchEvent final : public VSChoiceEvent
{
public:
    VSClutchEvent(const VSEventRecord& record, const VSConfiguration& configuration, const VSSoundContext& context);

    Outcome Update(VSBlock& block, const VSEngineState& engine, bool withStartSound) override;
    void Reset() override;

private:
    bool WorksClutch(int32_t from, int32_t to) const;
    int DrawSound();

    int32_t m_neutralGear = 0;
    int32_t m_engageGear = 0;
    int32_t m_previousGear = 0;
    size_t m_noRepeatCount = 0;
    std::vector<int> m_available;
    std::vector<int> m_recent;  ///< oldest first
    uint32_t m_seed = 0;
};
}  // namespace tny::vs
