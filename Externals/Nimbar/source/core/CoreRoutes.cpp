#include "ServiceRoutes.h"

#include "nimbar/core/AsyncRequestImpl.h"
#include "nimbar/core/Nimbar.h"

#include "cvwebtools/Json.h"

namespace nimbar
{

namespace
{

int32_t RunInitialize(AsyncRequestImpl& operation)
{
    const std::string clientId = cvwebtools::json::AsString(cvwebtools::json::Member(operation.params, "clientID"));
    return Nimbar::GetInstance()->Initialize(clientId, false, nullptr, nullptr);
}

constexpr OperationRoute kOperations[] = {
    {kOpInitialize, &RunInitialize},
};

}  // namespace

ServiceRoutes CoreRoutes()
{
    return {{}, {}, kOperations};
}

}  // namespace nimbar
