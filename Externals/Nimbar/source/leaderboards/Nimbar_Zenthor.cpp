#include "nimbar/leaderboards/Nimbar_Zenthor.h"

#include "nimbar/core/OpCodes.h"
#include "nimbar/leaderboards/Zenthor.h"

#include <cvwebtools/Json.h>

namespace nimbar
{
namespace
{

constexpr CallReply LIST = CallReply::List;
constexpr CallReply NONE = CallReply::None;
constexpr int32_t kEntries = 4;  ///< response type of leaderboard rows

#define ENTRY_OPTIONS "replace_score_if:string expiration_date:string expiration_duration:string"

// clang-format off
constexpr CallRow kCalls[] = {
    {kOpRetriveTopOfLeaderboard, 0, "+sort:bool +name:string +limit:int offset:int=0", "leaderboard_ro", LIST, kEntries},
    {kOpRetrieveLeaderboardAroundArbitraryEntry, 0, "+name:string +entry_name:string +sort:bool +limit:int", "leaderboard_ro", LIST, kEntries},
    {kOpRetrieveLeaderboardAroundEntry, 0, "+sort:bool +name:string +limit:int entry_id:string=me", "leaderboard_ro", LIST, kEntries},
    {kOpClearLeaderboard, 0, "+name:string", "leaderboard_clear", NONE},
    {kOpRetrieveFriendLeaderboard, 0, "+sort:bool +name:string +limit:int +offset:int", "leaderboard_ro|social", LIST, kEntries},
    {kOpPostArbitraryEntry, 0, "+sort:bool +name:string +score:int +display_name:string +entry_name:string +credential:string " ENTRY_OPTIONS, "leaderboard_override|leaderboard", NONE},
    {kOpPostEntry, 0, "+sort:bool +name:string +score:int +display_name:string " ENTRY_OPTIONS, "leaderboard", NONE},
};
// clang-format on

/// The keys under which the parameter forms keep the arguments that their rows read under another name.
constexpr QueuedKey kQueuedKeys[] = {
    {kOpRetriveTopOfLeaderboard, "leaderboard_name", "name"},
    {kOpRetriveTopOfLeaderboard, "isAscendent", "sort"},
    {kOpRetrieveLeaderboardAroundArbitraryEntry, "leaderboard_name", "name"},
    {kOpRetrieveLeaderboardAroundArbitraryEntry, "isAscendent", "sort"},
    {kOpRetrieveLeaderboardAroundEntry, "leaderboard_name", "name"},
    {kOpRetrieveLeaderboardAroundEntry, "isAscendent", "sort"},
    {kOpClearLeaderboard, "leaderboard_name", "name"},
    {kOpRetrieveFriendLeaderboard, "leaderboard_name", "name"},
    {kOpRetrieveFriendLeaderboard, "isAscendent", "sort"},
    {kOpPostArbitraryEntry, "leaderboard_name", "name"},
    {kOpPostArbitraryEntry, "isAscendent", "sort"},
    {kOpPostArbitraryEntry, "for_credential", "credential"},
    {kOpPostArbitraryEntry, "replaceScoreIf", "replace_score_if"},
    {kOpPostEntry, "leaderboard_name", "name"},
    {kOpPostEntry, "isAscendent", "sort"},
    {kOpPostEntry, "replaceScoreIf", "replace_score_if"},
};

std::unique_ptr<BaseServiceManager> MakeZenthor(const std::string& url, const std::string& clientId)
{
    return std::make_unique<Zenthor>(url, clientId);
}

}  // namespace

Nimbar_Zenthor::Nimbar_Zenthor() : ServiceFrontEnd(kSlotLeaderboard, "leaderboard", &MakeZenthor, kCalls, kQueuedKeys)
{
}

void Nimbar_Zenthor::PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest*)
{
    const bool posts = call.opcode == kOpPostArbitraryEntry || call.opcode == kOpPostEntry;
    if (posts && !cvwebtools::json::AsString(cvwebtools::json::Member(args, "expiration_date")).empty())
        args.removeMember("expiration_duration");
}

int32_t Nimbar_Zenthor::RetriveTopOfLeaderboard(NimbarRequest& request)
{
    return RunRequest(kOpRetriveTopOfLeaderboard, request);
}

int32_t Nimbar_Zenthor::RetriveTopOfLeaderboard(int32_t accountType, const std::string& name, List* list,
                                                bool ascending, int32_t offset, int32_t limit, bool async,
                                                AsyncRequestCallback callback, void* userData)
{
    return RunCall(
        kOpRetriveTopOfLeaderboard, accountType,
        MakeArgs({{"leaderboard_name", name}, {"isAscendent", ascending}, {"offset", offset}, {"limit", limit}}),
        {list}, async, callback, userData);
}

