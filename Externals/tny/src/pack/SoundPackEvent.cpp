/*
 * Decides which uid an event plays next, or silence. A call first passes the cooldown, which it
 * uses up even if the percentage roll then fails, and then draws at random or steps a cursor.
 * Random draws move uids between the sounds and a history, which together form the full set.
 */
#include "pack/SoundPackEvent.h"

#include "tny/System.h"

#include <algorithm>

namespace tny
{

int SoundPackEvent::ChooseSound()
{
    if (!PassCooldown() || Random() % 100 >= probability || type == EventType::None)
        return -1;
    if (type == EventType::Random)
        return ChooseAtRandom();
    if (m_cursor >= sounds.size())
        m_cursor = 0;
    return sounds[m_cursor++];
}

bool SoundPackEvent::PassCooldown()
{
    // With a value of 3, a play leaves 2 here, the next two calls count down to 1 and 0 and fail,
    // and the third plays.
    if (cooldownType == CooldownType::Plays)
    {
        m_lastPlay = std::min<double>(std::max(m_lastPlay, 0.0) - 1.0, cooldownValue);
        if (m_lastPlay >= 0.0)
            return false;
        m_lastPlay += cooldownValue;
        return true;
    }

    const double now = GetTime();
    m_lastPlay = std::min(m_lastPlay, now);
    if (static_cast<float>(now - m_lastPlay) < cooldownValue)
        return false;
    m_lastPlay = now;
    return true;
}

int SoundPackEvent::ChooseAtRandom()
{
    int& slot = sounds[Random() % sounds.size()];
    const int chosen = slot;
    slot = sounds.back();
    sounds.pop_back();
    m_history.push_back(chosen);
    // Giving back the oldest choice when the pool runs dry keeps the next draw's modulo from
    // dividing by zero.
    if (std::ssize(m_history) > noRepeatCount || sounds.empty())
    {
        sounds.push_back(m_history.front());
        m_history.pop_front();
    }
    return chosen;
}

std::vector<int> SoundPackEvent::GetAllSounds() const
{
    std::vector<int> all = sounds;
    all.insert(all.end(), m_history.begin(), m_history.end());
    return all;
}

void SoundPackEvent::Reset()
{
    sounds = GetAllSounds();
    m_history.clear();
    m_cursor = type == EventType::RandomPlaylist && !sounds.empty() ? Random() % sounds.size() : sounds.size();
    m_lastPlay = kNeverPlayed;
}

}  // namespace tny
