#pragma once

#include <cstdint>

/// A linear congruential generator: the same seed gives the same race on every platform.
struct GameRandom
{
    uint32_t state = 0;

    /// 0 to 65535.
    int Next()
    {
        state = state * 389569705u + 1196435762u;
        return static_cast<int>(state >> 16);
    }

    /// 0 to 65535, by a second recurrence on the same state. The opponents' skills, the grid and the road shake use it.
    int NextAlternate()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>(state >> 16);
    }

    /// 0 to 1, by one step of `NextAlternate`.
    float NextAlternateFraction() { return static_cast<float>(NextAlternate()) / kLargest; }

    static constexpr float kLargest = 65535.0f;  ///< the largest number that `Next` and `NextAlternate` give
};

/// Shared by the race set-up, the paint picks, the physics and the cameras; seeded at start-up.
inline GameRandom GameRandomState;
