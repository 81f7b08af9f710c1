/*
 * Runs the application's life cycle and its per-frame work, and converts between points, pixels
 * and fractions of the window. Construction publishes the instance and subscribes it to events.
 * Start then runs the thread callbacks around the initialisation, and Run repeats Update until
 * m_running is cleared. Much of the work goes on to m_impl or to the managers that the globals
 * hold. The context calls share m_contextLock and keep the contexts in use at the front of the
 * display's list.
 */
#include "dravo/app/App.h"

#include "dravo/core/Globals.h"
#include "dravo/event/EventManager.h"
#include "dravo/file/FileFlags.h"
#include "dravo/input/InputManager.h"
#include "dravo/iphone/AppDelegate.h"
#include "dravo/iphone/AppImpl.h"
#include "dravo/remote/RemoteLink.h"
#include "dravo/thread/ScopedLock.h"
#include "dravo/thread/ThreadRegistry.h"
#include "iphone/StartupProperties.h"

#include <algorithm>
#include <cmath>

namespace dravo
{
namespace
{

// Constant initialisation lets other static initialisers ask for the instance; they get null until
// an App exists.
constinit std::atomic<App*> g_instance = nullptr;

/// Truncates, and keeps a wild value from outside within range.
int16_t ToPixel(float value)
{
    // NaN is sorted out first, because clamp would let it through and its conversion to an integer
    // is undefined. 40000 becomes 32767, and -1.9 becomes -1.
    return std::isnan(value) ? 0 : static_cast<int16_t>(std::clamp<float>(value, INT16_MIN, INT16_MAX));
}

PixelPosition MakePosition(int x, int y)
{
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

}  // namespace

App* App::GetInstance()
{
    return g_instance;
}

App::App() : m_impl(std::make_unique<Impl>(*this))
{
    g_instance = this;
    GetEventManager().AddEventReceiver(this, EventManager::kFrameworkPriority);
}

App::~App()
{
    GetEventManager().RemoveEventReceiver(this);
    App::Deinit();
    App* self = this;
    // Clears the pointer only while it still names this object, so an App constructed later stays
    // published.
    g_instance.compare_exchange_strong(self, nullptr);
}

bool App::Start()
{
    ThreadRegistry& threads = GetGlobals()->GetThreadRegistry();
    threads.RegisterMainThread();
    // Any answer but 1 ends the start, and the second start step is then left out.
    if (Init(m_settings) != 1)
        return false;
    threads.OnThreadStart();  // again, for the callbacks that the initialisation added
    return true;
}

int App::Init(CreationSettings& settings)
{
    m_impl->ApplyCreationSettings(settings);
    m_supportedOrientations = settings.supportedOrientations;
    RecordLaunch(GetGlobals()->GetPropertyMap(), GetGlobals()->GetArguments());
    StartCommandLineMacro();
    return 1;
}

void App::StartCommandLineMacro()
{
    const std::vector<std::string>& arguments = GetGlobals()->GetArguments();
    std::string_view option;
    // An option stays in force until the next argument with a dash, so a second file name after it
    // replaces the macro of the first.
    for (size_t i = 1; i < arguments.size(); ++i)
    {
        if (arguments[i].starts_with('-'))
            option = arguments[i];
        else if (option == "-startHomeMacro")
            m_impl->PlayMacro(arguments[i], Location::Documents);
        else if (option == "-startDataMacro")
            m_impl->PlayMacro(arguments[i], Location::Resources);
    }
}

void App::Deinit()
{
    GetGlobals()->GetThreadRegistry().Shutdown();
}

void App::Update()
{
    m_impl->Update();
    GetGlobals()->GetDrawList().clear();
    if (m_remoteLink)
        m_remoteLink->Update();
    GetInputManager().Update();
    // Dispatched last, so that events queued by the steps above can go out in the same pass.
    GetEventManager().DispatchEvents();
}

void App::Run()
{
    for (m_running = true; m_running;)
        Update();
}

EventManager& App::GetEventManager() const
{
    return GetGlobals()->GetEventManager();
}

InputManager& App::GetInputManager() const
{
    return GetGlobals()->GetInputManager();
}

Fs& App::GetFs() const
{
    return GetGlobals()->GetFs();
}

void App::SetRemoteLink(std::unique_ptr<RemoteLink> link)
{
    m_remoteLink = std::move(link);
}

bool App::SetOrientation(int orientation)
{
    if (!(orientation & m_supportedOrientations) || m_orientationLocked)
        return false;
    // Stored before the implementation is told, so the new value stays even if the answer is
    // false.
    m_orientation = orientation;
    return m_impl->OnOrientationChanged(orientation);
}

void App::GetScreenSize(int screen, int& width, int& height) const
{
    // Other screens start at 0 and keep it when there is no delegate to ask.
    width = screen == 0 ? m_screen.width : 0;
    height = screen == 0 ? m_screen.height : 0;
    if (const AppDelegate* delegate = AppDelegate::GetInstance(); delegate && screen != 0)
        delegate->GetWindowSizeAtScreenIndex(screen, width, height);
}

void App::GetWindowSize(int screen, int& width, int& height) const
{
    GetScreenSize(screen, width, height);
    if (screen == 0 && (m_orientation & Orientation::Landscape) && !m_settings.keepCoordinatesUnrotated)
        std::swap(width, height);
}

int App::GetFrameBuffer(int screen) const
{
    const AppDelegate* delegate = AppDelegate::GetInstance();
    return delegate ? delegate->GetFrameBufferAtScreenIndex(screen) : -1;
}

bool App::Prepare(int screen)
{
    AppDelegate* delegate = AppDelegate::GetInstance();
    return delegate && delegate->Prepare(screen);
}

void App::Present(int screen)
{
    m_impl->Present(screen);
}

// On a screen of 640 x 960 with scale 2, the point (10, 20) is pixel (20, 40) upright, (620, 920)
// upside down, (40, 620) in LandscapeLeft and (920, 20) in LandscapeRight.
PixelPosition App::ToPixelCoordinates(Point point) const
{
    const int x = ToPixel(point.x * m_screen.contentScale);
    const int y = ToPixel(point.y * m_screen.contentScale);
    switch (m_settings.keepCoordinatesUnrotated ? Orientation::Portrait : GetOrientation())
    {
    case Orientation::PortraitUpsideDown: return MakePosition(m_screen.width - x, m_screen.height - y);
    case Orientation::LandscapeLeft: return MakePosition(y, m_screen.width - x);
    case Orientation::LandscapeRight: return MakePosition(m_screen.height - y, x);
    default: return MakePosition(x, y);
    }
}

Point App::PixelToNormalized(PixelPosition position) const
{
    int width = 0;
    int height = 0;
    GetWindowSize(0, width, height);
    // Without a known size the division would give infinity or NaN.
    if (width == 0 || height == 0)
        return {};
    return {static_cast<float>(position.x) / width, static_cast<float>(position.y) / height};
}

PixelPosition App::NormalizedToPixel(Point fraction) const
{
    int width = 0;
    int height = 0;
    GetWindowSize(0, width, height);
    return {ToPixel(fraction.x * width), ToPixel(fraction.y * height)};
}

bool App::HasContext()
{
    return host::CurrentGlContext() != nullptr;
}

void App::MakeContextCurrent()
{
    if (host::Window* window = AppDelegate::GetMainWindow())
        window->MakeCurrent(window->MainContext());
    GetGlobals()->GetThreadRegistry().MakeCallerMainThread();
}

bool App::AcquireContext()
{
    const ScopedLock lock(m_contextLock);
    if (HasContext() || m_usedContexts >= m_display.sharedContexts.size())
        return false;
    // The count is also the index of the first free context. It grows only after success, so a
    // failed switch leaves the context free.
    if (!AppDelegate::GetMainWindow()->MakeCurrent(m_display.sharedContexts[m_usedContexts]))
        return false;
    ++m_usedContexts;
    return true;
}

bool App::ReleaseContext()
{
    const ScopedLock lock(m_contextLock);
    const auto usedEnd = m_display.sharedContexts.begin() + m_usedContexts;
    const auto slot = std::find(m_display.sharedContexts.begin(), usedEnd, host::CurrentGlContext());
    if (slot == usedEnd || !AppDelegate::GetMainWindow()->MakeCurrent(nullptr))
        return false;
    // Swapping with the last used entry keeps the used part contiguous: releasing A from A, B, C
    // leaves C, B in use, and A is the next one handed out.
    std::iter_swap(slot, usedEnd - 1);
    --m_usedContexts;
    return true;
}

}  // namespace dravo
