/*
 * Carries out the app's platform requests by passing them to the app delegate, the ad controller,
 * the host layer and the hardware queries. Construction records the platform properties;
 * ApplyCreationSettings later has the delegate build the view, after which the graphics properties
 * can be read. Delegate and ad controller are looked up again at each use, so a request made while
 * there is none does nothing or gives a default. ShowBanner and HideBanner share a flag that keeps
 * repeated shows from reaching the ad controller.
 */
#include "dravo/iphone/AppImpl.h"

#include "dravo/core/PropertyMap.h"
#include "dravo/input/InputManager.h"
#include "dravo/iphone/AppDelegate.h"
#include "host/Alerts.h"
#include "host/Device.h"
#include "host/Log.h"
#include "iphone/StartupProperties.h"

#include <utility>

namespace dravo
{
namespace
{

constexpr float kKibibyte = 1024.0f;
constexpr float kMebibyte = 1024.0f * 1024.0f;
constexpr float kMegahertz = 1e6f;

// Callers get a plain GameHooks object while there is no delegate, so they need no null test. It
// is static because it is returned by reference.
GameHooks& Hooks()
{
    static GameHooks none;
    AppDelegate* delegate = AppDelegate::GetInstance();
    return delegate ? *delegate : none;
}

bool IsLandscape(host::DeviceOrientation orientation)
{
    return orientation == host::DeviceOrientation::LandscapeLeft ||
           orientation == host::DeviceOrientation::LandscapeRight;
}

// The device's own orientation wins if it is landscape, then the game's. If neither is landscape
// the device value is returned, so callers can still receive a portrait one.
host::DeviceOrientation BannerOrientation()
{
    const host::DeviceOrientation device = host::GetDeviceOrientation();
    if (IsLandscape(device))
        return device;
    host::Log(host::LogLevel::Info, "dravo", "ORIENTATION IS NOT LANDSCAPE");
    const host::DeviceOrientation game = Hooks().QueryOrientation();
    return IsLandscape(game) ? game : device;
}

}  // namespace

App::Impl::Impl(App& app) : ImplAppBase(app)
{
    app.m_screen.supportsMultitasking = host::Device().supportsMultitasking;
    RecordPlatform(PropertyMap::GetInstance());
}

void App::Impl::ApplyCreationSettings(CreationSettings& settings)
{
    m_app.m_running = true;
    if (AppDelegate* delegate = AppDelegate::GetInstance())
    {
        // The view comes first because reading the graphics properties needs a current GL context.
        delegate->InitView(settings, m_app.m_display);
        RecordGraphics(PropertyMap::GetInstance());
    }

    m_app.m_screen.width = settings.width;
    m_app.m_screen.height = settings.height;
    m_app.m_screen.contentScale = settings.contentScale;
    // An empty mask becomes landscape. The default is written into the caller's own settings,
    // since they are passed by reference.
    if (settings.supportedOrientations == 0)
        settings.supportedOrientations = Orientation::Landscape;
    m_app.SetOrientation(settings.initialOrientation);
}

void App::Impl::Present(int screen)
{
    if (AppDelegate* delegate = AppDelegate::GetInstance())
        delegate->Present(screen);
}

bool App::Impl::ShowBanner(int position)
{
    AdViewControllerBase* ads = AppDelegate::GetAdViewController();
    // The flag is set only when a controller exists, so a show that found none can be repeated
    // later with effect.
    if (ads && !std::exchange(m_bannerShown, true))
        ads->showBanner(position, Hooks().GetProductCodeForLinks(), BannerOrientation());
    return true;
}

bool App::Impl::HideBanner()
{
    if (AdViewControllerBase* ads = AppDelegate::GetAdViewController())
        ads->hideBanner();
    // Cleared even without a controller, so that the next ShowBanner goes through.
    m_bannerShown = false;
    return true;
}

bool App::Impl::ShowFreeCash(int language)
{
    if (AdViewControllerBase* ads = AppDelegate::GetAdViewController())
        ads->showFreeCash(language, Hooks().GetProductCodeForLinks(), host::GetDeviceOrientation());
    return true;
}

bool App::Impl::PlayMovie(const std::string& file)
{
    return Hooks().PlayMovie(file);
}

bool App::Impl::QZXLaunch(int language, const std::string& version)
{
    return Hooks().QZXLaunch(language, version);
}

bool App::Impl::OpenURL(const std::string& url)
{
    return host::OpenUrl(url);
}

void App::Impl::PushToMyself(const std::string& title, const std::string& message, const std::string& action,
                             int delaySeconds)
{
    Hooks().PushToMyself(title, message, action, delaySeconds);
}

void App::Impl::WelcomeScreenLaunch(int language)
{
    Hooks().WelcomeScreenLaunch(language);
}

void App::Impl::WelcomeScreenClose()
{
    Hooks().WelcomeScreenClose();
}

bool App::Impl::WSSetup()
{
    return Hooks().WSSetup();
}

void App::Impl::SetKeyboardText(int textId, const std::string& text)
{
    if (AppDelegate* delegate = AppDelegate::GetInstance())
        delegate->SetKeyboardText(text);
    // The keyboard state is reset for textId whether or not a delegate took the text.
    m_app.GetInputManager().GetKeyboard().ResetText(textId);
}

std::string App::Impl::GetKeyboardText() const
{
    const AppDelegate* delegate = AppDelegate::GetInstance();
    return delegate ? delegate->GetKeyboardText() : std::string();
}

std::string App::Impl::GetSystemVersion() const
{
    return host::Device().systemVersion;
}

float App::Impl::GetFreeDiskSpace() const
{
    // In kibibytes, unlike the memory figures below, which are in mebibytes: 1073741824 free bytes
    // give 1048576 here.
    return m_hardware.freeDiskSpace() / kKibibyte;
}

float App::Impl::GetCpuFrequency() const
{
    return m_hardware.cpuFrequency() / kMegahertz;
}

float App::Impl::GetTotalMemory() const
{
    return m_hardware.totalMemory() / kMebibyte;
}

float App::Impl::GetFreeMemory() const
{
    return m_hardware.freeMemory() / kMebibyte;
}

}  // namespace dravo
