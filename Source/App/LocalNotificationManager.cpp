/*
 * Keeps three maps of running timers and carries them to and from the save file. Each add stamps
 * the timer with the server's clock, so all three kinds share one form and differ only in their
 * keys. Saving turns each key into a JSON member name, and loading parses it back, so the two
 * directions must agree on the key text.
 */
#include "App/LocalNotificationManager.h"

#include "Platform/Platform.h"

#include "Online/COnlineManager.h"
#include "Profile/Storage/JsonFields.h"

#include <cstdlib>

namespace json = cvwebtools::json;

// The member names are part of the save format: after a change, timers in existing saves no longer
// match. The deduced `timer` type lets one list serve a const timer and one being filled.
template <>
struct JsonFields<LocalNotificationTimersInfo>
{
    static void Visit(auto& timer, auto field)
    {
        field("started", timer.started);
        field("cooldown", timer.cooldown);
        field("diff", timer.diff);
    }
};

namespace
{

// These three names are also save format, shared by Save() and Load().
constexpr const char* kUpgradeTimersKey = "upgrade_complete_times";
constexpr const char* kCrewTimersKey = "crew_friends_times";
constexpr const char* kEventTimersKey = "tle_events";

// The timer is due at `started` + `cooldown` on the server's clock: started at 1000 with 600
// seconds, it is due at 1600.
LocalNotificationTimersInfo StartTimer(int32_t seconds)
{
    const COnlineManager& online = COnlineManager::GetInstance();
    return {static_cast<int32_t>(online.getServerTime()), seconds, online.getServerTimeOffset()};
}

void WriteTimer(Json::Value& section, const char* kind, const std::string& name, const LocalNotificationTimersInfo& timer)
{
    json::MakeMember(json::MakeMember(section, kind), name) = WriteJson(timer);
}

// `timers[...]` creates the entry when it is new and otherwise overwrites it, so a saved timer
// wins over one in memory with the same key.
template <typename Timers, typename ParseKey>
void ReadTimers(Timers& timers, const Json::Value& saved, ParseKey parseKey)
{
    for (const std::string& name : json::MemberNames(saved))
        ReadJson(timers[parseKey(name)], json::Member(saved, name));
}

int32_t ParseNumber(const std::string& text)
{
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

/// "upgrade:car"
std::pair<int32_t, int32_t> ParseUpgradeKey(const std::string& name)
{
    // For "12:7" the first parse stops at the colon and gives 12, and the second starts behind it
    // and gives 7.
    return {ParseNumber(name), ParseNumber(name.substr(name.find(':') + 1))};
}

}  // namespace

void LocalNotificationManager::AddUpgradeTimer(int32_t upgradeId, int32_t carId, int32_t seconds)
{
    m_upgradeTimers[{upgradeId, carId}] = StartTimer(seconds);
}

void LocalNotificationManager::RemoveUpgradeTimer(int32_t upgradeId, int32_t carId)
{
    m_upgradeTimers.erase({upgradeId, carId});
}

void LocalNotificationManager::AddNamedTimer(const std::string& name, int32_t seconds)
{
    m_crewTimers[name] = StartTimer(seconds);
}

void LocalNotificationManager::AddEventTimer(int32_t key, int32_t seconds)
{
    m_eventTimers[key] = StartTimer(seconds);
}

void LocalNotificationManager::ClearEventTimers()
{
    m_eventTimers.clear();
}

// The sub-objects are made with their first timer, so an empty map adds nothing to the section.
void LocalNotificationManager::Save(Json::Value& section) const
{
    for (const auto& [key, timer] : m_upgradeTimers)
        WriteTimer(section, kUpgradeTimersKey, std::to_string(key.first) + ':' + std::to_string(key.second), timer);
    for (const auto& [name, timer] : m_crewTimers)
        WriteTimer(section, kCrewTimersKey, name, timer);
    for (const auto& [key, timer] : m_eventTimers)
        WriteTimer(section, kEventTimersKey, std::to_string(key), timer);
}

void LocalNotificationManager::Load(const Json::Value& section)
{
    ReadTimers(m_upgradeTimers, json::Member(section, kUpgradeTimersKey), ParseUpgradeKey);
    ReadTimers(m_crewTimers, json::Member(section, kCrewTimersKey), std::identity());
    ReadTimers(m_eventTimers, json::Member(section, kEventTimersKey), ParseNumber);
}

// The timers themselves stay in the maps; only the switches and the notifications scheduled on the
// device change.
void LocalNotificationManager::Reset(bool upgrades, bool crew, bool events)
{
    m_upgradesEnabled = upgrades;
    m_crewEnabled = crew;
    m_eventsEnabled = events;
    Platform::CancelAllLocalNotifications();
}
