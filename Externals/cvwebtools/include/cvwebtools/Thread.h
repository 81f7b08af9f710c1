#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace cvwebtools
{

/// Scheduling classes of `Thread::Start`. Normal leaves the scheduling as the system sets it.
enum class ThreadPriority : int
{
    Lowest = 0,
    Low = 1,
    Normal = 2,
    High = 3,
    Highest = 4,
};

/// A system thread that runs one entry function with two untyped arguments. It takes the system's default stack.
class Thread
{
public:
    using EntryFunction = void (*)(void* first, void* second);

    enum State : int
    {
        Created = 1,  ///< made, or its entry has returned
        Running = 2,
        Failed = 3,  ///< the system thread could not be made
    };

    /// `name` may be null; the system shows at most its first 15 bytes.
    Thread(EntryFunction entry, void* first, void* second, const char* name);
    /// Joins a thread that was started and not yet joined.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    /// Starts the system thread with a priority class (`ThreadPriority` 0 to 4). Once only; later calls do nothing.
    void Start(int priorityClass);
    /// Waits for the entry to return, also when it has already returned (the system thread is then reaped).
    void Join();
    int GetState() const { return m_state.load(std::memory_order_acquire); }
    const std::string& GetName() const { return m_name; }

    /// Sleeps for real time, whatever clock the host has been given.
    static void Sleep(uint32_t ms);

private:
    struct SystemThread;
    static void* Run(void* thread);

    EntryFunction m_entry = nullptr;
    void* m_first = nullptr;
    void* m_second = nullptr;
    std::string m_name;
    std::atomic<int> m_state{Created};
    std::unique_ptr<SystemThread> m_system;  ///< null when it could not be allocated; then the state is Failed
};

}  // namespace cvwebtools
