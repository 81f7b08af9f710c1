#include "core/ServiceRoutes.h"

#include "nimbar/assets/Nimbar_Corla.h"
#include "nimbar/auth/Nimbar_Kestrin.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/leaderboards/Nimbar_Zenthor.h"
#include "nimbar/lobby/Nimbar_Skelda.h"
#include "nimbar/messaging/Nimbar_Pellin.h"
#include "nimbar/social/Nimbar_Tarrow.h"
#include "nimbar/storage/Nimbar_Dorvane.h"

#include <vector>

namespace nimbar
{
namespace
{

template <typename FrontEndType>
std::unique_ptr<FrontEnd> Make()
{
    return std::make_unique<FrontEndType>();
}

constexpr FrontEndRow kFrontEnds[] = {
    {kSlotAuth, &Make<Nimbar_Kestrin>},        {kSlotStorage, &Make<Nimbar_Dorvane>},
    {kSlotAsset, &Make<Nimbar_Corla>},         {kSlotMessage, &Make<Nimbar_Pellin>},
    {kSlotLeaderboard, &Make<Nimbar_Zenthor>}, {kSlotMatchmaker, &Make<Nimbar_Skelda>},
    {kSlotSocial, &Make<Nimbar_Tarrow>},
};

ServiceFrontEnd* FrontEndOf(int32_t opcode)
{
    return dynamic_cast<ServiceFrontEnd*>(Nimbar::GetInstance()->GetFrontEnd(OpCodeToServiceIndex(opcode)));
}

int32_t RunRequest(NimbarRequest& request)
{
    ServiceFrontEnd* frontEnd = FrontEndOf(request.GetOpCode());
    return frontEnd != nullptr ? frontEnd->RunRequest(request) : result::kUnknownOperation;
}

int32_t RunOperation(AsyncRequestImpl& operation)
{
    ServiceFrontEnd* frontEnd = FrontEndOf(operation.opCode);
    return frontEnd != nullptr ? frontEnd->RunQueued(operation) : result::kUnknownOperation;
}

/// The codes of every call of the services, by the forms that the dispatchers may run.
struct Routes
{
    std::vector<RequestRoute> requests;
    std::vector<OperationRoute> operations;
};

const Routes& AllRoutes()
{
    static const Routes routes = [] {
        Routes made;
        for (const FrontEndRow& row : kFrontEnds)
        {
            const std::unique_ptr<FrontEnd> frontEnd = row.make();
            for (const CallRow& call : static_cast<ServiceFrontEnd&>(*frontEnd).GetCalls())
            {
                if (call.requestForm)
                    made.requests.push_back({call.opcode, &RunRequest});
                if (call.parameterForm)
                    made.operations.push_back({call.opcode, &RunOperation});
            }
        }
        for (int32_t code = kOpUserProfileInitialize; code <= kOpUserProfileDelete; ++code)
            made.operations.push_back({code, &RunOperation});
        return made;
    }();
    return routes;
}

}  // namespace

ServiceRoutes ClientRoutes()
{
    return {kFrontEnds, AllRoutes().requests, AllRoutes().operations};
}

}  // namespace nimbar
