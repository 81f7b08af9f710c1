/*
 * Follows the application's life cycle and turns notifications into global flags and alerts.
 * Launch checks the save folder, notes which notification opened the application and stores the
 * paths before the base class does its own launch work. A push during play sets a type and then
 * opens an alert or stores its texts; the pressed button comes back through
 * alertViewClickedButtonAtIndex, which resumes the game and sets the pending flags. Each alert has
 * a slot that selects both its action and its shown flag. drawView holds the game back while free
 * space is short.
 */
#include "Platform/NewDelegate.h"

#include "App/Core/Log.h"
#include "App/GameApp.h"
#include "App/Text/StringManager.h"
#include "Platform/Platform.h"
#include "dravo/app/CreationSettings.h"
#include "host/Alerts.h"
#include "host/Directories.h"
#include "host/Motion.h"
#include "trevik/PlatformBridge.h"

#include <cstdio>
#include <filesystem>

std::string g_pushToken;
bool g_launchedWithOptions = false;
bool g_notificationReceived = false;
int32_t g_notificationType = 0;
bool g_pendingPromotionLink = false;
// Code and category are filled in before g_pendingPromotionLink is set, so they can be read once
// that flag is true.
std::string g_pendingPromotionCode;
std::string g_pendingPromotionCategory;
bool g_pendingChallengeAlert = false;
bool g_challengePushHandled = false;
std::array<std::string, 4> g_challengeAlertTexts;
int g_gameOrientation = 4;
// Read as a host orientation, and put back to 0 once applicationDidBecomeActive has handed it on.
int g_delegateOrientation = 0;
int g_deviceOrientation = 0;
int g_activationCount = 0;
bool g_frameBufferPresent = true;
std::string g_tempPath;
std::string g_cachesPath;
std::string g_bundleIdentifier;

namespace
{

// 1024 times 1024 bytes. The test asks for more than this, so exactly this amount is too little.
constexpr uint64_t kMinimumFreeBytes = 1'048'576;

NewDelegate* g_newDelegate = nullptr;

/// Whether a file can be made in the folder.
bool IsWritable(const std::string& folder)
{
    // Making a real file answers the question directly. The mode "wb" also empties a probe left
    // from an earlier run.
    const std::filesystem::path probe = std::filesystem::path(folder) / ".write-test";
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file)
        return false;
    std::fclose(file);
    std::error_code ignored;
    // The error_code form does not throw on a failed removal, and the folder still counts as
    // writable.
    std::filesystem::remove(probe, ignored);
    return true;
}

std::string PayloadText(const host::Payload& payload, std::string_view key)
{
    const auto found = payload.find(key);
    // A missing key and an empty value look the same to callers, so both get the same default.
    return found == payload.end() ? std::string() : found->second;
}

/// A text of the string pack, or the fixed text before the packs are read. A missing text is never used as a format.
std::string DefaultText(int entry, const char* fallback)
{
    // The fallback serves three cases: no string manager, no such text, and an empty text.
    if (g_stringManager)
        if (const char* text = g_stringManager->GetText(MakeTextId(3, entry)); text && *text)
            return text;
    return fallback;
}

/// The code of a local notification's type; 0 for a type that changes nothing.
int32_t LocalNotificationCode(const std::string& type)
{
    if (type == "upgrade_complete")
        return NotificationUpgradeComplete;
    if (type == "crew_friend")
        return NotificationCrewFriend;
    if (type == "user_activity")
        return NotificationUserActivity;
    if (type == "tle_event")
        return NotificationTimeLimitedEvent;
    return 0;
}

}  // namespace

NewDelegate::NewDelegate()
{
    g_newDelegate = this;
}

NewDelegate::~NewDelegate()
{
    // An older delegate destroyed after a newer one was made must not clear the newer one's
    // pointer.
    if (g_newDelegate == this)
        g_newDelegate = nullptr;
}

NewDelegate* NewDelegate::sharedInstance()
{
    return g_newDelegate;
}

