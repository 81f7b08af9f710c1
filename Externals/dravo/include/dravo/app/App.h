#pragma once

#include "dravo/app/CreationSettings.h"
#include "dravo/event/EventReceiver.h"
#include "dravo/thread/SpinLock.h"

#include <atomic>
#include <memory>
#include <vector>

namespace dravo
{

class EventManager;
class Fs;
class InputManager;
class RemoteLink;

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

struct ScreenInfo
{
    bool supportsMultitasking = false;
    float contentScale = 1.0f;
    int width = 0;  ///< pixels
    int height = 0;
};

/// What the platform made for drawing.
struct PlatformDisplayRecord
{
    std::vector<void*> sharedContexts;  ///< those in use come first
};

/// The base of the one application object. Screen 0 is the device's own and 1 the external one.
/// Everything but the context operations belongs to the thread that drives the update.
class App : public EventReceiver
{
public:
    class Impl;

    /// Null while no application exists.
    static App* GetInstance();

    App();
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Makes the caller the main thread and runs `Init`.
    bool Start();
    /// An override fills the settings and then calls this, which opens the window and starts the update mode.
    /// Answers 1 on success.
    virtual int Init(CreationSettings& settings);
    virtual void Deinit();
    /// The framework's share of a frame: statistics, macros, the remote link, input, and the posted events.
    virtual void Update();
    /// Updates until `Stop`.
    virtual void Run();
    bool IsRunning() const { return m_running; }
    void Stop() { m_running = false; }

    virtual void SetCreationSettings(const CreationSettings& settings) { m_settings = settings; }
    virtual void SetDisplaySettings(const PlatformDisplayRecord& record) { m_display = record; }
    const CreationSettings& GetCreationSettings() const { return m_settings; }
    const PlatformDisplayRecord& GetPlatformDisplayRecord() const { return m_display; }
    const ScreenInfo& GetScreenInfo() const { return m_screen; }

    EventManager& GetEventManager() const;
    InputManager& GetInputManager() const;
    Fs& GetFs() const;
    /// See "dravo/iphone/AppImpl.h".
    Impl& GetImpl() const { return *m_impl; }
    void SetRemoteLink(std::unique_ptr<RemoteLink> link);

    /// One of the `Orientation` bits; 0 until set.
    int GetOrientation() const { return m_orientation; }
    /// False when that orientation is not supported, or the orientation is locked.
    bool SetOrientation(int orientation);
    bool IsOrientationLocked() const { return m_orientationLocked; }
    void SetOrientationLocked(bool locked) { m_orientationLocked = locked; }

    /// The frame buffer's size in pixels.
    void GetScreenSize(int screen, int& width, int& height) const;
    /// The size as the user sees it.
    void GetWindowSize(int screen, int& width, int& height) const;
    /// The GL name of the screen's frame buffer, which may be 0; -1 when there is no such screen.
    int GetFrameBuffer(int screen) const;
    /// Binds that frame buffer.
    bool Prepare(int screen);
    void Present(int screen);

    /// From the view's points.
    PixelPosition ToPixelCoordinates(Point point) const;
    /// To and from fractions of the window.
    Point PixelToNormalized(PixelPosition position) const;
    PixelPosition NormalizedToPixel(Point fraction) const;

    /// True when the calling thread has a current OpenGL ES context.
    static bool HasContext();
    /// Takes the main context to the calling thread, which becomes the main thread.
    void MakeContextCurrent();
    /// Lends a shared context to a thread that has none, and takes it back.
    bool AcquireContext();
    bool ReleaseContext();

private:
    void StartCommandLineMacro();

    std::atomic<bool> m_running = false;
    bool m_orientationLocked = false;
    std::atomic<int> m_orientation = 0;
    int m_supportedOrientations = Orientation::All;
    ScreenInfo m_screen;
    PlatformDisplayRecord m_display;
    size_t m_usedContexts = 0;
    SpinLock m_contextLock;
    CreationSettings m_settings;
    std::unique_ptr<RemoteLink> m_remoteLink;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace dravo
