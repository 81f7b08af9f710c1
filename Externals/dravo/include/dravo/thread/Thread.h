#pragma once

#include "dravo/thread/Runnable.h"

#include <atomic>
#include <memory>
#include <string>

namespace dravo
{

/// A thread known to the `ThreadRegistry`. A derived class calls `Join` in its own destructor, because `Run` must not
/// outlive its members.
class Thread : public Runnable
{
public:
    enum class State
    {
        Starting = 0,
        Running = 1,
        Idle = 3,  ///< not started, or finished
    };

    class Impl;

    explicit Thread(std::string name = {});
    ~Thread() override;

    /// False, with the reason logged, when the system refuses the thread.
    bool Start(int priority = GetDefaultPriority());
    bool Start(Runnable& runnable, int priority = GetDefaultPriority());
    void Join();

    void Run() override {}

    State GetState() const { return m_state; }
    const std::string& GetName() const { return m_name; }
    Impl& GetImpl() { return *m_impl; }

    /// Real time, whatever the host's clock does; 0 sleeps for a microsecond.
    static void Sleep(unsigned ms);
    static void Yield();
    /// True on the thread that drives the update and draws.
    static bool IsMainThread();
    static constexpr int GetDefaultPriority() { return 31; }

private:
    friend class ThreadRegistry;

    static void* ThreadMain(void* thread);

    Runnable* m_runnable = this;
    std::atomic<State> m_state = State::Idle;
    std::string m_name;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace dravo