bool NewDelegate::applicationDidFinishLaunchingWithOptions(const host::LaunchOptions& options)
{
    LogDebug("didFinishLaunchingWithOptions");
    trevik::PlatformBridge::OnLaunched();
    m_alertShown.fill(false);
    const std::string saves = host::GetDirectory(host::Directory::Documents);
    if (IsWritable(saves))
    {
        m_hasEnoughFreeSpace = HasEnoughFreeSpace();
    }
    else
    {
        // A save folder that cannot be written is no reason to stop the game, but the player must know.
        LogError("game: %s cannot be written; progress will not be saved", saves.c_str());
        // Has no callback and does not pause the game, unlike the alerts made by showAlert.
        host::ShowAlert(
            {"", "Your progress cannot be saved: the folder " + saves + " cannot be written.", {"OK"}, nullptr});
        // Set without measuring, so that drawView goes on to the game and does not add an alert
        // about space to this one.
        m_hasEnoughFreeSpace = true;
    }

    if (!options.IsEmpty())
    {
        g_launchedWithOptions = true;
        // Stays empty when a local notification alone opened the application. The type is then set
        // to play first, and the local check further down may replace it. The types "play" and
        // "friend_invitation" leave g_notificationType as it was.
        const std::string type = options.remoteNotification ? PayloadText(*options.remoteNotification, "type") : "";
        if (type.empty())
            g_notificationType = NotificationPlay;
        else if (type == "play" || type == "friend_invitation")
        {
        }
        else if (type == "qzxcode")
        {
            // Opening the application from the push already counts as consent, so the link is
            // pending at once. During play the same push waits for the OK button, and its category
            // is "PUSH" instead of "PUSH_R".
            g_notificationType = NotificationPromotion;
            g_pendingPromotionCode = PayloadText(*options.remoteNotification, "qzxcode");
            g_pendingPromotionCategory = "PUSH_R";
            g_pendingPromotionLink = true;
        }
        else if (type == "challenge_lost" || type == "challenge_won")
        {
            // Set here without an alert, because the player has already chosen the push; during
            // play it takes the OK button of the challenge alert.
            g_challengePushHandled = true;
            g_notificationType = type == "challenge_lost" ? NotificationChallengeLost : NotificationChallengeWon;
        }
        else if (type == "best_lap_beaten")
            g_notificationType = NotificationBestLapBeaten;
        else
            g_notificationType = NotificationPlay;

        // Comes last so that a known local type wins. A local "crew_friend" with no remote part is
        // first set to play and then to NotificationCrewFriend; an unknown type gives 0 and
        // changes nothing.
        if (options.localNotification)
            if (const int32_t code = LocalNotificationCode(PayloadText(options.localNotification->userInfo, "type")))
                g_notificationType = code;
    }

    g_tempPath = host::GetDirectory(host::Directory::Temporary);
    LogDebug("tempDir= %s", g_tempPath.c_str());
    // A slash is added to this path but not to the temporary one, so code that joins file names
    // must treat the two differently.
    g_cachesPath = host::GetDirectory(host::Directory::Caches) + "/";
    // Last, so that the notification flags, the paths and the free-space result are in place when
    // the base classes do their launch work.
    return GameDelegate::applicationDidFinishLaunchingWithOptions(options);
}

void NewDelegate::applicationDidBecomeActive()
{
    GameDelegate::applicationDidBecomeActive();
    const auto orientation = static_cast<host::DeviceOrientation>(g_delegateOrientation);
    if (orientation == host::DeviceOrientation::LandscapeLeft || orientation == host::DeviceOrientation::LandscapeRight)
    {
        // The stored value is a host orientation while the call takes the framework's constants,
        // so it is translated by name and not by number.
        const int framework = orientation == host::DeviceOrientation::LandscapeLeft
                                  ? dravo::Orientation::LandscapeLeft
                                  : dravo::Orientation::LandscapeRight;
        // Cleared before the call, so that the orientation is applied once and a later activation
        // does nothing until a new one is stored.
        g_delegateOrientation = 0;
        Platform::SetGameOrientation(framework);
    }
    ++g_activationCount;
}

void NewDelegate::applicationWillResignActive()
{
    GameDelegate::applicationWillResignActive();
}

void NewDelegate::applicationDidEnterBackground()
{
    GameDelegate::applicationDidEnterBackground();
    trevik::PlatformBridge::OnBackground();
    // Lowered only once the resources are loaded; during loading it stays as it is. Returning to
    // the foreground raises it in either case.
    if (g_frameBufferPresent && g_resourcesLoaded)
        g_frameBufferPresent = false;
    if (g_application)
        g_application->FlushVideoDriver();
}

void NewDelegate::applicationWillEnterForeground()
{
    GameDelegate::applicationWillEnterForeground();
    trevik::PlatformBridge::OnForeground();
    g_frameBufferPresent = true;
}

void NewDelegate::applicationWillTerminate()
{
    GameDelegate::applicationWillTerminate();
    if (g_application)
    {
        // The suspend step needs the application, so it has to come before the release.
        g_application->OnSuspend();
        GameApp::ReleaseApplication();
    }
}

