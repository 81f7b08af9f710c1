#pragma once

#include "App/Core/OwnedSingleton.h"
#include "Profile/Crew/MechanicJobId.h"
#include "Profile/MenuListener.h"

#include <cstdint>
#include <string>
#include <vector>

/// Keeps the real-time waits of upgrade jobs and hired friends. They run on the server's clock and live in the current
/// profile's "timers" document, so they survive a restart.
class TimersManager : public OwnedSingleton<TimersManager>
{
public:
    static constexpr int32_t kCrewFriendCooldownSeconds = 86400;
    /// Sent to the listener, with the value 1, for each friend who is free again.
    static constexpr int32_t kCrewFriendReleased = 0x100000;

    void SetListener(MenuListener listener) { m_listener = std::move(listener); }

    /// Releases friends, and shows the queued messages once the game is in its menus.
    void Update();

    static void StartJobTimer(const MechanicJobId& job, int32_t seconds);
    /// In seconds; 0 for a job without a timer.
    static int32_t GetJobTimeLeft(const MechanicJobId& job);
    /// No job is done while the server is still being asked for the time.
    static bool IsJobDone(const MechanicJobId& job);
    /// Removes the timer and, unless `instant`, queues the message that the upgrade is ready.
    void CompleteJob(const MechanicJobId& job, bool instant);
    void ShowUpgradeCompletePopUp(const std::string& message);
    static void OnUpgradePopUpClosed(const std::string& popUpName);

    static bool IsCrewFriendFree(const std::string& credential);
    static void StartCrewFriendTimer(const std::string& credential, const std::string& displayName);
    /// In seconds; -1 when the friend is free.
    static int32_t GetCrewFriendCooldown(const std::string& credential);

private:
    void UpdateCrewTimers();

    std::vector<std::string> m_queuedMessages;
    int32_t m_popUpCounter = 0;
    MenuListener m_listener;
};
