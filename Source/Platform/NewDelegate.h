#pragma once

#include "Platform/GameDelegate.h"

#include "host/Notifications.h"

#include <array>
#include <cstdint>
#include <string>

/// The slots of the delegate's alerts, one per kind.
enum class AlertSlot : int
{
    Promotion = 0,
    OptionalUpdate = 1,
    Update = 2,
    NotEnoughSpace = 3,
    Challenge = 4,
    BestLapBeaten = 7,
    FriendInvitation = 8,
    UnrecognisedPush = 9,
};
constexpr int kAlertSlotCount = 11;

/// Notification type codes, the tracking value "pn_type".
enum NotificationType : int32_t
{
    NotificationPromotion = 52229,
    NotificationPlay = 52230,
    NotificationUpgradeComplete = 109313,
    NotificationCrewFriend = 109314,
    NotificationUserActivity = 109315,
    NotificationChallengeLost = 109316,
    NotificationChallengeWon = 109317,
    NotificationBestLapBeaten = 109318,
    NotificationTimeLimitedEvent = 109319,
};

/// The game's delegate of the platform application: why the game was opened, notifications while it runs, the free
/// space gate, the start-up logo and the orientation.
class NewDelegate : public GameDelegate
{
public:
    NewDelegate();
    ~NewDelegate() override;

    static NewDelegate* sharedInstance();

    bool applicationDidFinishLaunchingWithOptions(const host::LaunchOptions& options) override;
    void applicationDidBecomeActive() override;
    void applicationWillResignActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
    void applicationDidReceiveRemoteNotification(const host::Payload& payload) override;
    void applicationDidReceiveLocalNotification(const host::LocalNotification& notification) override;
    /// Index 1 is the OK button.
    void alertViewClickedButtonAtIndex(AlertSlot slot, int index);
    /// Runs a frame when there is room for the saves; otherwise asks the player to make some.
    void drawView() override;
    void setGameOrientation(int orientation);

    /// Above 1 MiB free where the saves are written.
    static bool HasEnoughFreeSpace();
    void showCorvantiLogo();
    void hideCorvantiLogo();

private:
    void showAlert(AlertSlot slot, const std::string& title, const std::string& message, const std::string& cancel,
                   const std::string& ok);

    std::array<bool, kAlertSlotCount> m_alertShown{};
    bool m_logoShown = false;
    bool m_hasEnoughFreeSpace = false;
};

extern std::string g_pushToken;
extern bool g_launchedWithOptions;
extern bool g_notificationReceived;
extern int32_t g_notificationType;
extern bool g_pendingPromotionLink;
extern std::string g_pendingPromotionCode;
extern std::string g_pendingPromotionCategory;
extern bool g_pendingChallengeAlert;
extern bool g_challengePushHandled;
extern std::array<std::string, 4> g_challengeAlertTexts;  ///< title, message, cancel, OK
extern int g_gameOrientation;                             ///< 3 or 4
extern int g_delegateOrientation;                         ///< 0 until first set
extern int g_deviceOrientation;
extern int g_activationCount;
extern bool g_frameBufferPresent;
extern std::string g_tempPath;
extern std::string g_cachesPath;
extern std::string g_bundleIdentifier;
