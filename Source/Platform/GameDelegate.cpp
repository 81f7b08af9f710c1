/*
 * Connects the framework's application delegate to the game. Launch, push registration, opened
 * links and the framework's requests for films, banners and welcome screens arrive as virtual
 * calls and are handed on to singletons and free functions, so hardly any state is kept here. The
 * constructor records the object that sharedInstance returns, so the delegate must be built before
 * anything asks for it. The device token comes in as raw bytes and is left as hexadecimal text in
 * the shared g_pushToken.
 */
#include "Platform/GameDelegate.h"

#include "App/Core/Log.h"
#include "App/GameApp.h"
#include "Online/Ads/Platform/AdViewController.h"
#include "Online/Ads/Platform/FreemiumQZX.h"
#include "Online/Ads/Platform/WelcomeScreen.h"
#include "Online/GameIdentification.h"
#include "Platform/NewDelegate.h"
#include "Platform/Platform.h"
#include "host/Notifications.h"

namespace
{

// Does not own the delegate; the one constructed last is the one found here.
GameDelegate* g_gameDelegate = nullptr;

/// The framework's banner and free-cash calls, on the ad view controller.
class FrameworkAdViewController final : public dravo::AdViewControllerBase
{
public:
    void showBanner(int position, const std::string& productCode, host::DeviceOrientation orientation) override
    {
        // The banner sits at the bottom centre (alignment 4), without an offset.
        AdViewController::sharedAdViewController().showBanner(position, productCode, 0, 0, 4,
                                                              static_cast<int32_t>(orientation));
    }
    void hideBanner() override { AdViewController::sharedAdViewController().hideBanner(); }
    void showFreeCash(int language, const std::string& productCode, host::DeviceOrientation orientation) override
    {
        AdViewController::sharedAdViewController().showFreeCash(language, productCode,
                                                                static_cast<int32_t>(orientation));
    }
};

}  // namespace

GameDelegate::GameDelegate() : dravo::AppDelegate(&CreateApplication)
{
    g_gameDelegate = this;
}

GameDelegate* GameDelegate::sharedInstance()
{
    return g_gameDelegate;
}

// The framework's own launch work comes first, then the ad view controller, then the push
// registration. The framework's result is dropped and true is returned.
bool GameDelegate::applicationDidFinishLaunchingWithOptions(const host::LaunchOptions& options)
{
    dravo::AppDelegate::applicationDidFinishLaunchingWithOptions(options);
    CreateAdViewController();
    didFinishLaunching();
    return true;
}

void GameDelegate::didFinishLaunching()
{
    host::RegisterForRemoteNotifications();
    LogDebug("registered for notifications !");
}

void GameDelegate::applicationDidRegisterForRemoteNotifications(const std::string& tokenBytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    // Registration can succeed more than once, and without this a second token would be appended
    // to the first.
    g_pushToken.clear();
    for (const char byte : tokenBytes)
    {
        // Plain char may be signed, and a negative value shifted right would index before the
        // digits. As unsigned, 0xF0 gives 15 and then 0, which is written as "f0".
        const auto value = static_cast<unsigned char>(byte);
        g_pushToken.push_back(kDigits[value >> 4]);
        g_pushToken.push_back(kDigits[value & 0x0F]);
    }
    LogDebug("Reg successful; data=%s ", g_pushToken.c_str());
}

void GameDelegate::applicationDidFailToRegisterForRemoteNotifications(const std::string& reason)
{
    LogDebug("Reg fail: %s", reason.c_str());
}

bool GameDelegate::applicationOpenURL(const std::string& url)
{
    return g_application && g_application->HandleOpenURL(url);
}

std::string GameDelegate::GetProductCodeForLinks()
{
    // The leading colons pick the global function; without them the method would call itself
    // without end.
    return ::GetProductCodeForLinks();
}

host::DeviceOrientation GameDelegate::QueryOrientation()
{
    // Every value but 3 counts as LandscapeRight, including the 4 that g_gameOrientation starts
    // with.
    return g_gameOrientation == 3 ? host::DeviceOrientation::LandscapeLeft : host::DeviceOrientation::LandscapeRight;
}

bool GameDelegate::PlayMovie(const std::string& file)
{
    return Platform::PlayMovie(file.c_str(), false);
}

std::unique_ptr<dravo::AdViewControllerBase> GameDelegate::NewAdViewController()
{
    // The adapter has no state of its own, so a new one for each call still drives the one shared
    // ad view controller.
    return std::make_unique<FrameworkAdViewController>();
}

void GameDelegate::WelcomeScreenLaunch(int language)
{
    WelcomeScreen::sharedWelcomeScreen().showOnView(language, GetGameVersion());
}

void GameDelegate::WelcomeScreenClose()
{
    WelcomeScreen::sharedWelcomeScreen().quitWelcomeScreen();
}

bool GameDelegate::WSSetup()
{
    WelcomeScreen::sharedWelcomeScreen().setView(GetGameVersion());
    return true;
}

bool GameDelegate::QZXLaunch(int language, const std::string& version)
{
    FreemiumQZX::sharedFreemiumQZX().showOnView(language, version);
    return true;
}
