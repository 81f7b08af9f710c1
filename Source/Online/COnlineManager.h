#pragma once

#include "App/Core/LazySingleton.h"
#include "Profile/MenuListener.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

/// The online state of the local player, and the server's clock. Its update also drives prices, timers and
/// notifications, so it runs with no network too.
class COnlineManager : public LazySingleton<COnlineManager>
{
public:
    enum class LoginState : int32_t
    {
        Idle = 0,
        Ready = 1,
        Initialising = 2,
        Failed = 3,
    };

    /// Sent to the second listener: 1 when the server's time has arrived, 0 when the request has been given up.
    static constexpr int32_t kServerTimeEvent = 0x70000;

    /// Gets 0 and the asset's bytes, or an error code.
    using AssetCallback = std::function<void(int32_t resultCode, std::span<const uint8_t> data)>;

    /// Starts the online services, and takes the clock offset that the current profile remembers.
    void initOnlineServices();
    /// For a new game.
    void resetState();
    void update(int32_t dtMs);
    void onApplicationResumed();
    /// Opens the connection-error dialog on the multiplayer screens when the network is reachable but not used.
    void showNetworkErrors();
    /// Runs the recovery of each pending network error: the online session is started again, or the player logged
    /// in again to the current network.
    void handleNetworkErrors();
    /// Set while an online error pop-up is on screen; no further one opens until the menus clear it.
    void setErrorDialogShown(bool shown) { m_errorDialogShown = shown; }

    bool isInitialized() const { return m_initialized; }
    LoginState getLoginState() const { return m_loginState; }
    void setLoginState(LoginState state) { m_loginState = state; }
    void setLoginAllowed(bool allowed) { m_loginAllowed = allowed; }
    static bool isNetworkReachable();

    /// Seconds since 1970 UTC: the device's clock plus the last known offset.
    uint32_t getServerTime() const;
    int32_t getServerTimeOffset() const { return m_serverTimeOffset; }
    void requestServerTime();
    bool isServerTimeSynced() const { return m_serverTimeValid; }
    bool isServerTimeRequestActive() const { return m_serverTimePending; }
    /// The last request has ended, whether it succeeded or was given up.
    bool isServerTimeDone() const { return m_serverTimeDone; }
    bool isServerTimeAnswered() const { return m_serverTimeAnswered; }

    void setListener(MenuListener listener) { m_listener = std::move(listener); }
    void notifyListener(int32_t code, int32_t value) const;
    void setSecondListener(MenuListener listener) { m_statusListener = std::move(listener); }
    void clearSecondListener() { m_statusListener = nullptr; }

    /// Drops expired configurations and hands the price manager the first that remains.
    void reapplyStoreConfig();
    /// The same, and asks the server for a newer one.
    void refreshStoreConfig();
    /// Downloads a file. The callback runs on the game thread, or never when the services are not running.
    void requestAsset(const std::string& assetName, AssetCallback callback);

    // The local player's online profile

    void setSyncNeeded(bool changed, bool uploadNow);
    void setMyAchievement(int32_t achievementId);
    void setMyMultipleAchievement(int32_t id, int32_t level);
    /// A finished race: a faster lap becomes the track's best, and a faster finish the event's best time. Nothing
    /// for a lap time of 0. ms
    void setMyBestLap(int32_t trackId, uint32_t lapTimeMs, int32_t eventId, uint32_t finishTimeMs);
    /// The rating shown in the local player's online profile.
    void setMyRating(uint32_t rating);
    /// Adds a bought car to the player's online inventory.
    void addCarToInventory(int32_t carId);
    /// Whether the player has reached the main menu, for the online profile.
    void setMainMenuSeen(bool seen) { m_mainMenuSeen = seen; }
    /// Raises the first-main-menu report when nothing is pending and the main menu had not been seen, lowers it
    /// otherwise; then the main menu counts as seen.
    void updateMainMenuEventFlag(bool saveConflictPending);

    // The choice between the save on this device and the one stored online

    /// The save received with the log-in differs from the device's, and the player has not chosen yet.
    bool isSaveConflictPending() const { return m_saveConflictPending; }
    /// Keeps the save received with the log-in: it becomes the device's save and the current profile.
    void writeLoginSave();
    /// Keeps the device's save: the next update uploads it in place of the online copy.
    void requestImmediateSync();
    /// Asks the storage service to delete the save kept online, after a reset of the progress.
    void deleteOnlineSave();
    /// The player's account name on the online services; empty without one.
    const std::string& getUserName() const { return m_userName; }

private:
    void onInitFailed();
    void giveUpServerTime();

    bool m_initialized = false;
    bool m_loginAllowed = false;
    LoginState m_loginState = LoginState::Idle;

    int32_t m_serverTimeOffset = 0;  ///< s, server time minus device time
    bool m_serverTimeValid = false;
    bool m_serverTimePending = false;
    bool m_serverTimeDone = false;
    bool m_serverTimeAnswered = false;

    bool m_mainMenuSeen = false;
    bool m_firstMainMenuEvent = false;
    bool m_saveConflictPending = false;
    bool m_errorDialogShown = false;
    std::string m_userName;

    MenuListener m_listener;
    MenuListener m_statusListener;
};
