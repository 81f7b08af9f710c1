#pragma once

#include "dravo/app/App.h"
#include "dravo/iphone/GameHooks.h"
#include "dravo/iphone/GenericGLView.h"
#include "host/RunLoop.h"
#include "host/TextField.h"
#include "host/Window.h"

#include <functional>
#include <memory>
#include <string>

namespace dravo
{

class Thread;

/// Joins the host's run loop to the application object: starts it at the first activation, owns the windows and the
/// views, calls its `Update` in the chosen mode, and turns the life cycle into events. For the run loop's thread.
class AppDelegate : public host::ApplicationDelegate, public GameHooks
{
public:
    /// Answers a new application. The game may delete it; otherwise the delegate's destructor does.
    using ApplicationFactory = std::function<App*()>;

    enum class DisplayStatus
    {
        Unavailable = 0,
        Connected = 1,
        InUse = 2,
    };

    /// Null until launching has finished; the other two are null while there is none.
    static AppDelegate* GetInstance();
    static host::Window* GetMainWindow();
    static AdViewControllerBase* GetAdViewController();

    explicit AppDelegate(ApplicationFactory createApplication);
    ~AppDelegate() override;

    bool applicationDidFinishLaunchingWithOptions(const host::LaunchOptions& options) override;
    void applicationDidBecomeActive() override;
    void applicationWillResignActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// Also stops the update mode.
    void applicationWillTerminate() override;
    void applicationDidReceiveMemoryWarning() override;
    void didRotate() override;
    void reachabilityChanged() override;
    void handleScreenConnectNotification() override;
    void handleScreenDisconnectNotification() override;

    /// Completes the settings, opens the window and starts the update mode. Without a display or OpenGL ES nothing
    /// can follow, so the process then exits with a failure.
    void InitView(CreationSettings& settings, PlatformDisplayRecord& display);
    host::GlContext GetMainContext() const { return mMainWindow ? mMainWindow->MainContext() : nullptr; }
    bool Prepare(int screen);
    void Present(int screen);
    /// -1 for a screen without a view.
    int GetFrameBufferAtScreenIndex(int screen) const;
    /// Points.
    void GetWindowSizeAtScreenIndex(int screen, int& width, int& height) const;

    DisplayStatus GetDisplayStatus(int screen) const;
    /// Both take effect in the run loop's next turn.
    bool ConnectDisplay(int screen);
    bool DisconnectDisplay(int screen);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating; }
    /// Display refreshes to a frame of the display link; below 1 it is ignored.
    void setAnimationFrameInterval(int interval);
    /// One frame, unless in the background.
    virtual void drawView();
    void PumpEvents(uint64_t sleepMicroseconds, bool draw);

    void UpdateKeyboard(bool show, const std::string& defaultText, int defaultTextId);
    const std::string& GetKeyboardText() const { return m_keyboardText; }
    void SetKeyboardText(std::string text) { m_keyboardText = std::move(text); }

    void CreateAdViewController() { adViewController = NewAdViewController(); }

protected:
    bool mIsMultipleScreenSupported = false;
    bool useEventPump = true;
    double animationInterval = 1.0 / 60;  ///< seconds to a frame of the timer modes

private:
    void createMainWindow(const CreationSettings& settings);
    void createGLContexts(const CreationSettings& settings, PlatformDisplayRecord& display);
    GenericGLView* viewForScreen(int screen) const;
    void addScreen();
    void removeScreen();
    bool createSecondWindow(DisplayEvent::Mode mode);

    void startUpdateThread();
    void stopUpdateThread();
    void drawViewEventPump();

    void send(const CoreEvent& event);
    void sendSystemEvent(SystemEvent::Code code);

    ApplicationFactory m_createApplication;  ///< empty once used
    CreationSettings mCreationSettings;
    std::unique_ptr<host::Window> mMainWindow;
    std::unique_ptr<host::Window> mSecondWindow;
    std::unique_ptr<GenericGLView> mMainView;
    std::unique_ptr<GenericGLView> mSecondView;

    UpdateMode mUpdateMode = UpdateMode::DisplayLink;
    std::unique_ptr<Thread> mUpdateThread;
    host::RunLoop::TimerId animationTimer = 0;
    int animationFrameInterval = 1;
    bool animating = false;
    bool isForeground = false;

    std::unique_ptr<AdViewControllerBase> adViewController;
    host::TextField mTextField;
    std::string m_keyboardText;
    int mDefaultTextID = 0;
    std::string mLastSSID;
};

/// The body of `main`: stores the command line and runs the host's loop. Answers the exit status.
int Main(int argc, const char* const* argv, AppDelegate& delegate);

}  // namespace dravo
