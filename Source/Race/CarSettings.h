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
};
