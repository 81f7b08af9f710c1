#pragma once

#include "App/Core/OwnedSingleton.h"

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

/// Keeps the timers behind the notifications that the device shows while the game is not running. Each pause
/// schedules the timers that still run, and four reminders that invite the player back; each resume cancels them all,
/// so that what is scheduled always reflects the last pause. A timer replaces an earlier one with the same key.
///
/// It also opens the promotion link or shows the challenge alert that a push notification left pending. Game thread
/// only.
class LocalNotificationManager : public OwnedSingleton<LocalNotificationManager>
{
public:
    /// s after the pause: 2, 6, 13 and 27 days.
    static constexpr int32_t kReminderDelays[] = {172800, 518400, 1123200, 2332800};
    /// Crew friends' notifications, soonest first, beyond which no more are scheduled.
    static constexpr size_t kMaxCrewNotifications = 5;

    void AddUpgradeTimer(int32_t upgradeId, int32_t carId, int32_t seconds);
    void RemoveUpgradeTimer(int32_t upgradeId, int32_t carId);
    /// For a crew friend's cooldown.
    void AddNamedTimer(const std::string& name, int32_t seconds);
    void AddEventTimer(int32_t key, int32_t seconds);
    void ClearEventTimers();
    /// A repaired car schedules nothing; the call is taken and dropped.
    void AddRepairTimer(int32_t /*carId*/, int32_t /*seconds*/) {}
    /// Which kinds of notification the player allows: upgrades, crew friends and time-limited events. Cancels every
    /// scheduled notification.
    void Reset(bool upgrades, bool crew, bool events);
    /// The options menu changed a setting; what is scheduled already stays.
    void SetMechanicsNotifications(bool on) { m_upgradesEnabled = on; }
    void SetChallengesNotifications(bool on) { m_crewEnabled = on; }
    void SetDailyRaceNotifications(bool on) { m_eventsEnabled = on; }

    /// The game goes to the background: the reminders and the running timers are scheduled; expired timers go.
    void OnPause();
    /// Back in the foreground: every scheduled notification is cancelled.
    void OnResume();
    /// Once a frame: a pending promotion link opens, and a pending challenge alert shows in the main menu.
    void Update();

    /// The save file's "pushnotify" section. Loading adds to the timers that are there.
    void Save(Json::Value& section) const;
    void Load(const Json::Value& section);

private:
    void ScheduleAll();
    void ScheduleReminder(int32_t delaySeconds);
    void ScheduleUpgrades(uint32_t now);
    void ScheduleCrewFriends(uint32_t now);
    void ScheduleEvents(uint32_t now);

    std::map<std::pair<int32_t, int32_t>, LocalNotificationTimersInfo> m_upgradeTimers;  ///< By upgrade and car
    std::map<std::string, LocalNotificationTimersInfo> m_crewTimers;
    std::map<int32_t, LocalNotificationTimersInfo> m_eventTimers;
    bool m_upgradesEnabled = true;
    bool m_crewEnabled = true;
    bool m_eventsEnabled = true;
};
