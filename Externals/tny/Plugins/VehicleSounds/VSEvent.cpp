/*
 * Creates the events and manages the players that sound them. Each event sends its players a state
 * through Send, which also records it as the event's own. A choice event has one player more than
 * it has sounds: Trigger ends the old sound, starts the new one and reloads the spare, while
 * Continue carries the sound on through blocks without a trigger.
 */
#include "VSEvent.h"

#include "VSClutchEvent.h"
#include "VSStartEvent.h"
#include "VSTurboDumpEvent.h"

#include <numeric>

namespace tny::vs
{
std::unique_ptr<VSEvent> VSEvent::Create(const VSEventRecord& record, const VSConfiguration& configuration,
                                         const VSSoundContext& context)
{
    // The choice events take the last sound for their spare player, so they need at least one.
    if (record.sounds.empty())
        return nullptr;
    switch (record.kind)
    {
    case VSEventRecord::Kind::Clutch: return std::make_unique<VSClutchEvent>(record, configuration, context);
    case VSEventRecord::Kind::TurboDump: return std::make_unique<VSTurboDumpEvent>(record, configuration, context);
    case VSEventRecord::Kind::Start: return std::make_unique<VSStartEvent>(record, context);
    }
    return nullptr;
}

VSEvent::VSEvent(const VSEventRecord& record, const VSSoundContext& context) : m_gain(record.gain)
{
    for (const VSSoundRecord& sound : record.sounds)
        m_players.push_back(std::make_unique<VSEventSound>(sound, record.kind, context));
}

void VSEvent::Reset()
{
    for (const auto& player : m_players)
        player->Reset();
    m_state = PlayState::Idle;
}

void VSEvent::Refill()
{
    for (const auto& player : m_players)
        player->Refill();
}

void VSEvent::Send(VSEventSound& player, const VSBlock& block, PlayState state, bool rampAllowed)
{
    player.Update(block, state, m_gain, rampAllowed);
    m_state = state;
}

VSChoiceEvent::VSChoiceEvent(const VSEventRecord& record, const VSSoundContext& context)
    : VSEvent(record, context), m_holds(record.sounds.size()), m_spare(static_cast<int>(record.sounds.size()))
{
    std::iota(m_holds.begin(), m_holds.end(), 0);
    // With three sounds the players hold 0, 1, 2 and 2, and the spare is player 3.
    m_holds.push_back(m_holds.back());
    m_players.push_back(std::make_unique<VSEventSound>(record.sounds.back(), record.kind, context));
}

void VSChoiceEvent::Reset()
{
    VSEvent::Reset();
    m_sounding = false;
}

void VSChoiceEvent::Trigger(const VSBlock& block, int sound)
{
    const bool busy = m_sounding && !m_players[m_current]->IsFinished();
    // Must come before the reload below, which may reset this very player. A sound still running
    // is stopped, a finished one just goes idle.
    if (m_sounding)
        Send(*m_players[m_current], block, busy ? PlayState::Stop : PlayState::Idle);

    // The player that has just been used becomes the spare of the new sound, and the old spare takes its place.
    const int chosen = ChoosePlayer(sound, busy);
    // If the chosen player is the current one, it restarts and the spare already holds its sound.
    if (chosen != m_current)
    {
        if (m_current >= 0)
            m_spare = m_current;
        m_players[m_spare]->LoadFrom(*m_players[chosen]);
        m_holds[m_spare] = sound;
    }
    m_current = chosen;
    m_sounding = true;
    Send(*m_players[m_current], block, PlayState::Play, busy);
}

int VSChoiceEvent::ChoosePlayer(int sound, bool busy) const
{
    // The current player is still needed for its own ending, so the spare starts the same sound.
    if (busy && m_holds[m_current] == sound)
        return m_spare;
    // Apart from the spare, the players hold each sound once; swapping the spare in Trigger
    // preserves this.
    for (int player = 0; player < static_cast<int>(m_holds.size()); ++player)
    {
        if (player != m_spare && m_holds[player] == sound)
            return player;
    }
    return m_current;
}

void VSChoiceEvent::Continue(const VSBlock& block)
{
    // Without this a paused sound would be caught by the return below and not resume.
    if (block.state == PlayState::Play && m_state == PlayState::Pause)
        m_state = PlayState::Play;
    if (m_state != PlayState::Play)
        return;

    VSEventSound& player = *m_players[m_current];
    Send(player, block, player.IsFinished() ? PlayState::Idle : block.state);
    m_sounding = m_state == PlayState::Play || m_state == PlayState::Pause;
}
}  // namespace tny::vs
