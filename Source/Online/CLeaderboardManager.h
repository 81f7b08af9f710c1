#pragma once

#include "App/OwnedSingleton.h"

/// Fetches and caches the game's leaderboards.
class CLeaderboardManager : public OwnedSingleton<CLeaderboardManager>
{
public:
    /// Drops what is cached.
    void reset();
};
