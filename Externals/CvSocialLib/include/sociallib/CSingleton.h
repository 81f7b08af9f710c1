#pragma once

namespace sociallib
{

/// The one instance of T, made on first use on the thread that drives the library and kept until the process ends,
/// unless its owner destroys it (the facade destroys the web-request manager's).
template <typename T>
class CSingleton
{
public:
    static T* GetInstance()
    {
        if (!m_instance)
            m_instance = new T();
        return m_instance;
    }

    /// Destroys the instance; the next `GetInstance` makes a new one.
    static void DestroyInstance()
    {
        delete m_instance;
        m_instance = nullptr;
    }

    static inline T* m_instance = nullptr;
};

}  // namespace sociallib
