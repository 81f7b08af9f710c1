#pragma once

#include "Online/OnlineClient.h"

/// The online client of the real services, over the online-services library.
std::unique_ptr<OnlineClient> MakeNimbarOnlineClient();
