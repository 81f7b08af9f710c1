#include "Online/CLeaderboardManager.h"

// With no network nothing is ever cached.

void CLeaderboardManager::reset()
{
}
