/*
 * Receives the platform's life-cycle calls and passes them on as events. The instance registers
 * itself at launch, and until then the static getters return null. The application is built on the
 * first activation, not at launch. The callbacks keep isForeground up to date, which the event
 * pump reads, while the presence of an update thread decides whether an event is queued or
 * delivered at once. Memory warnings and wifi changes are also recorded as session properties.
 */
#include "dravo/iphone/AppDelegate.h"

#include "dravo/core/Console.h"
#include "dravo/core/Globals.h"
#include "dravo/core/PropertyMap.h"
#include "dravo/event/EventManager.h"
#include "dravo/iphone/UIDeviceHardware.h"
#include "dravo/thread/Thread.h"
#include "host/Device.h"

#include <algorithm>
#include <utility>

namespace dravo
{
namespace
{

constexpr unsigned kMemoryWarningFlags = 5;
constexpr unsigned kWifiChangesFlags = 11;

AppDelegate* g_instance = nullptr;

void PrintWifiChange(const std::string& from, const std::string& to)
{
    if (from.empty())
        Console::Println("[net] connected to wifi %s", to.c_str());
    else if (to.empty())
        Console::Println("[net] wifi lost (was %s)", from.c_str());
    else
        Console::Println("[net] wifi changed ssid from %s to %s", from.c_str(), to.c_str());
}

}  // namespace

int Main(int argc, const char* const* argv, AppDelegate& delegate)
{
    GetGlobals()->SetArguments(argc, argv);
    return host::RunLoop::Main().Run(delegate);
}

AppDelegate* AppDelegate::GetInstance()
{
    return g_instance;
}

host::Window* AppDelegate::GetMainWindow()
{
    return g_instance ? g_instance->mMainWindow.get() : nullptr;
}

AdViewControllerBase* AppDelegate::GetAdViewController()
{
    return g_instance ? g_instance->adViewController.get() : nullptr;
}

AppDelegate::AppDelegate(ApplicationFactory createApplication) : m_createApplication(std::move(createApplication)) {}

AppDelegate::~AppDelegate()
{
    // A delegate that was never registered must not tear down what belongs to the registered one.
    if (g_instance != this)
        return;
    // The update thread holds a reference to the application, so it has to end before the
    // application is deleted. The views go next, and g_instance stays set until the end so that
    // code run by these steps can still reach the delegate.
    stopAnimation();
    delete App::GetInstance();
    mSecondView.reset();
    mMainView.reset();
    host::RunLoop::Main().Reset();
    g_instance = nullptr;
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const host::LaunchOptions&)
{
    g_instance = this;
    return true;
}

void AppDelegate::applicationDidBecomeActive()
{
    isForeground = true;
    // The factory is emptied before it is called, so the application is created once and later
    // activations skip this step.
    if (m_createApplication)
        std::exchange(m_createApplication, nullptr)()->Start();
    if (GetDisplayStatus(1) == DisplayStatus::Connected)
        addScreen();
    sendSystemEvent(SystemEvent::BecameActive);
}

void AppDelegate::applicationWillResignActive()
{
    // This requests the removal of the external screen; the next activation adds it again if it is
    // still connected.
    DisconnectDisplay(1);
    isForeground = false;
    sendSystemEvent(SystemEvent::WillResignActive);
}

void AppDelegate::applicationDidEnterBackground()
{
    isForeground = false;
    sendSystemEvent(SystemEvent::EnteredBackground);
}

void AppDelegate::applicationWillEnterForeground()
{
    isForeground = true;
    // Taking the current network as the new baseline means that a change made in the background is
    // not counted by reachabilityChanged.
    mLastSSID = GetWifiSsid();
    sendSystemEvent(SystemEvent::WillEnterForeground);
}

void AppDelegate::applicationWillTerminate()
{
    isForeground = false;
    // Stopping first ends the update thread, so the event below is delivered directly and not left
    // in a queue.
    stopAnimation();
    sendSystemEvent(SystemEvent::WillTerminate);
}

void AppDelegate::applicationDidReceiveMemoryWarning()
{
    constexpr std::string_view kKey = "session.memoryWarningLevel";
    PropertyMap& properties = PropertyMap::GetInstance();
    // The stored level never falls: with 2 on record, a warning at level 1 leaves 2.
    properties.SetProperty(kKey, std::max(host::MemoryPressureLevel(), properties.Get<int32_t>(kKey)),
                           kMemoryWarningFlags);
    sendSystemEvent(SystemEvent::MemoryWarning);
}

void AppDelegate::didRotate()
{
    // The two numberings list the same orientations, one apart.
    const int value = static_cast<int>(host::GetDeviceOrientation()) - 1;
    send(OrientationEvent{{AET_ORIENTATION}, static_cast<OrientationEvent::Value>(value)});
}

void AppDelegate::reachabilityChanged()
{
    constexpr std::string_view kKey = "session.wifiChanges";
    const std::string ssid = GetWifiSsid();
    if (ssid == mLastSSID)
        return;
    PropertyMap& properties = PropertyMap::GetInstance();
    // Losing the network counts as a change just as joining one does.
    properties.SetProperty(kKey, properties.Get<int32_t>(kKey) + 1, kWifiChangesFlags);
    PrintWifiChange(std::exchange(mLastSSID, ssid), ssid);
}

void AppDelegate::UpdateKeyboard(bool show, const std::string& defaultText, int defaultTextId)
{
    // A repeated request for the same text id while the field has focus is ignored, which keeps
    // what the user has typed. A different id replaces the text even while the keyboard is
    // showing.
    if (show && !(mTextField.HasFocus() && defaultTextId == mDefaultTextID))
    {
        Console::Println("Showing Keyboard...");
        mTextField.SetText(defaultText);
        mDefaultTextID = defaultTextId;
        mTextField.Focus();
    }
    else if (!show && mTextField.HasFocus())
    {
        Console::Println("Hiding Keyboard...");
        mTextField.Blur();
    }
}

void AppDelegate::send(const CoreEvent& event)
{
    // Receivers belong to the thread that drives the update.
    EventManager& events = GetGlobals()->GetEventManager();
    if (mUpdateThread)
        events.PostEvent(event);
    else
        events.SendEvent(event);
}

void AppDelegate::sendSystemEvent(SystemEvent::Code code)
{
    send(SystemEvent{{AET_SYSTEM}, code});
}

}  // namespace dravo
