#pragma once

#include <pthread.h>
#include <utility>

namespace dravo
{

class ThreadLocalBase
{
public:
    ThreadLocalBase(const ThreadLocalBase&) = delete;
    ThreadLocalBase& operator=(const ThreadLocalBase&) = delete;

    /// Destroys the calling thread's copy of every variable.
    static void DestroyThreadValues();

protected:
    using Destructor = void (*)(void*);

    explicit ThreadLocalBase(Destructor destroy);

    pthread_key_t m_key{};

private:
    Destructor m_destroy = nullptr;
    ThreadLocalBase* m_next = nullptr;
};

/// A variable of which each thread has its own copy, from its first access until its exit step.
/// It must have static storage duration.
template <class T>
class ThreadLocal : public ThreadLocalBase
{
public:
    explicit ThreadLocal(T initial = {})
        : ThreadLocalBase([](void* value) { delete static_cast<T*>(value); }), m_initial(std::move(initial))
    {
    }

    T& Get()
    {
        auto* value = static_cast<T*>(pthread_getspecific(m_key));
        if (!value)
        {
            value = new T(m_initial);
            pthread_setspecific(m_key, value);
        }
        return *value;
    }

private:
    const T m_initial;
};

}  // namespace dravo
