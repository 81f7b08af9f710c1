#pragma once

#include "nimbar/services/ServiceManager.h"

namespace nimbar
{

/// The manager of the leaderboard service ("leaderboard"): boards by sort order and name, read around the top, an
/// entry or the caller's friends, posted to and cleared. Its requests are rows 2001 to 2007 of `ServiceRows.h`.
class Zenthor : public ServiceManager
{
public:
    using ServiceManager::ServiceManager;
};

}  // namespace nimbar
