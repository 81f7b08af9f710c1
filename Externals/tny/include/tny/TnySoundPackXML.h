#pragma once

#include "tny/Params.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tny
{

struct TnySoundPackXMLInternalData;

enum class EventType
{
    None = -1,
    Random = 0,
    Playlist = 1,
    RandomPlaylist = 2,  ///< a playlist that starts anywhere
};

enum class CooldownType
{
    Time = 0,
    Plays = 1,
};

/// Looks into the pack, so it holds only until the event is next used.
struct EventInfo
{
    int uid = -1;
    const char* label = nullptr;
    std::span<const int> sounds;  ///< without those that a random event is holding back as just played
    EventType type = EventType::None;
    int noRepeatCount = 0;
    int probability = 0;  ///< percent
    float cooldownValue = 0.0f;
    CooldownType cooldownType = CooldownType::Time;
    std::span<const std::string> customParams;
};

/// The description of a game's sounds, and the events that choose among them. It plays nothing itself. Labels are
/// compared without case. For one thread at a time.
class TnySoundPackXML
{
public:
    TnySoundPackXML();
    ~TnySoundPackXML();

    /// Reads through the engine's file system. On failure the pack is empty.
    bool LoadXML(const std::string& path);

    /// The first group and the first bank reconfigure the engine's "master" and "default", which keep their names.
    bool RegisterGroups() const;
    bool RegisterPriorityBanks() const;

    /// -1 for an unknown label.
    int GetSoundUid(std::string_view label) const;
    int GetEventUid(std::string_view label) const;

    bool GetSoundName(int soundUid, const char*& name) const;
    bool GetDataSourceParams(int soundUid, DataSourceParams& params) const;
    /// Leaves alone what the pack does not describe, such as the position.
    bool GetEmitterParams(int soundUid, EmitterParams& params) const;

    bool GetEventInfo(int eventUid, EventInfo& info) const;
    bool GetEventInfo(std::string_view label, EventInfo& info) const { return GetEventInfo(GetEventUid(label), info); }

    /// Every sound that the event has, also those it is holding back. None for an unknown event.
    std::vector<int> GetEventSounds(int eventUid) const;

    /// Fires the event; `soundUid` becomes -1 when it chooses silence. False when it is unknown or has no sounds.
    bool GetEventSoundUid(int eventUid, int& soundUid);
    bool GetEventSoundUid(std::string_view label, int& uid) { return GetEventSoundUid(GetEventUid(label), uid); }

    /// Forgets the event's place, history and cooldown.
    bool ResetEvent(int eventUid);
    bool ResetEvent(std::string_view label) { return ResetEvent(GetEventUid(label)); }

private:
    std::unique_ptr<TnySoundPackXMLInternalData> m_data;
};

}  // namespace tny
