/*
 * Drives the application's updates in one of four ways: two kinds of repeating timer, a thread of
 * its own, or a loop that pumps platform events between frames. startAnimation arms a timer on the
 * main run loop for the chosen mode, and stopAnimation cancels it and ends the thread if there is
 * one. The graphics context moves with the work: it is released on one thread before the other
 * makes it current.
 */
#include "dravo/event/EventManager.h"
#include "dravo/iphone/AppDelegate.h"
#include "dravo/thread/Thread.h"
#include "host/Clock.h"
#include "host/Log.h"

#include <utility>

namespace dravo
{
namespace
{

using host::RunLoop;

constexpr double kRefreshSeconds = 1.0 / 60;
constexpr uint64_t kPumpSleepMicroseconds = 1000;

class UpdateThread final : public Thread
{
public:
    UpdateThread(App& app, host::Window& window) : Thread("update"), m_app(app), m_window(window) {}

    ~UpdateThread() override
    {
        // The flag lets the loop finish its current update, and the join keeps the object alive
        // until Run has returned, since Run uses its members.
        m_stopRequested = true;
        Join();
    }

    void Run() override
    {
        m_app.MakeContextCurrent();
        m_app.Prepare(0);
        while (m_app.IsRunning() && !m_stopRequested)
            m_app.Update();
        // Releases the context on this thread, so that stopUpdateThread can make it current on its
        // own.
        m_window.MakeCurrent(nullptr);
    }

private:
    App& m_app;
    host::Window& m_window;
    std::atomic<bool> m_stopRequested = false;
};

}  // namespace

void AppDelegate::startAnimation()
{
    // Starting twice has no effect, so there is one timer at a time.
    if (std::exchange(animating, true))
        return;

    const auto schedule = [this](double seconds, RunLoop::Repeat repeat, void (AppDelegate::*tick)()) {
        animationTimer = RunLoop::Main().AddTimer(seconds, repeat, [this, tick] { (this->*tick)(); });
    };
    switch (mUpdateMode)
    {
    case UpdateMode::DisplayLink:
        // The frame interval counts refreshes: 2 gives 2/60, or about 0.033 seconds between
        // updates.
        return schedule(kRefreshSeconds * animationFrameInterval, RunLoop::Repeat::EveryFrame, &AppDelegate::drawView);
    case UpdateMode::Timer: return schedule(animationInterval, RunLoop::Repeat::EveryFrame, &AppDelegate::drawView);
    case UpdateMode::UpdateThread:
        // Not at once: the application's initialisation still needs the context on this thread.
        return schedule(0.0, RunLoop::Repeat::Once, &AppDelegate::startUpdateThread);
    case UpdateMode::EventPump:
        return schedule(animationInterval, RunLoop::Repeat::Once, &AppDelegate::drawViewEventPump);
    }
    // Reached when the mode matches no case; nothing was scheduled, so the flag is taken back.
    animating = false;
}

void AppDelegate::stopAnimation()
{
    animating = false;
    RunLoop::Main().CancelTimer(std::exchange(animationTimer, 0));
    if (mUpdateThread)
        stopUpdateThread();
}

void AppDelegate::setAnimationFrameInterval(int interval)
{
    if (interval < 1)
        return;
    animationFrameInterval = interval;
    // A running timer keeps its old period, so it is replaced for the new interval to take effect.
    if (animating)
    {
        stopAnimation();
        startAnimation();
    }
}

void AppDelegate::drawView()
{
    App* app = App::GetInstance();
    if (app && RunLoop::Main().GetState() != host::ApplicationState::Background)
        app->Update();
}

void AppDelegate::PumpEvents(uint64_t sleepMicroseconds, bool draw)
{
    RunLoop::Main().PumpEvents();
    if (draw)
        drawView();
    host::SleepMicroseconds(sleepMicroseconds);
}

void AppDelegate::drawViewEventPump()
{
    if (!isForeground)
    {
        if (App* app = App::GetInstance())
            app->Update();
    }
    else if (useEventPump)
    {
        host::Log(host::LogLevel::Debug, "dravo", "Start pump events");
        // This loop stays inside one timer callback. PumpEvents lets the platform's callbacks run
        // meanwhile, and those can clear isForeground and so end the loop.
        while (useEventPump && isForeground)
            PumpEvents(kPumpSleepMicroseconds, true);
        host::Log(host::LogLevel::Debug, "dravo", "Stop pump events");
    }
    else
        drawView();

    // The pump's timer fires once and has to be armed again. If stopAnimation ran during the loop,
    // animating is false and the pump stays off.
    if (animating)
    {
        stopAnimation();
        startAnimation();
    }
}

void AppDelegate::startUpdateThread()
{
    App* app = App::GetInstance();
    if (!app)
        return;
    // A context can be current on one thread at a time, so it is released here before the new
    // thread claims it in Run.
    mMainWindow->MakeCurrent(nullptr);
    mUpdateThread = std::make_unique<UpdateThread>(*app, *mMainWindow);
    mUpdateThread->Start();
}

void AppDelegate::stopUpdateThread()
{
    // Destroying the thread object waits for Run to end, so from here on nothing else is updating
    // the application.
    mUpdateThread.reset();
    if (App* app = App::GetInstance())
    {
        // This thread takes over, and delivers the life-cycle events that the other did not get to.
        app->MakeContextCurrent();
        app->GetEventManager().DispatchEvents();
    }
}

}  // namespace dravo
