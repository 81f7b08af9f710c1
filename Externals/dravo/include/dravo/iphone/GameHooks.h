#pragma once

#include "host/Motion.h"

#include <memory>
#include <string>

namespace dravo
{

/// What the framework asks of the game's controller of advertisements.
class AdViewControllerBase
{
public:
    virtual ~AdViewControllerBase() = default;

    virtual void showBanner(int position, const std::string& productCode, host::DeviceOrientation orientation) = 0;
    virtual void hideBanner() = 0;
    virtual void showFreeCash(int language, const std::string& productCode, host::DeviceOrientation orientation) = 0;
};

/// The services that `App::Impl` offers but only the game can perform. The game's delegate overrides them.
class GameHooks
{
public:
    virtual ~GameHooks() = default;

    virtual std::unique_ptr<AdViewControllerBase> NewAdViewController() { return nullptr; }
    virtual std::string GetProductCodeForLinks() { return {}; }
    virtual host::DeviceOrientation QueryOrientation() { return host::DeviceOrientation::Unknown; }
    virtual bool PlayMovie(const std::string& /*file*/) { return false; }
    virtual bool QZXLaunch(int /*language*/, const std::string& /*version*/) { return false; }
    virtual void PushToMyself(const std::string& /*title*/, const std::string& /*message*/,
                              const std::string& /*action*/, int /*delaySeconds*/)
    {
    }
    virtual void WelcomeScreenLaunch(int /*language*/) {}
    virtual void WelcomeScreenClose() {}
    virtual bool WSSetup() { return false; }
};

}  // namespace dravo
