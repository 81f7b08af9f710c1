/*
 * Creates the main window, its shared contexts and its view, and manages one external screen with
 * the index 1. InitView settles size, scale and update mode, writes its choices back into the
 * caller's settings and ends by starting the animation. Drawing and size queries pick a view by
 * screen number. The external screen counts as in use from a successful addScreen until
 * removeScreen, and its window is the mark of that. ConnectDisplay and DisconnectDisplay leave the
 * work to the main run loop, while the screen notifications act directly.
 */
#include "dravo/core/Console.h"
#include "dravo/core/Globals.h"
#include "dravo/event/EventManager.h"
#include "dravo/iphone/AppDelegate.h"
#include "dravo/iphone/MainGLView.h"
#include "host/Device.h"
#include "host/Log.h"
#include "host/Screens.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dravo
{
namespace
{

constexpr int kExternalScreen = 1;

template <class... Arguments>
void LogDebug(const char* format, Arguments... arguments)
{
    if constexpr (sizeof...(arguments) == 0)
        host::Log(host::LogLevel::Debug, "dravo", format);
    else
        host::LogFormat(host::LogLevel::Debug, "dravo", format, arguments...);
}

/// Only the high-density screens are drawn at their own scale.
float ChooseContentScale(const CreationSettings& settings, const host::DeviceInfo& device)
{
    // A requested scale wins over anything measured; zero means that none was requested.
    if (settings.requestedContentScale != 0.0f)
        return settings.requestedContentScale;
    const float longSide = std::max(device.screenWidthPoints, device.screenHeightPoints) * device.screenScale;
    const float shortSide = std::min(device.screenWidthPoints, device.screenHeightPoints) * device.screenScale;
    // A screen of 320 x 480 points at scale 2 has 640 x 960 pixels, a ratio of 1.5, and is drawn
    // at 2. One of 768 x 1024 at scale 1 passes neither test and stays at 1.
    const bool dense = (longSide >= 960.0f && longSide / shortSide == 1.5f) || longSide > 1024.0f;
    return dense ? std::max(device.screenScale, 1.0f) : 1.0f;
}

/// The window shows the phone as it is held, so nothing has to be turned on the way to the screen.
void ChooseWindowSize(CreationSettings& settings, const host::DeviceInfo& device)
{
    settings.contentScale = ChooseContentScale(settings, device);
    settings.width = static_cast<int>(device.screenWidthPoints * settings.contentScale);
    settings.height = static_cast<int>(device.screenHeightPoints * settings.contentScale);
    // Landscape wins when it is among the supported orientations or when none is named: 640 x 960
    // pixels become 960 x 640.
    if (settings.supportedOrientations == 0 || (settings.supportedOrientations & Orientation::Landscape))
        std::swap(settings.width, settings.height);
    settings.keepCoordinatesUnrotated = true;
}

UpdateMode ChooseUpdateMode(UpdateMode wanted, const host::DeviceInfo& device)
{
    // strverscmp compares runs of digits as numbers, so "10.0" ranks above "3.1", which a plain
    // string comparison would get wrong. Below 3.1 a wish for DisplayLink becomes Timer, and other
    // modes pass unchanged.
    const bool hasDisplayLink = strverscmp(device.systemVersion.c_str(), "3.1") >= 0;
    return wanted == UpdateMode::DisplayLink && !hasDisplayLink ? UpdateMode::Timer : wanted;
}

DisplayEvent MakeDisplayEvent(DisplayEvent::Kind kind, DisplayEvent::Mode mode = {})
{
    DisplayEvent event;
    event.type = AET_DISPLAY;
    event.kind = kind;
    event.screen = kExternalScreen;
    event.modes[0] = mode;
    event.modeCount = 1;
    return event;
}

/// Proposes the smallest mode.
DisplayEvent MakeModeChoice(const std::vector<host::ScreenMode>& modes)
{
    DisplayEvent event = MakeDisplayEvent(DisplayEvent::ModeChoice);
    // Modes beyond the event's fixed array are left out and cannot be chosen.
    event.modeCount = static_cast<uint8_t>(std::min(modes.size(), DisplayEvent::kMaxModes));
    const auto area = [&](size_t i) { return modes[i].width * modes[i].height; };
    for (uint8_t i = 0; i < event.modeCount; ++i)
    {
        event.modes[i] = {static_cast<uint16_t>(modes[i].width), static_cast<uint16_t>(modes[i].height)};
        LogDebug("Screen mode #%d %fx%f\n", i, 1.0 * modes[i].width, 1.0 * modes[i].height);
        // The strict comparison keeps the earlier of two modes with equal areas. Among 1920 x
        // 1080, 1280 x 720 and 640 x 480 the last is proposed.
        if (area(i) < area(event.chosenMode))
            event.chosenMode = i;
    }
    return event;
}

}  // namespace

void AppDelegate::InitView(CreationSettings& settings, PlatformDisplayRecord& display)
{
    ChooseWindowSize(settings, host::Device());
    // If no OpenGL ES version is requested, any of them will do.
    if (!(settings.rendererApi & RendererApi::AnyOpenGLES))
        settings.rendererApi = RendererApi::AnyOpenGLES;
    LogDebug("Multiple screen supported: %d\n", mIsMultipleScreenSupported);

    // The order matters: the shared contexts and the view are both made from this window.
    createMainWindow(settings);
    createGLContexts(settings, display);
    if (host::IsSoftwareRenderer())
        settings.multisampling = 0;  // it would multiply the cost of every pixel
    // The copy is taken after the adjustments above, because the second view and the size queries
    // use it later.
    mCreationSettings = settings;
    mMainView = std::make_unique<MainGLView>(*mMainWindow, settings);

    mUpdateMode = ChooseUpdateMode(settings.updateMode, host::Device());
    // This comes last because it reads mUpdateMode, and the updates it schedules draw into the
    // window and view made above.
    startAnimation();
}

void AppDelegate::createMainWindow(const CreationSettings& settings)
{
    mMainWindow = host::Window::Open({.title = settings.applicationName,
                                      .width = settings.width,
                                      .height = settings.height,
                                      .depthBits = settings.depthBits == 24 ? 24 : 16,
                                      .stencilBits = settings.stencilBuffer ? 8 : 0});
    if (mMainWindow)
        return;
    // The program cannot go on without a main window, so failure ends the process and callers may
    // rely on mMainWindow.
    Console::Print("Error while creating OpenGL context....");
    std::exit(EXIT_FAILURE);
}

void AppDelegate::createGLContexts(const CreationSettings& settings, PlatformDisplayRecord& display)
{
    display.sharedContexts.clear();
    for (int i = 0; i < settings.sharedContextCount; ++i)
    {
        // A context that could not be created is skipped, so the list can be shorter than the
        // requested count.
        if (const host::GlContext context = mMainWindow->CreateSharedContext())
            display.sharedContexts.push_back(context);
    }
}

// Null stands for a screen that is not there, and each caller maps it to its own answer: Prepare
// gives false, the frame buffer is -1 and the window size is 0 x 0.
GenericGLView* AppDelegate::viewForScreen(int screen) const
{
    return screen == 0 ? mMainView.get() : screen == kExternalScreen ? mSecondView.get() : nullptr;
}

bool AppDelegate::Prepare(int screen)
{
    GenericGLView* view = viewForScreen(screen);
    if (view)
        view->bind();
    return view != nullptr;
}

void AppDelegate::Present(int screen)
{
    if (GenericGLView* view = viewForScreen(screen))
        view->flush();
}

int AppDelegate::GetFrameBufferAtScreenIndex(int screen) const
{
    const GenericGLView* view = viewForScreen(screen);
    return view ? static_cast<int>(view->viewFramebuffer()) : -1;
}

void AppDelegate::GetWindowSizeAtScreenIndex(int screen, int& width, int& height) const
{
    const GenericGLView* view = viewForScreen(screen);
    // The main window is reported in points, so 960 pixels at scale 2 give 480. The external
    // screen is reported in pixels.
    const float scale = screen == 0 ? mCreationSettings.contentScale : 1.0f;
    width = view ? static_cast<int>(view->window().Width() / scale) : 0;
    height = view ? static_cast<int>(view->window().Height() / scale) : 0;
}

AppDelegate::DisplayStatus AppDelegate::GetDisplayStatus(int screen) const
{
    // The main screen is always in use. The external one is in use while its window exists, and
    // this is tested before asking whether a screen is attached.
    if (screen == 0 || (screen == kExternalScreen && mSecondWindow))
        return DisplayStatus::InUse;
    if (screen == kExternalScreen && mIsMultipleScreenSupported && host::ScreenCount() > 1)
        return DisplayStatus::Connected;
    return DisplayStatus::Unavailable;
}

bool AppDelegate::ConnectDisplay(int screen)
{
    if (screen != kExternalScreen || GetDisplayStatus(screen) != DisplayStatus::Connected)
        return false;
    // The window is made later on the main run loop, whichever thread asks. The result true means
    // that the request was accepted, not that the screen is ready.
    host::RunLoop::Main().Post([this] { addScreen(); });
    return true;
}

bool AppDelegate::DisconnectDisplay(int screen)
{
    if (screen != kExternalScreen || GetDisplayStatus(screen) != DisplayStatus::InUse)
        return false;
    host::RunLoop::Main().Post([this] { removeScreen(); });
    return true;
}

void AppDelegate::handleScreenConnectNotification()
{
    if (!mIsMultipleScreenSupported)
        return;
    LogDebug("handleScreenConnectNotification\n");
    addScreen();
}

void AppDelegate::handleScreenDisconnectNotification()
{
    if (!mIsMultipleScreenSupported)
        return;
    LogDebug("handleScreenDisconnectNotification\n");
    removeScreen();
}

void AppDelegate::addScreen()
{
    // An existing second window is removed first, so a repeated call rebuilds it and does not
    // leave two.
    removeScreen();
    if (host::ScreenCount() < 2)
        return;

    EventManager& events = GetGlobals()->GetEventManager();
    const DisplayEvent choice = MakeModeChoice(host::ExternalScreenModes());
    // The event is sent, not posted, because the answer is needed here. An empty mode list has a
    // count of 0, so no choice can be valid and the screen is left unused.
    if (!events.SendEvent(choice) || choice.chosenMode >= choice.modeCount)
        return LogDebug("User abort usage of second display\n");

    const DisplayEvent::Mode mode = choice.modes[choice.chosenMode];
    // Connected is announced after the window and its view exist, so a receiver can draw to the
    // screen at once.
    if (createSecondWindow(mode))
        events.PostEvent(MakeDisplayEvent(DisplayEvent::Connected, mode));
}

bool AppDelegate::createSecondWindow(DisplayEvent::Mode mode)
{
    mSecondWindow = mMainWindow->OpenSecond(mode.width, mode.height);
    if (!mSecondWindow)
        return false;
    mSecondView = std::make_unique<GenericGLView>(*mSecondWindow, mCreationSettings);
    // Binds the main view again after the second one has been set up, so that drawing goes on in
    // the main window.
    mMainView->bind();
    LogDebug("Second window created: %fx%f\n", 1.0 * mode.width, 1.0 * mode.height);
    return true;
}

void AppDelegate::removeScreen()
{
    if (!mSecondWindow)
        return;
    // The receivers are told before anything is destroyed. The main view is then bound so that the
    // second is no longer the target, and the view goes before the window it was built on.
    send(MakeDisplayEvent(DisplayEvent::Disconnecting));
    mMainView->bind();
    mSecondView.reset();
    mSecondWindow.reset();
    LogDebug("Second window destroyed\n");
    // Posted once the window is gone, so GetDisplayStatus no longer reports the screen as in use
    // when this arrives.
    GetGlobals()->GetEventManager().PostEvent(MakeDisplayEvent(DisplayEvent::Disconnected));
}

}  // namespace dravo
