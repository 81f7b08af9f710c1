#pragma once

#include "tny/Mutex.h"

#include <atomic>

namespace tny
{

/// An object made on first use. It is not destroyed at exit, when threads may still be using it.
template <class T>
class Singleton
{
public:
    T* Get()
    {
        if (T* object = m_object)
            return object;
        const ScopedLock lock(m_mutex);
        if (!m_object)
            m_object = new T;
        return m_object;
    }

    /// The object can still be reached while its destructor runs.
    void Destroy()
    {
        delete m_object.load();
        m_object = nullptr;
    }

private:
    Mutex m_mutex;
    std::atomic<T*> m_object = nullptr;
};

}  // namespace tny
