#pragma once

#include "nimbar/services/ServiceManager.h"

namespace nimbar
{

/// The manager of the lobby service ("matchmaker"): rooms under the client's id, quick join and automatch. Its
/// requests are rows 5501 to 5503 of `ServiceRows.h`.
class Skelda : public ServiceManager
{
public:
    using ServiceManager::ServiceManager;
};

}  // namespace nimbar
