#pragma once

#include "nimbar/core/Callbacks.h"
#include "nimbar/core/FrontEnd.h"

#include <cstdint>
#include <string>

namespace nimbar
{

class NimbarRequest;

/// The locator's front end (operation codes 3001 to 3003). Every call answers -21 while the client is not
/// initialised; with the async flag (or a request's async flag) it queues itself and answers at once.
class Nimbar_Lumeth : public FrontEnd
{
public:
    Nimbar_Lumeth();

    /// The reply is a number: the time, -1 after a failed request, 0 while the locator has no URL.
    int32_t GetServerTime(NimbarRequest& request);
    int32_t GetServerTime(int64_t* time, bool async, AsyncRequestCallback callback, void* userData);
    /// "serviceName" (a string) and optionally "accountType" (an integer); the reply is the address as text.
    int32_t GetServiceUrl(NimbarRequest& request);
    int32_t GetServiceUrl(const std::string& serviceName, std::string* url, bool async, AsyncRequestCallback callback,
                          void* userData);
    int32_t GetServiceUrlForCredential(int32_t credentialType, const std::string& serviceName, std::string* url,
                                       bool async, AsyncRequestCallback callback, void* userData);

    int32_t CancelAllRequests(int32_t mode) override;
};

}  // namespace nimbar
