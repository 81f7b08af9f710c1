#pragma once

#include "dravo/thread/SpinLock.h"
#include "dravo/thread/Thread.h"

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace dravo
{

/// The live framework threads, and what runs on each as it starts and ends.
class ThreadRegistry
{
public:
    using Callback = void (*)(void* argument);
    static constexpr int kCallbackSlots = 16;

    ThreadRegistry();
    /// Waits for the registered threads to end.
    ~ThreadRegistry();

    /// The calling thread becomes the main thread and runs the start step.
    void RegisterMainThread();
    /// Hands the role of main thread to the caller. At first the process's initial thread has it.
    void MakeCallerMainThread();
    bool IsMainThread() const { return m_mainThreadId.load() == std::this_thread::get_id(); }

    void RegisterThread(Thread& thread);
    void UnregisterThread(Thread& thread);

    /// Start functions run in slot order, exit functions in reverse. The main thread starts twice, before and after
    /// the application's initialisation. Answers the slot, or -1 when all are taken.
    int AddThreadCallbacks(Callback onStart, Callback onExit, void* argument);

    void OnThreadStart();
    void OnThreadExit();
    void Shutdown();

private:
    struct Callbacks
    {
        Callback onStart = nullptr;  ///< null while the slot is free
        Callback onExit = nullptr;
        void* argument = nullptr;
    };

    std::array<Callbacks, kCallbackSlots> CopyCallbacks();
    bool HasThreads();

    SpinLock m_lock;
    std::atomic<std::thread::id> m_mainThreadId;
    Thread m_mainThread{"main"};
    std::vector<Thread*> m_threads;
    std::array<Callbacks, kCallbackSlots> m_callbacks{};
};

}  // namespace dravo
