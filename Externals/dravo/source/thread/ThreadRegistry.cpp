#include "dravo/thread/ThreadRegistry.h"

#include "dravo/app/App.h"
#include "dravo/thread/ScopedLock.h"
#include "dravo/thread/ThreadImpl.h"
#include "dravo/thread/ThreadLocal.h"

#include <algorithm>

namespace dravo
{
namespace
{

std::thread::id InitialThread()
{
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}

/// Static initialisation runs on the initial thread, whichever thread later makes the registry.
[[maybe_unused]] const std::thread::id g_initialThread = InitialThread();

}  // namespace

ThreadRegistry::ThreadRegistry() : m_mainThreadId(InitialThread())
{
    m_mainThread.m_state = Thread::State::Running;
}

ThreadRegistry::~ThreadRegistry()
{
    UnregisterThread(m_mainThread);
    while (HasThreads())
        Thread::Sleep(1);
}

void ThreadRegistry::RegisterMainThread()
{
    m_mainThread.GetImpl().Adopt();
    RegisterThread(m_mainThread);
    MakeCallerMainThread();
    OnThreadStart();
}

void ThreadRegistry::MakeCallerMainThread()
{
    m_mainThreadId = std::this_thread::get_id();
}

void ThreadRegistry::RegisterThread(Thread& thread)
{
    const ScopedLock lock(m_lock);
    if (std::ranges::find(m_threads, &thread) == m_threads.end())
        m_threads.push_back(&thread);
}

void ThreadRegistry::UnregisterThread(Thread& thread)
{
    const ScopedLock lock(m_lock);
    std::erase(m_threads, &thread);
}

int ThreadRegistry::AddThreadCallbacks(Callback onStart, Callback onExit, void* argument)
{
    const ScopedLock lock(m_lock);
    const auto slot = std::ranges::find(m_callbacks, Callback{}, &Callbacks::onStart);
    if (slot == m_callbacks.end())
        return -1;
    *slot = {onStart, onExit, argument};
    return static_cast<int>(slot - m_callbacks.begin());
}

void ThreadRegistry::OnThreadStart()
{
    for (const Callbacks& slot : CopyCallbacks())
    {
        if (slot.onStart)
            slot.onStart(slot.argument);
    }
}

void ThreadRegistry::OnThreadExit()
{
    const auto slots = CopyCallbacks();
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot)
    {
        if (slot->onExit)
            slot->onExit(slot->argument);
    }
    if (App* app = App::GetInstance())
        app->ReleaseContext();
    ThreadLocalBase::DestroyThreadValues();
}

void ThreadRegistry::Shutdown()
{
    OnThreadExit();
    UnregisterThread(m_mainThread);
}

std::array<ThreadRegistry::Callbacks, ThreadRegistry::kCallbackSlots> ThreadRegistry::CopyCallbacks()
{
    const ScopedLock lock(m_lock);
    return m_callbacks;
}

bool ThreadRegistry::HasThreads()
{
    const ScopedLock lock(m_lock);
    return !m_threads.empty();
}

}  // namespace dravo
