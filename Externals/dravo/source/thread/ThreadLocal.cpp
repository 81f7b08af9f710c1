#include "dravo/thread/ThreadLocal.h"

#include <atomic>

namespace dravo
{
namespace
{

constinit std::atomic<ThreadLocalBase*> g_firstVariable = nullptr;

}  // namespace

ThreadLocalBase::ThreadLocalBase(Destructor destroy) : m_destroy(destroy)
{
    // The key's own destructor serves the threads that the framework did not start.
    pthread_key_create(&m_key, destroy);
    while (!g_firstVariable.compare_exchange_weak(m_next, this))
    {
    }
}

void ThreadLocalBase::DestroyThreadValues()
{
    for (const ThreadLocalBase* variable = g_firstVariable; variable; variable = variable->m_next)
    {
        if (void* value = pthread_getspecific(variable->m_key))
        {
            pthread_setspecific(variable->m_key, nullptr);
            variable->m_destroy(value);
        }
    }
}

}  // namespace dravo
