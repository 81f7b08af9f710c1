#pragma once

#include "App/Core/LazySingleton.h"

/// The teams that players found and join.
class CClanManager : public LazySingleton<CClanManager>
{
public:
    bool hasMyClan() const;
    bool isMyClanOwner() const;
    /// The player's own team has been looked up since the game started.
    bool isMyClanLookedUp() const;
    /// That look-up is under way.
    bool isMyClanRequested() const;
};
