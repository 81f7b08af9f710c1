#pragma once

#include "nimbar/core/Callbacks.h"
#include "nimbar/core/FrontEnd.h"
#include "nimbar/core/NimbarSimpleEventDispatcher.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nimbar
{

class BaseJSONServiceResponse;

/// The configuration service's front end (operation 6501).
class Nimbar_Quorra : public FrontEnd, public NimbarSimpleEventDispatcher<std::string>
{
public:
    Nimbar_Quorra();

    int32_t StartService();
    int32_t Authorize(int32_t credentialType, const std::string& scope);
    /// Fills `reply` with the document (one element per entry of a top-level array), response type 26. 304 leaves it
    /// untouched. With the async flag it queues the call and the callback gets 6501 and the result.
    int32_t GetConfig(int32_t credentialType, const std::string& etag, std::vector<BaseJSONServiceResponse>* reply,
                      const std::string& profileName, const std::string& clustersSpace, const std::string& selector,
                      const std::string& now, bool async, AsyncRequestCallback callback, void* userData);
    /// The ETag of the last document; empty before the service started.
    int32_t GetConfigEtag(std::string& etag);
};

}  // namespace nimbar
