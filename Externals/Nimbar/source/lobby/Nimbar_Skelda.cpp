#include "nimbar/lobby/Nimbar_Skelda.h"

#include "nimbar/core/OpCodes.h"
#include "nimbar/lobby/Skelda.h"

namespace nimbar
{
namespace
{

constexpr int32_t kRooms = 15;  ///< response type of lobby rooms

// clang-format off
constexpr CallRow kCalls[] = {
    {kOpFindRooms, 0, "", nullptr, CallReply::List, kRooms},
    {kOpQuickJoin, 0, "+filters:string +create_command:string name:string http_room:bool", "lobby", CallReply::List, kRooms},
    {kOpAutomatch, 0, "+automatcher:string +timeout:uint +filter:string +user:string isolated:string=true fill:uint midgame_join:string", "lobby", CallReply::List, kRooms},
};
// clang-format on

/// The keys under which the parameter forms keep the arguments that their rows read under another name.
constexpr QueuedKey kQueuedKeys[] = {
    {kOpQuickJoin, "username", "name"},
    {kOpQuickJoin, "isHttpRoom", "http_room"},
};

std::unique_ptr<BaseServiceManager> MakeSkelda(const std::string& url, const std::string& clientId)
{
    return std::make_unique<Skelda>(url, clientId);
}

}  // namespace

Nimbar_Skelda::Nimbar_Skelda() : ServiceFrontEnd(kSlotMatchmaker, "matchmaker", &MakeSkelda, kCalls, kQueuedKeys) {}

int32_t Nimbar_Skelda::FindRooms(NimbarRequest& request)
{
    return RunRequest(kOpFindRooms, request);
}

int32_t Nimbar_Skelda::FindRooms(List* list, const Filters& filters, bool async, AsyncRequestCallback callback,
                                 void* userData)
{
    return RunCall(kOpFindRooms, 0, MakeArgs({{"fields", FieldsOf(&filters)}}), {list}, async, callback, userData);
}

int32_t Nimbar_Skelda::QuickJoin(NimbarRequest& request)
{
    return RunRequest(kOpQuickJoin, request);
}

int32_t Nimbar_Skelda::QuickJoin(int32_t accountType, List* list, const std::string& filters,
                                 const std::string& createCommand, const std::string& name, bool httpRoom, bool async,
                                 AsyncRequestCallback callback, void* userData)
{
    return RunCall(
        kOpQuickJoin, accountType,
        MakeArgs(
            {{"filters", filters}, {"create_command", createCommand}, {"username", name}, {"isHttpRoom", httpRoom}}),
        {list}, async, callback, userData);
}

int32_t Nimbar_Skelda::Automatch(NimbarRequest& request)
{
    return RunRequest(kOpAutomatch, request);
}

int32_t Nimbar_Skelda::Automatch(int32_t accountType, List* list, const std::string& automatcher, uint32_t timeout,
                                 const std::string& filter, const std::string& user, const std::string& isolated,
                                 uint32_t fill, const std::string& midgameJoin, bool async,
                                 AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpAutomatch, accountType,
                   MakeArgs({{"automatcher", automatcher},
                             {"timeout", timeout},
                             {"filter", filter},
                             {"user", user},
                             {"isolated", isolated},
                             {"fill", fill},
                             {"midgame_join", midgameJoin}}),
                   {list}, async, callback, userData);
}

}  // namespace nimbar
