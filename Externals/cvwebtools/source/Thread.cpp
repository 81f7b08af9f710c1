#include "cvwebtools/Thread.h"

#include "dravo/thread/Thread.h"

#include <pthread.h>
#include <sched.h>

namespace cvwebtools
{
namespace
{

/// Linux keeps 15 bytes of a thread's name.
constexpr size_t kSystemNameBytes = 15;

int PriorityOfClass(int priorityClass, int minimum, int current, int maximum)
{
    switch (static_cast<ThreadPriority>(priorityClass))
    {
    case ThreadPriority::Lowest: return minimum;
    case ThreadPriority::Low: return (minimum + current) / 2;
    case ThreadPriority::High: return (current + maximum) / 2;
    case ThreadPriority::Highest: return maximum;
    default: return current;
    }
}

}  // namespace

struct Thread::SystemThread
{
    pthread_t thread{};
    bool joinable = false;  ///< started and not yet joined, whether or not its entry has returned
};

Thread::Thread(EntryFunction entry, void* first, void* second, const char* name)
    : m_entry(entry), m_first(first), m_second(second), m_name(name ? name : ""),
      m_system(std::make_unique<SystemThread>())
{
}

Thread::~Thread()
{
    Join();
}

void* Thread::Run(void* argument)
{
    auto* self = static_cast<Thread*>(argument);
    if (self->m_entry)
        self->m_entry(self->m_first, self->m_second);
    self->m_state.store(Created, std::memory_order_release);
    return nullptr;
}

void Thread::Start(int priorityClass)
{
    if (!m_system || m_system->joinable)
        return;
    m_state.store(Running, std::memory_order_release);
    if (pthread_create(&m_system->thread, nullptr, &Thread::Run, this) != 0)
    {
        m_state.store(Failed, std::memory_order_release);
        return;
    }
    m_system->joinable = true;
    // Named from here, so that the name is there as soon as `Start` returns.
    if (!m_name.empty())
        pthread_setname_np(m_system->thread, m_name.substr(0, kSystemNameBytes).c_str());
    if (priorityClass == static_cast<int>(ThreadPriority::Normal))
        return;
    int policy = 0;
    sched_param parameters{};
    if (pthread_getschedparam(m_system->thread, &policy, &parameters) != 0)
        return;
    parameters.sched_priority = PriorityOfClass(priorityClass, sched_get_priority_min(policy),
                                                parameters.sched_priority, sched_get_priority_max(policy));
    pthread_setschedparam(m_system->thread, policy, &parameters);
}

void Thread::Join()
{
    if (!m_system || !m_system->joinable)
        return;
    pthread_join(m_system->thread, nullptr);
    m_system->joinable = false;
}

void Thread::Sleep(uint32_t ms)
{
    dravo::Thread::Sleep(ms);
}

}  // namespace cvwebtools
