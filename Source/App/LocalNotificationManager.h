#pragma once

#include "App/OwnedSingleton.h"

#include <json/forwards.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

/// All in seconds.
struct LocalNotificationTimersInfo
{
    int32_t started = 0;   ///< Server time
    int32_t cooldown = 0;  ///< From the start until the notification is due
    int32_t diff = 0;      ///< The offset of the server's clock at the start
};

/// Keeps the timers behind the notifications that the device shows while the game is not running.
/// A timer replaces an earlier one with the same key.
class LocalNotificationManager : public OwnedSingleton<LocalNotificationManager>
{
public:
    void AddUpgradeTimer(int32_t upgradeId, int32_t carId, int32_t seconds);
    void RemoveUpgradeTimer(int32_t upgradeId, int32_t carId);
    /// For a crew friend's cooldown.
    void AddNamedTimer(const std::string& name, int32_t seconds);
    void AddEventTimer(int32_t key, int32_t seconds);
    void ClearEventTimers();
    /// Which kinds of notification the player allows: upgrades, crew friends and time-limited events. Cancels every
    /// scheduled notification.
    void Reset(bool upgrades, bool crew, bool events);

    /// The save file's "pushnotify" section. Loading adds to the timers that are there.
    void Save(Json::Value& section) const;
    void Load(const Json::Value& section);

private:
    std::map<std::pair<int32_t, int32_t>, LocalNotificationTimersInfo> m_upgradeTimers;  ///< By upgrade and car
    std::map<std::string, LocalNotificationTimersInfo> m_crewTimers;
    std::map<int32_t, LocalNotificationTimersInfo> m_eventTimers;
    bool m_upgradesEnabled = true;
    bool m_crewEnabled = true;
    bool m_eventsEnabled = true;
};
