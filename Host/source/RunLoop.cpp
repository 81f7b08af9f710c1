/*
 * Drives the application from one thread: each turn runs posted calls, translates input, delivers
 * due notifications and fires timers. Run sleeps between turns until the delegate is gone, while
 * Step makes one turn without sleeping. Post may be called from other threads, as its queue has a
 * mutex; the timers and the delegate have none and belong to the loop's thread.
 */
#include "host/RunLoop.h"

#include "EventTranslator.h"
#include "host/Clock.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace host
{
namespace
{

/// Bounds the delay of input while no timer is near.
constexpr uint64_t kLongestSleepMicroseconds = 17'000;

}  // namespace

RunLoop::RunLoop() : m_translator(std::make_unique<EventTranslator>()) {}

RunLoop::~RunLoop() = default;

RunLoop& RunLoop::Main()
{
    static RunLoop* const loop = new RunLoop;  // a delegate may call exit from inside it
    return *loop;
}

int RunLoop::Run(ApplicationDelegate& delegate, const LaunchOptions& options)
{
    Launch(delegate, options);
    while (m_delegate)
    {
        SleepUntilNextTimer();
        PumpEvents();
        FireTimers(false);
    }
    return EXIT_SUCCESS;
}

void RunLoop::Launch(ApplicationDelegate& delegate, const LaunchOptions& options)
{
    m_delegate = &delegate;
    m_state = ApplicationState::Inactive;
    delegate.applicationDidFinishLaunchingWithOptions(options);
    MoveToState(ApplicationState::Active);
    // Posted, so it reaches the delegate in the first turn, after the launch is complete.
    PostToDelegate(&ApplicationDelegate::didRotate);
}

bool RunLoop::Step()
{
    PumpEvents();
    FireTimers(true);
    return m_delegate != nullptr;
}

void RunLoop::PumpEvents()
{
    RunPostedCalls();

    m_translator->BeginTurn();
    // The delegate is tested again each time because handling an event may end the application.
    while (m_delegate && m_translator->TranslateNext(*m_delegate))
        MoveToState(m_translator->WantedState());

    for (const LocalNotification& notification : TakeDueLocalNotifications())
    {
        if (m_delegate)
            m_delegate->applicationDidReceiveLocalNotification(notification);
    }
    if (m_delegate && m_quitRequested)
        Terminate();
}

// The timer ids go on counting, so an id from before cannot cancel a later timer.
void RunLoop::Reset()
{
    m_delegate = nullptr;
    m_translator = std::make_unique<EventTranslator>();
    m_quitRequested = false;
    m_timers.clear();
    const std::scoped_lock lock(m_postedMutex);
    m_posted.clear();
}

void RunLoop::SetInputListener(InputListener* listener)
{
    m_translator->SetListener(listener);
}

RunLoop::TimerId RunLoop::AddTimer(double seconds, Repeat repeat, std::function<void()> callback)
{
    // Negative delays count as zero; 0.5 seconds becomes 500,000 microseconds.
    const auto interval = static_cast<uint64_t>(std::max(seconds, 0.0) * 1e6);
    m_timers[++m_lastTimerId] = {MonotonicMicroseconds() + interval, interval, repeat, std::move(callback)};
    return m_lastTimerId;
}

void RunLoop::CancelTimer(TimerId timer)
{
    m_timers.erase(timer);
}

void RunLoop::Post(std::function<void()> call)
{
    const std::scoped_lock lock(m_postedMutex);
    m_posted.push_back(std::move(call));
}

void RunLoop::PostToDelegate(std::function<void(ApplicationDelegate&)> call)
{
    // The delegate is looked up when the call runs, not when it is posted, so a call that comes
    // after termination is dropped.
    Post([this, call = std::move(call)] {
        if (m_delegate)
            call(*m_delegate);
    });
}

void RunLoop::RunPostedCalls()
{
    std::unique_lock lock(m_postedMutex);
    // The calls are taken out under the lock and run without it, so a call may itself use Post.
    // What it posts waits for the next turn.
    const auto calls = std::exchange(m_posted, {});
    lock.unlock();
    for (const auto& call : calls)
        call();
}

// Moves one step at a time, so the delegate misses no stage: from Active to Background it first
// resigns, then enters the background. The state is set before each callback, which therefore sees
// the new one.
void RunLoop::MoveToState(ApplicationState target)
{
    const auto step = [this](ApplicationState next, void (ApplicationDelegate::*notify)()) {
        m_state = next;
        (m_delegate->*notify)();
    };
    while (m_state != target)
    {
        if (m_state == ApplicationState::Active)
            step(ApplicationState::Inactive, &ApplicationDelegate::applicationWillResignActive);
        else if (m_state == ApplicationState::Background)
            step(ApplicationState::Inactive, &ApplicationDelegate::applicationWillEnterForeground);
        else if (target == ApplicationState::Active)
            step(target, &ApplicationDelegate::applicationDidBecomeActive);
        else
            step(target, &ApplicationDelegate::applicationDidEnterBackground);
    }
}

void RunLoop::Terminate()
{
    MoveToState(ApplicationState::Background);
    // The delegate is cleared before its last callback, so nothing else reaches it from there and
    // Run ends.
    std::exchange(m_delegate, nullptr)->applicationWillTerminate();
    m_timers.clear();
}

void RunLoop::FireTimers(bool forceFrame)
{
    // A callback may add and cancel timers, its own too; those it adds wait for the next turn.
    const TimerId newest = m_lastTimerId;
    for (auto next = m_timers.begin(); next != m_timers.end() && next->first <= newest;)
    {
        const TimerId id = next->first;
        Timer& timer = next->second;
        const uint64_t now = MonotonicMicroseconds();
        if (timer.due <= now || (forceFrame && timer.repeat == Repeat::EveryFrame))
        {
            // A copy, because the callback may cancel its own timer, and a one-time timer is
            // erased before the call.
            const std::function<void()> callback = timer.callback;
            // Keeps the rhythm without replaying missed turns. With an interval of 10 ms and a
            // timer due at 50, firing at 53 sets the next to 60; firing at 95 sets it to 95, so it
            // fires once more and not four times.
            timer.due = std::clamp(timer.due + timer.interval, now, now + timer.interval);
            if (timer.repeat == Repeat::Once)
                m_timers.erase(next);
            callback();
        }
        // Searched anew by id, since the callback may have erased this entry or its neighbours.
        next = m_timers.upper_bound(id);
    }
}

// A timer due in 5 ms gives a sleep of 5 ms, one due in 40 ms a sleep of 17. An overdue timer
// gives none, and the test also keeps the unsigned subtraction from wrapping.
void RunLoop::SleepUntilNextTimer() const
{
    const uint64_t now = MonotonicMicroseconds();
    uint64_t wake = now + kLongestSleepMicroseconds;
    for (const auto& [id, timer] : m_timers)
        wake = std::min(wake, timer.due);
    if (wake > now)
        SleepMicroseconds(wake - now);
}

}  // namespace host
