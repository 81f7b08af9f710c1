#pragma once

#include <cstdint>
#include <memory>
#include <span>

/// The tables through which the worker threads reach the services. Each service adds its rows: the facade's front end
/// of its slot, the request-form call of each operation code that a request object may be queued with, and the
/// parameter-form call of each code that a queued call may carry. A code without a row completes with -100000.
namespace nimbar
{

class FrontEnd;
class NimbarRequest;
struct AsyncRequestImpl;

struct FrontEndRow
{
    int32_t slot = 0;
    std::unique_ptr<FrontEnd> (*make)() = nullptr;
};

/// Runs the request-form call synchronously (the async flag is clear) and answers its result.
struct RequestRoute
{
    int32_t opCode = 0;
    int32_t (*run)(NimbarRequest& request) = nullptr;
};

/// Reads the call's arguments back from the operation and runs the parameter-form call synchronously, with no
/// callback; its result. A row may rewrite the operation's code, which is what the callback then receives.
struct OperationRoute
{
    int32_t opCode = 0;
    int32_t (*run)(AsyncRequestImpl& operation) = nullptr;
};

struct ServiceRoutes
{
    std::span<const FrontEndRow> frontEnds;
    std::span<const RequestRoute> requests;
    std::span<const OperationRoute> operations;
};

/// Every service's routes; the list lives in one file to which each service adds its line.
std::span<const ServiceRoutes> AllServiceRoutes();

/// The route of a code, or null.
const RequestRoute* FindRequestRoute(int32_t opCode);
const OperationRoute* FindOperationRoute(int32_t opCode);

}  // namespace nimbar
