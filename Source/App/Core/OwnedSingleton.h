#pragma once

/// Base of a manager that the application owns, and that everyone else can find for as long as it lives.
template <typename T>
class OwnedSingleton
{
public:
    OwnedSingleton(const OwnedSingleton&) = delete;
    OwnedSingleton& operator=(const OwnedSingleton&) = delete;

    /// Null before the application has created the instance and after it has destroyed it.
    static T* FindInstance() { return static_cast<T*>(s_instance); }

    /// For callers that only run while the instance exists.
    static T& GetInstance() { return *FindInstance(); }

protected:
    OwnedSingleton() { s_instance = this; }

    ~OwnedSingleton()
    {
        if (s_instance == this)
            s_instance = nullptr;
    }

private:
    static inline OwnedSingleton* s_instance = nullptr;
};