void NewDelegate::applicationDidReceiveRemoteNotification(const host::Payload& payload)
{
    LogDebug("Notification Received!");
    g_notificationReceived = true;

    const std::string type = PayloadText(payload, "type");
    const std::string message = PayloadText(payload, "aps.alert.body");
    std::string title = PayloadText(payload, "title");
    std::string cancel = PayloadText(payload, "button_ignore");
    std::string ok = PayloadText(payload, "button_ok");
    // Title and buttons get defaults, but the message does not: a push without a body shows an
    // alert with empty text.
    if (title.empty())
        title = DefaultText(221, "Speedhall2");
    if (cancel.empty())
        cancel = DefaultText(263, "Ignore");
    if (ok.empty())
        ok = DefaultText(0, "Ok");

    if (type == "play")
    {
        g_notificationType = NotificationPlay;
    }
    else if (type == "qzxcode")
    {
        g_notificationType = NotificationPromotion;
        // The code is stored now, but the link becomes pending only if the player presses OK.
        g_pendingPromotionCode = PayloadText(payload, "qzxcode");
        g_pendingPromotionCategory = "PUSH";
        showAlert(AlertSlot::Promotion, title, message, cancel, ok);
    }
    else if (type == "challenge_lost" || type == "challenge_won")
    {
        g_notificationType = type == "challenge_lost" ? NotificationChallengeLost : NotificationChallengeWon;
        // No alert opens here and the game is not paused. The texts are kept in the order title,
        // message, cancel, OK.
        g_pendingChallengeAlert = true;
        g_challengeAlertTexts = {title, message, cancel, ok};
    }
    else if (type == "best_lap_beaten")
    {
        g_notificationType = NotificationBestLapBeaten;
        showAlert(AlertSlot::BestLapBeaten, title, message, cancel, ok);
    }
    else if (type == "friend_invitation")
    {
        // Only pause when an alert is there to resume the game again.
        showAlert(AlertSlot::FriendInvitation, title, message, cancel, ok);
    }
    else
    {
        g_notificationType = NotificationPlay;
        // The empty cancel text leaves that button out, so OK is the only choice.
        showAlert(AlertSlot::UnrecognisedPush, title, message, "", ok);
    }
}

void NewDelegate::applicationDidReceiveLocalNotification(const host::LocalNotification& notification)
{
    g_notificationReceived = true;
    // An unknown type keeps the earlier g_notificationType, although the notification still counts
    // as received.
    if (const int32_t code = LocalNotificationCode(PayloadText(notification.userInfo, "type")))
        g_notificationType = code;
}

void NewDelegate::showAlert(AlertSlot slot, const std::string& title, const std::string& message,
                            const std::string& cancel, const std::string& ok)
{
    std::vector<std::string> buttons;
    if (!cancel.empty())
        buttons.push_back(cancel);
    // OK comes after the optional cancel button, so its index is 1 with a cancel button and 0
    // without one. The callback turns both into 1, and any other index into 0, so the handler can
    // test for 1 in either layout.
    const int okIndex = static_cast<int>(buttons.size());
    buttons.push_back(ok);
    // Marked before the alert opens; the click handler clears the mark again.
    m_alertShown[static_cast<size_t>(slot)] = true;
    // The callback keeps a raw pointer to the delegate, which must therefore outlive the open
    // alert.
    host::ShowAlert({title, message, std::move(buttons), [this, slot, okIndex](int index) {
                         alertViewClickedButtonAtIndex(slot, index == okIndex ? 1 : 0);
                     }});
    PauseGame();
}

void NewDelegate::alertViewClickedButtonAtIndex(AlertSlot slot, int index)
{
    // Whatever the button, the game resumes. Slots that have no case below do nothing more than
    // this and clear their mark.
    ResumeGame();
    switch (slot)
    {
    case AlertSlot::Promotion:
        if (index == 1)
            g_pendingPromotionLink = true;
        break;
    case AlertSlot::Challenge:
        if (index == 1)
            g_challengePushHandled = true;
        break;
    case AlertSlot::OptionalUpdate:
        if (index == 1)
            Platform::OpenUpdateLink();
        break;
    case AlertSlot::Update: Platform::OpenUpdateLink(); break;
    // Measures again after the player had a chance to free some room. If there is still too
    // little, the mark cleared below lets drawView open the alert again on a later frame.
    case AlertSlot::NotEnoughSpace: m_hasEnoughFreeSpace = HasEnoughFreeSpace(); break;
    default: break;
    }
    m_alertShown[static_cast<size_t>(slot)] = false;
}

bool NewDelegate::HasEnoughFreeSpace()
{
    // The saves are what needs the room, so the test looks where they are written.
    return Platform::GetFreeSpace(host::GetDirectory(host::Directory::Documents)) > kMinimumFreeBytes;
}

void NewDelegate::drawView()
{
    if (m_hasEnoughFreeSpace)
    {
        GameDelegate::drawView();
        return;
    }
    // One alert at a time: without this test every frame would open another while the first waits
    // for an answer.
    if (m_alertShown[static_cast<size_t>(AlertSlot::NotEnoughSpace)])
        return;
    // Set before the alert is made, so that the handler's clearing of it comes afterwards and is
    // not overwritten.
    m_alertShown[static_cast<size_t>(AlertSlot::NotEnoughSpace)] = true;
    host::ShowAlert({"",
                     "There isn't enough space to start the game.\nFree additional space and try again.",
                     {"OK"},
                     [this](int index) { alertViewClickedButtonAtIndex(AlertSlot::NotEnoughSpace, index); }});
}

void NewDelegate::setGameOrientation(int orientation)
{
    // Without an application the request is dropped, not stored for later.
    if (g_application)
        g_application->SetGameOrientation(orientation, false);
}

void NewDelegate::showCorvantiLogo()
{
    m_logoShown = true;
}

void NewDelegate::hideCorvantiLogo()
{
    m_logoShown = false;
}
