#pragma once

#include "nimbar/services/ServiceFrontEnd.h"

#include <map>
#include <string>
#include <vector>

namespace nimbar
{

/// The front end of the lobby service (operation codes 5501 to 5503). Rooms come back as lists of response type 15.
/// `FindRooms` needs no token; the request form takes its filters from the request's additional fields.
class Nimbar_Skelda : public ServiceFrontEnd
{
public:
    using List = std::vector<BaseJSONServiceResponse>;
    using Filters = std::map<std::string, std::string>;

    Nimbar_Skelda();

    int32_t FindRooms(NimbarRequest& request);
    int32_t FindRooms(List* list, const Filters& filters, bool async, AsyncRequestCallback callback, void* userData);
    /// Request parameters "filters", "create_command", "name" and "http_room" (bool).
    int32_t QuickJoin(NimbarRequest& request);
    int32_t QuickJoin(int32_t accountType, List* list, const std::string& filters, const std::string& createCommand,
                      const std::string& name, bool httpRoom, bool async, AsyncRequestCallback callback,
                      void* userData);
    /// Request parameters "automatcher", "timeout" and "fill" (unsigned), "filter", "user", "isolated" ("true" when
    /// absent) and "midgame_join".
    int32_t Automatch(NimbarRequest& request);
    int32_t Automatch(int32_t accountType, List* list, const std::string& automatcher, uint32_t timeout,
                      const std::string& filter, const std::string& user, const std::string& isolated, uint32_t fill,
                      const std::string& midgameJoin, bool async, AsyncRequestCallback callback, void* userData);
};

}  // namespace nimbar