int32_t Nimbar_Zenthor::RetrieveLeaderboardAroundArbitraryEntry(NimbarRequest& request)
{
    return RunRequest(kOpRetrieveLeaderboardAroundArbitraryEntry, request);
}

int32_t Nimbar_Zenthor::RetrieveLeaderboardAroundArbitraryEntry(int32_t accountType, const std::string& name,
                                                                List* list, const std::string& entryName,
                                                                bool ascending, int32_t limit, bool async,
                                                                AsyncRequestCallback callback, void* userData)
{
    return RunCall(
        kOpRetrieveLeaderboardAroundArbitraryEntry, accountType,
        MakeArgs({{"leaderboard_name", name}, {"entry_name", entryName}, {"isAscendent", ascending}, {"limit", limit}}),
        {list}, async, callback, userData);
}

int32_t Nimbar_Zenthor::RetrieveLeaderboardAroundEntry(NimbarRequest& request)
{
    return RunRequest(kOpRetrieveLeaderboardAroundEntry, request);
}

int32_t Nimbar_Zenthor::RetrieveLeaderboardAroundEntry(int32_t accountType, const std::string& name, List* list,
                                                       bool ascending, int32_t limit, const std::string& entryId,
                                                       bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(
        kOpRetrieveLeaderboardAroundEntry, accountType,
        MakeArgs({{"leaderboard_name", name}, {"isAscendent", ascending}, {"limit", limit}, {"entry_id", entryId}}),
        {list}, async, callback, userData);
}

int32_t Nimbar_Zenthor::ClearLeaderboard(NimbarRequest& request)
{
    return RunRequest(kOpClearLeaderboard, request);
}

int32_t Nimbar_Zenthor::ClearLeaderboard(int32_t accountType, const std::string& name, bool async,
                                         AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpClearLeaderboard, accountType, MakeArgs({{"leaderboard_name", name}}), {}, async, callback,
                   userData);
}

int32_t Nimbar_Zenthor::RetrieveFriendLeaderboard(NimbarRequest& request)
{
    return RunRequest(kOpRetrieveFriendLeaderboard, request);
}

int32_t Nimbar_Zenthor::RetrieveFriendLeaderboard(int32_t accountType, const std::string& name, List* list,
                                                  bool ascending, int32_t limit, int32_t offset, bool async,
                                                  AsyncRequestCallback callback, void* userData)
{
    return RunCall(
        kOpRetrieveFriendLeaderboard, accountType,
        MakeArgs({{"leaderboard_name", name}, {"isAscendent", ascending}, {"limit", limit}, {"offset", offset}}),
        {list}, async, callback, userData);
}

int32_t Nimbar_Zenthor::PostArbitraryEntry(NimbarRequest& request)
{
    return RunRequest(kOpPostArbitraryEntry, request);
}

int32_t Nimbar_Zenthor::PostArbitraryEntry(int32_t accountType, const std::string& name, const std::string& credential,
                                           const std::string& entryName, const std::string& displayName, int32_t score,
                                           bool ascending, const std::string& replaceScoreIf,
                                           const std::string& expirationDate, const std::string& expirationDuration,
                                           const Fields* fields, bool async, AsyncRequestCallback callback,
                                           void* userData)
{
    return RunCall(kOpPostArbitraryEntry, accountType,
                   MakeArgs({{"leaderboard_name", name},
                             {"for_credential", credential},
                             {"entry_name", entryName},
                             {"display_name", displayName},
                             {"score", score},
                             {"isAscendent", ascending},
                             {"replaceScoreIf", replaceScoreIf},
                             {"expiration_date", expirationDate},
                             {"expiration_duration", expirationDuration},
                             {"fields", FieldsOf(fields)}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Zenthor::PostEntry(NimbarRequest& request)
{
    return RunRequest(kOpPostEntry, request);
}

int32_t Nimbar_Zenthor::PostEntry(int32_t accountType, const std::string& name, const std::string& displayName,
                                  int32_t score, bool ascending, const std::string& replaceScoreIf,
                                  const std::string& expirationDate, const std::string& expirationDuration,
                                  const Fields* fields, bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpPostEntry, accountType,
                   MakeArgs({{"leaderboard_name", name},
                             {"display_name", displayName},
                             {"score", score},
                             {"isAscendent", ascending},
                             {"replaceScoreIf", replaceScoreIf},
                             {"expiration_date", expirationDate},
                             {"expiration_duration", expirationDuration},
                             {"fields", FieldsOf(fields)}}),
                   {}, async, callback, userData);
}

}  // namespace nimbar
