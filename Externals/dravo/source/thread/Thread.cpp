#include "dravo/thread/Thread.h"

#include "dravo/core/Globals.h"
#include "dravo/thread/ThreadImpl.h"
#include "dravo/thread/ThreadRegistry.h"
#include "host/Log.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace dravo
{
namespace
{

/// Gives the starter time to set the new thread's priority before its body runs.
constexpr unsigned kStartDelayMs = 10;

}  // namespace

Thread::Thread(std::string name) : m_name(std::move(name)), m_impl(std::make_unique<Impl>()) {}

Thread::~Thread()
{
    Join();
}

bool Thread::Start(int priority)
{
    return Start(*this, priority);
}

bool Thread::Start(Runnable& runnable, int priority)
{
    Join();
    GetGlobals();
    m_runnable = &runnable;
    m_state = State::Starting;
    if (const int error = m_impl->Create(&ThreadMain, this))
    {
        m_state = State::Idle;
        host::LogFormat(host::LogLevel::Error, "dravo", "cannot start thread '%s': %s", m_name.c_str(),
                        std::strerror(error));
        return false;
    }
    m_impl->SetPriority(priority);
    return true;
}

void Thread::Join()
{
    m_impl->Join();
}

void* Thread::ThreadMain(void* argument)
{
    Thread& thread = *static_cast<Thread*>(argument);
    ThreadRegistry& registry = GetGlobals()->GetThreadRegistry();

    thread.m_state = State::Running;
    registry.RegisterThread(thread);
    registry.OnThreadStart();
    Sleep(kStartDelayMs);
    thread.m_runnable->Run();
    thread.m_state = State::Idle;
    registry.OnThreadExit();
    registry.UnregisterThread(thread);
    return nullptr;
}

void Thread::Sleep(unsigned ms)
{
    std::this_thread::sleep_for(std::chrono::microseconds(ms == 0 ? 1 : uint64_t{ms} * 1000));
}

void Thread::Yield()
{
    std::this_thread::yield();
}

bool Thread::IsMainThread()
{
    return GetGlobals()->GetThreadRegistry().IsMainThread();
}

}  // namespace dravo
