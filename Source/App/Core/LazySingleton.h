#pragma once

#include <memory>

/// Base of a manager that its first user creates and the game destroys at shut-down.
/// Game thread only.
template <class Manager>
class LazySingleton
{
public:
    static Manager& GetInstance()
    {
        std::unique_ptr<Manager>& instance = Slot();
        if (!instance)
            instance = std::make_unique<Manager>();
        return *instance;
    }

    static bool HasInstance() { return Slot() != nullptr; }
    static void DestroyInstance() { Slot().reset(); }

    LazySingleton(const LazySingleton&) = delete;
    LazySingleton& operator=(const LazySingleton&) = delete;

protected:
    LazySingleton() = default;
    ~LazySingleton() = default;

private:
    static std::unique_ptr<Manager>& Slot()
    {
        static std::unique_ptr<Manager> instance;
        return instance;
    }
};
