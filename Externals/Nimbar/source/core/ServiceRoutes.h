#pragma once

#include "nimbar/core/Dispatch.h"

/// Each service's routes, defined beside its front end. A new service declares its own here and adds it to the list
/// in ServiceRoutes.cpp.
namespace nimbar
{

ServiceRoutes CoreRoutes();
ServiceRoutes LocatorRoutes();
ServiceRoutes ConfigRoutes();
/// The authentication, storage, asset, messaging, leaderboard, lobby and social-graph services.
ServiceRoutes ClientRoutes();

}  // namespace nimbar
