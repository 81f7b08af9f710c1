#pragma once

#include "nimbar/core/BaseServiceManager.h"
#include "nimbar/services/WireRow.h"

#include <json/value.h>

#include <initializer_list>
#include <map>
#include <string>

namespace nimbar
{

/// A service manager whose operations are the rows of `ServiceRows.h`. An operation builds one request from its row
/// and its arguments, queues it on the base and blocks the calling thread until the background thread has run it.
/// No manager operation retries, and none may run on the facade's background thread.
class ServiceManager : public BaseServiceManager
{
public:
    /// What came back besides the result code.
    struct Reply
    {
        std::string body;  ///< whole for a data row, cut at the first zero byte for a text row; for a status of 400 or
                           ///< above the status in decimal, for a cancelled request "606"
        std::map<std::string, std::string> headers;  ///< the asked-for reply headers that the reply carried
    };

    /// `url` is the located "host:port".
    ServiceManager(const std::string& url, const std::string& clientId);

    /// Sends the row's request built from `args`, to which "client_id" is added. The result code of the exchange, or
    /// -22 with nothing sent when the row refuses the arguments. `request` is the game's request, whose cancel flag
    /// cancels the transfer.
    int32_t Send(const WireRow& row, Json::Value args, const NimbarRequest* request, Reply* reply,
                 std::initializer_list<const char*> wantedHeaders = {});
};

}  // namespace nimbar
