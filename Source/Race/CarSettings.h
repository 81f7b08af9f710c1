#pragma once

#include "Data/GameEnums.h"

#include <array>
#include <cstdint>

/// The car that one racer drives.
struct CarSettings
{
    int32_t carId = -1;                                 ///< -1 for none
    std::array<int32_t, kUpgradePartCount> upgrades{};  ///< The installed stages, by `UpgradeType`
    bool racemod = false;

    /// The car manager's index of the car; -1 for none or an unknown id.
    int GetCarIndex() const;
    /// The same car for the opponent lists: the stages do not count.
    bool IsSameCar(const CarSettings& other) const { return carId == other.carId && racemod == other.racemod; }
};
