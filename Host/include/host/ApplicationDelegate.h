#pragma once

#include "host/Notifications.h"

#include <optional>
#include <string>

namespace host
{

/// Why the program was started, if not by the user's own choice.
struct LaunchOptions
{
    std::optional<Payload> remoteNotification;
    std::optional<LocalNotification> localNotification;

    bool IsEmpty() const { return !remoteNotification && !localNotification; }
};

enum class ApplicationState
{
    Active,
    Inactive,    ///< the window has lost the focus
    Background,  ///< the window is minimised
};

/// What the `RunLoop` tells the program, on the thread that runs it. The state moves one step at a time, so closing an
/// active window gives: will resign active, did enter background, will terminate.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool applicationDidFinishLaunchingWithOptions(const LaunchOptions&) { return true; }
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}
    virtual void applicationDidReceiveMemoryWarning() {}

    virtual void applicationDidReceiveLocalNotification(const LocalNotification&) {}
    virtual void applicationDidReceiveRemoteNotification(const Payload&) {}
    virtual void applicationDidRegisterForRemoteNotifications(const std::string& /*tokenBytes*/) {}
    virtual void applicationDidFailToRegisterForRemoteNotifications(const std::string& /*reason*/) {}
    virtual bool applicationOpenURL(const std::string& /*url*/) { return false; }

    /// Also called once after the first activation, to tell how the phone is held.
    virtual void didRotate() {}
    virtual void reachabilityChanged() {}
    virtual void handleScreenConnectNotification() {}
    virtual void handleScreenDisconnectNotification() {}
};

}  // namespace host
