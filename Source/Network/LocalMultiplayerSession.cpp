/*
 * Finds, updates and walks the slots of a local game, and holds the process's one session, made on
 * first use. A walk starts at FirstSlot and passes each result to NextSlot until kNoSlot comes
 * back; the map's key order makes it ascend. The ready value leaves through Comms, addressed to
 * the host peer.
 */
#include "Network/LocalMultiplayerSession.h"

#include "Network/Comms.h"

#include <iterator>

const LocalMultiplayerGame::Slot* LocalMultiplayerGame::FindSlot(uint8_t slot) const
{
    const auto found = slots.find(slot);
    return found == slots.end() ? nullptr : &found->second;
}

void LocalMultiplayerGame::SetSlotRacer(uint8_t slot, RaceCarBase* racer)
{
    if (const auto found = slots.find(slot); found != slots.end())
        found->second.racer = racer;
}

uint8_t LocalMultiplayerGame::FirstSlot() const
{
    return slots.empty() ? kNoSlot : slots.begin()->first;
}

uint8_t LocalMultiplayerGame::NextSlot(uint8_t slot) const
{
    const auto found = slots.find(slot);
    if (found == slots.end())
        return kNoSlot;
    const auto next = std::next(found);
    return next == slots.end() ? kNoSlot : next->first;
}

LocalMultiplayerSession& LocalMultiplayerSession::GetInstance()
{
    static LocalMultiplayerSession session;
    return session;
}

LocalMultiplayerSession::~LocalMultiplayerSession()
{
    // Close is virtual and needs the whole object, so it runs before the unique_ptr deletes the
    // game.
    if (m_game)
        m_game->Close();
}

void LocalMultiplayerSession::SendReady()
{
    if (!m_game)
        return;
    m_ready = true;
    Comms::GetInstance().SendValueToPeer(m_hostPeerId, m_game->readyValue);
}
