#pragma once

#include "nimbar/services/ServiceFrontEnd.h"

#include <map>
#include <string>
#include <vector>

namespace nimbar
{

/// The front end of the leaderboard service (operation codes 2001 to 2007). Each call exists as a request form, whose
/// request carries the parameters "sort" (bool: ascending), "name", "limit" and "offset" (signed), "entry_id",
/// "entry_name", "score" (signed), "display_name", "credential", "replace_score_if", "expiration_date" and
/// "expiration_duration", and as a parameter form. Replies are lists of response type 4.
class Nimbar_Zenthor : public ServiceFrontEnd
{
public:
    using List = std::vector<BaseJSONServiceResponse>;
    using Fields = std::map<std::string, std::string>;

    Nimbar_Zenthor();

    int32_t RetriveTopOfLeaderboard(NimbarRequest& request);
    int32_t RetriveTopOfLeaderboard(int32_t accountType, const std::string& name, List* list, bool ascending,
                                    int32_t offset, int32_t limit, bool async, AsyncRequestCallback callback,
                                    void* userData);
    int32_t RetrieveLeaderboardAroundArbitraryEntry(NimbarRequest& request);
    int32_t RetrieveLeaderboardAroundArbitraryEntry(int32_t accountType, const std::string& name, List* list,
                                                    const std::string& entryName, bool ascending, int32_t limit,
                                                    bool async, AsyncRequestCallback callback, void* userData);
    /// The request form reads around the caller's own entry ("me") unless "entry_id" is given.
    int32_t RetrieveLeaderboardAroundEntry(NimbarRequest& request);
    int32_t RetrieveLeaderboardAroundEntry(int32_t accountType, const std::string& name, List* list, bool ascending,
                                           int32_t limit, const std::string& entryId, bool async,
                                           AsyncRequestCallback callback, void* userData);
    int32_t ClearLeaderboard(NimbarRequest& request);
    int32_t ClearLeaderboard(int32_t accountType, const std::string& name, bool async, AsyncRequestCallback callback,
                             void* userData);
    int32_t RetrieveFriendLeaderboard(NimbarRequest& request);
    int32_t RetrieveFriendLeaderboard(int32_t accountType, const std::string& name, List* list, bool ascending,
                                      int32_t limit, int32_t offset, bool async, AsyncRequestCallback callback,
                                      void* userData);
    /// Posts on behalf of another credential; an expiration date, when given, is sent in place of the duration.
    int32_t PostArbitraryEntry(NimbarRequest& request);
    int32_t PostArbitraryEntry(int32_t accountType, const std::string& name, const std::string& credential,
                               const std::string& entryName, const std::string& displayName, int32_t score,
                               bool ascending, const std::string& replaceScoreIf, const std::string& expirationDate,
                               const std::string& expirationDuration, const Fields* fields, bool async,
                               AsyncRequestCallback callback, void* userData);
    int32_t PostEntry(NimbarRequest& request);
    int32_t PostEntry(int32_t accountType, const std::string& name, const std::string& displayName, int32_t score,
                      bool ascending, const std::string& replaceScoreIf, const std::string& expirationDate,
                      const std::string& expirationDuration, const Fields* fields, bool async,
                      AsyncRequestCallback callback, void* userData);

protected:
    void PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest* request) override;
};

}  // namespace nimbar
