#pragma once

#include "host/ApplicationDelegate.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace host
{

class EventTranslator;
class InputListener;

/// The program's main loop: turns the window system's events into calls of the delegate and the input listener, and
/// fires timers. `Post`, `PostToDelegate`, `Quit` and `GetState` are safe on any thread.
class RunLoop
{
public:
    using TimerId = int;  ///< never 0

    enum class Repeat
    {
        Once,
        EveryFrame,
        Interval,  ///< again each time its interval has passed, in `Step` too
    };

    static RunLoop& Main();

    /// `Launch`, then turns in real time until the program has terminated. Answers the exit status.
    int Run(ApplicationDelegate& delegate, const LaunchOptions& options = {});

    /// Tells the delegate of the launch and activates it.
    void Launch(ApplicationDelegate& delegate, const LaunchOptions& options = {});
    /// One turn without waiting, in which each `EveryFrame` timer fires, due or not: a single frame.
    /// False once the program has terminated.
    bool Step();
    /// The events and posted calls that are waiting; no timers.
    void PumpEvents();
    /// Terminates the program in the next turn, as closing the window does.
    void Quit() { m_quitRequested = true; }
    /// Forgets the delegate, the listener, the timers and the posted calls.
    void Reset();

    ApplicationState GetState() const { return m_state; }
    void SetInputListener(InputListener* listener);

    /// A late timer fires once and does not catch up.
    TimerId AddTimer(double seconds, Repeat repeat, std::function<void()> callback);
    void CancelTimer(TimerId timer);

    /// Calls a function in the next turn.
    void Post(std::function<void()> call);
    void PostToDelegate(std::function<void(ApplicationDelegate&)> call);

private:
    struct Timer
    {
        uint64_t due = 0;       ///< µs
        uint64_t interval = 0;  ///< µs
        Repeat repeat = Repeat::Once;
        std::function<void()> callback;
    };

    RunLoop();
    ~RunLoop();

    void RunPostedCalls();
    void MoveToState(ApplicationState target);
    void Terminate();
    void FireTimers(bool forceFrame);
    void SleepUntilNextTimer() const;

    ApplicationDelegate* m_delegate = nullptr;  ///< null before the launch and after termination
    std::unique_ptr<EventTranslator> m_translator;
    std::atomic<ApplicationState> m_state = ApplicationState::Inactive;
    std::atomic<bool> m_quitRequested = false;
    std::map<TimerId, Timer> m_timers;
    TimerId m_lastTimerId = 0;
    std::mutex m_postedMutex;
    std::vector<std::function<void()>> m_posted;
};

}  // namespace host
