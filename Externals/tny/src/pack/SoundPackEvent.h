#pragma once

#include "tny/TnySoundPackXML.h"

#include <deque>
#include <string>
#include <vector>

namespace tny
{

/// A set of sounds and the rule by which one of them is chosen.
class SoundPackEvent
{
public:
    /// The uid of the next sound, or -1 for silence. There must be sounds.
    int ChooseSound();
    void Reset();
    /// With those in the history.
    std::vector<int> GetAllSounds() const;

    std::string label;
    std::vector<int> sounds;  ///< uids, without those in the history
    EventType type = EventType::None;
    int noRepeatCount = 0;
    int probability = 100;       ///< percent
    float cooldownValue = 0.0f;  ///< seconds or plays
    CooldownType cooldownType = CooldownType::Time;
    std::vector<std::string> customParams;

private:
    static constexpr double kNeverPlayed = -999999.0;

    bool PassCooldown();
    int ChooseAtRandom();

    std::deque<int> m_history;  ///< the last random choices, oldest first
    size_t m_cursor = 0;
    double m_lastPlay = kNeverPlayed;  ///< a time, or the number of plays still to be silenced
};

}  // namespace tny
