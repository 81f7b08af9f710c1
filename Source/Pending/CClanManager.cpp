#include "Online/CClanManager.h"

// With no account the player has no team.

bool CClanManager::hasMyClan() const
{
    return false;
}

bool CClanManager::isMyClanOwner() const
{
    return false;
}

bool CClanManager::isMyClanLookedUp() const
{
    // Without a server the look-up never runs.
    return false;
}

bool CClanManager::isMyClanRequested() const
{
    return false;
}
