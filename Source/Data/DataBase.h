#pragma once

#include "App/Core/LazySingleton.h"

#include <array>
#include <variant>

enum class eDBLabel : int
{
    ControlMethod = 0,   ///< int, 0 to 3.
    ThrottleMethod = 1,  ///< int
    BrakeMethod = 2,     ///< int
    Sensitivity = 3,     ///< double, 0 to 100.
    ControlTuning1 = 4,
    ControlTuning2 = 5,
    ControlTuning3 = 6,
    TiltCalibration = 9,   ///< int, degrees taken off the device's tilt.
    SteeringPercent = 10,  ///< double, from the on-screen wheel.
};

/// Carries the control settings between the profile, the options menus and the car controls.
class DataBase : public LazySingleton<DataBase>
{
public:
    /// Puts every default back.
    void Reset() { m_slots = kDefaults; }

    /// The slot takes on the type of the value, int or double.
    template <class T>
    void WriteToDB(eDBLabel label, T value)
    {
        m_slots[static_cast<size_t>(label)].emplace<T>(value);
    }

    /// A slot that holds another type reads as 0.
    int ReadInt(eDBLabel label) const { return Read<int>(label); }
    double ReadDouble(eDBLabel label) const { return Read<double>(label); }

private:
    using Slots = std::array<std::variant<int, double, bool>, 12>;
    static constexpr Slots kDefaults = {1, 2, 0, 50.0, 0, 50, 40, 0, false, 0, 0.0, 1};

    template <class T>
    T Read(eDBLabel label) const
    {
        const T* value = std::get_if<T>(&m_slots[static_cast<size_t>(label)]);
        return value ? *value : T{};
    }

    Slots m_slots = kDefaults;
};
