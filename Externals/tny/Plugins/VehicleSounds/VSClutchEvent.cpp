/*
 * Plays a randomly drawn sound when a gear change works the clutch, and otherwise continues what
 * is playing. Each sound's index is in either m_available or m_recent, and only the former is
 * drawn from.
 */
#include "VSClutchEvent.h"

#include "tny/System.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace tny::vs
{
// The no-repeat count stays below the number of sounds, so one is left to draw: with 3 sounds, 5
// becomes 2.
VSClutchEvent::VSClutchEvent(const VSEventRecord& record, const VSConfiguration& configuration,
                             const VSSoundContext& context)
    : VSChoiceEvent(record, context), m_neutralGear(configuration.neutralGear), m_engageGear(configuration.engageGear),
      m_previousGear(m_neutralGear), m_noRepeatCount(std::clamp(record.noRepeatCount, 0, SoundCount() - 1)),
      m_available(SoundCount()), m_seed(static_cast<uint32_t>(GetTime()))
{
    std::iota(m_available.begin(), m_available.end(), 0);
    m_recent.reserve(m_available.size());
}

VSEvent::Outcome VSClutchEvent::Update(VSBlock& block, const VSEngineState& engine, bool)
{
    if (!block.LoopRuns())
        return {};

    // The gear is noted even when the state is not Play, so a shift made then is not sounded
    // later.
    const int32_t previousGear = std::exchange(m_previousGear, engine.gear);
    if (block.state != PlayState::Play || !WorksClutch(previousGear, engine.gear))
    {
        Continue(block);
        return {};
    }
    Trigger(block, DrawSound());
    return {.shiftDirection = previousGear < engine.gear ? 1 : -1};
}

void VSClutchEvent::Reset()
{
    VSChoiceEvent::Reset();
    m_previousGear = m_neutralGear;
    m_available.insert(m_available.end(), m_recent.begin(), m_recent.end());
    m_recent.clear();
}

bool VSClutchEvent::WorksClutch(int32_t from, int32_t to) const
{
    // With neutral 1 and engage gear 2, 1 to 2 and 3 to 4 count, but 1 to 3 and 3 to 1 do not.
    return from != to && (from == m_neutralGear ? to == m_engageGear : to != m_neutralGear);
}

int VSClutchEvent::DrawSound()
{
    m_seed = m_seed * 1103515245u + 12345u;
    int& slot = m_available[m_seed % m_available.size()];
    const int sound = slot;
    if (m_noRepeatCount == 0)
        return sound;

    slot = m_available.back();
    m_available.pop_back();
    m_recent.push_back(sound);
    // The sound that has waited longest becomes available again.
    if (m_recent.size() > m_noRepeatCount)
    {
        m_available.push_back(m_recent.front());
        m_recent.erase(m_recent.begin());
    }
    return sound;
}
}  // namespace tny::vs
