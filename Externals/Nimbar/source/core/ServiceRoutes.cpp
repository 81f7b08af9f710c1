#include "ServiceRoutes.h"

#include "nimbar/core/Dispatch.h"

#include <algorithm>

namespace nimbar
{

std::span<const ServiceRoutes> AllServiceRoutes()
{
    static const ServiceRoutes kAll[] = {
        CoreRoutes(),
        LocatorRoutes(),
        ConfigRoutes(),
        ClientRoutes(),
    };
    return kAll;
}

const RequestRoute* FindRequestRoute(int32_t opCode)
{
    for (const ServiceRoutes& routes : AllServiceRoutes())
    {
        const auto found = std::find_if(routes.requests.begin(), routes.requests.end(),
                                        [opCode](const RequestRoute& route) { return route.opCode == opCode; });
        if (found != routes.requests.end())
            return &*found;
    }
    return nullptr;
}

const OperationRoute* FindOperationRoute(int32_t opCode)
{
    for (const ServiceRoutes& routes : AllServiceRoutes())
    {
        const auto found = std::find_if(routes.operations.begin(), routes.operations.end(),
                                        [opCode](const OperationRoute& route) { return route.opCode == opCode; });
        if (found != routes.operations.end())
            return &*found;
    }
    return nullptr;
}

}  // namespace nimbar
