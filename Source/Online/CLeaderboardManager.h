#pragma once

#include "App/Core/OwnedSingleton.h"

#include <cstdint>

/// Fetches and caches the game's leaderboards.
class CLeaderboardManager : public OwnedSingleton<CLeaderboardManager>
{
public:
    /// Drops what is cached.
    void reset();

    /// From the server's time to the first day of the next month, 00:00 UTC, in seconds.
    static int32_t secondsToMonthEnd();
    /// From the server's time to the next Monday, 00:00 UTC, in seconds.
    static int32_t secondsToWeekEnd();
};
