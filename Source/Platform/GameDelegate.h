#pragma once

#include "dravo/iphone/AppDelegate.h"

#include <string>

/// The framework's delegate with the game's push registration and its answers to the framework's platform layer.
class GameDelegate : public dravo::AppDelegate
{
public:
    GameDelegate();

    /// The one instance; null before it is made.
    static GameDelegate* sharedInstance();

    bool applicationDidFinishLaunchingWithOptions(const host::LaunchOptions& options) override;
    void didFinishLaunching();
    void applicationDidRegisterForRemoteNotifications(const std::string& tokenBytes) override;
    void applicationDidFailToRegisterForRemoteNotifications(const std::string& reason) override;
    bool applicationOpenURL(const std::string& url) override;

    std::string GetProductCodeForLinks() override;
    host::DeviceOrientation QueryOrientation() override;
    bool PlayMovie(const std::string& file) override;

    std::unique_ptr<dravo::AdViewControllerBase> NewAdViewController() override;
    void WelcomeScreenLaunch(int language) override;
    void WelcomeScreenClose() override;
    bool WSSetup() override;
    bool QZXLaunch(int language, const std::string& version) override;
};
