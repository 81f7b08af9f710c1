#pragma once

#include "nimbar/services/ServiceFrontEnd.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nimbar
{

/// The front end of the social-graph service (operation codes 4001 to 4040). Each operation is one row of the
/// service's table and exists as a request form, whose request carries the parameters under the names of the
/// service (for example "connection_type", "target_credential", "group_id", "credential", "limit" as an unsigned
/// number), and as a parameter form, which names another account by its credential type and user name and keeps its
/// arguments, when queued, under the keys of the queued call.
///
/// Kinds are indices: connection types 0 friend, 1 neighbor; request types 0 connection_approval,
/// 1 group_invitation, 2 none; group memberships 0 open, 1 owner_approved, 2 private, 3 member_approved; wall objects
/// 0 accounts, 1 groups, 2 events, 3 game_objects. Reply lists carry response types 5 connections, 6 accounts and
/// members, 10 requests, 11 events, 12 groups, 13 wall posts and feed items, 14 trophies, and 25 account elements.
class Nimbar_Tarrow : public ServiceFrontEnd
{
public:
    using List = std::vector<BaseJSONServiceResponse>;
    using Fields = std::map<std::string, std::string>;

    Nimbar_Tarrow();

    int32_t AddConnection(NimbarRequest& request);
    int32_t AddConnection(int32_t accountType, int32_t connectionType, int32_t targetType,
                          const std::string& targetUser, const std::string& requesterCredential,
                          const std::string& requiredApproval, bool async, AsyncRequestCallback callback,
                          void* userData);
    int32_t DeleteConnection(NimbarRequest& request);
    int32_t DeleteConnection(int32_t accountType, int32_t connectionType, int32_t targetType,
                             const std::string& targetUser, bool async, AsyncRequestCallback callback, void* userData);
    int32_t GetConnection(NimbarRequest& request);
    int32_t GetConnection(int32_t accountType, int32_t connectionType, int32_t targetType,
                          const std::string& targetUser, bool async, AsyncRequestCallback callback, void* userData);
    int32_t ImportConnections(NimbarRequest& request);
    int32_t ImportConnections(int32_t accountType, List* list, int32_t connectionType, int32_t sourceType,
                              const std::string& sourceUser, const std::string& secret, bool async,
                              AsyncRequestCallback callback, void* userData);
    int32_t ImportAccount(NimbarRequest& request);
    int32_t ImportAccount(int32_t accountType, List* list, int32_t sourceType, const std::string& sourceUser,
                          const std::string& secret, const std::string& importType, bool async,
                          AsyncRequestCallback callback, void* userData);
    int32_t ListConnections(NimbarRequest& request);
    int32_t ListConnections(int32_t accountType, int32_t connectionType, List* list, uint32_t limit, uint32_t offset,
                            const std::string& game, bool online, uint32_t secondsSinceLastLogin, bool async,
                            AsyncRequestCallback callback, void* userData);
    int32_t ListRequests(NimbarRequest& request);
    int32_t ListRequests(int32_t accountType, List* list, int32_t requestType, uint32_t limit, uint32_t offset,
                         const std::string& status, bool async, AsyncRequestCallback callback, void* userData);
    int32_t ListSentRequests(NimbarRequest& request);
    int32_t ListSentRequests(int32_t accountType, List* list, int32_t requestType, uint32_t limit, uint32_t offset,
                             bool async, AsyncRequestCallback callback, void* userData);
    int32_t CancelRequest(NimbarRequest& request);
    int32_t CancelRequest(int32_t accountType, const std::string& requestId, bool async, AsyncRequestCallback callback,
                          void* userData);
    int32_t AcceptRequest(NimbarRequest& request);
    int32_t AcceptRequest(int32_t accountType, const std::string& requestId, bool async, AsyncRequestCallback callback,
                          void* userData);
    int32_t RejectRequest(NimbarRequest& request);
    int32_t RejectRequest(int32_t accountType, const std::string& requestId, bool async, AsyncRequestCallback callback,
                          void* userData);
    int32_t IgnoreRequest(NimbarRequest& request);
    int32_t IgnoreRequest(int32_t accountType, const std::string& requestId, bool async, AsyncRequestCallback callback,
                          void* userData);
    int32_t SetAccountInfo(NimbarRequest& request);
    int32_t SetAccountInfo(int32_t accountType, const std::string& userName, const std::string& language,
                           const std::string& country, bool async, AsyncRequestCallback callback, void* userData);
    /// The request form splits an array reply into elements of type 25; the parameter form appends the whole
    /// document as one element of type 6.
    int32_t GetAccountInfo(NimbarRequest& request);
    int32_t GetAccountInfo(int32_t accountType, List* list, int32_t targetType, const std::string& targetUser,
                           bool async, AsyncRequestCallback callback, void* userData);
    int32_t SetStatusLine(NimbarRequest& request);
    int32_t SetStatusLine(int32_t accountType, const std::string& statusLine, bool async, AsyncRequestCallback callback,
                          void* userData);

    int32_t CreateGroup(NimbarRequest& request);
    int32_t CreateGroup(int32_t accountType, List* list, const std::string& name, const std::string& category,
                        const std::string& description, uint32_t memberLimit, const std::string& groupId,
                        int32_t membership, const Fields* fields, bool async, AsyncRequestCallback callback,
                        void* userData);
    int32_t UpdateGroup(NimbarRequest& request);
    int32_t UpdateGroup(int32_t accountType, List* list, const std::string& name, const std::string& category,
                        const std::string& description, uint32_t memberLimit, const std::string& groupId,
                        int32_t membership, const Fields* fields, bool async, AsyncRequestCallback callback,
                        void* userData);
    int32_t DeleteGroup(NimbarRequest& request);
    int32_t DeleteGroup(int32_t accountType, const std::string& groupId, bool async, AsyncRequestCallback callback,
                        void* userData);
    int32_t GetGroup(NimbarRequest& request);
    int32_t GetGroup(int32_t accountType, List* list, const std::string& groupId, bool async,
                     AsyncRequestCallback callback, void* userData);
    int32_t SearchGroups(NimbarRequest& request);
    int32_t SearchGroups(int32_t accountType, List* list, const std::string& category, const std::string& keywords,
                         uint32_t limit, uint32_t offset, bool async, AsyncRequestCallback callback, void* userData);
    int32_t GetGroupMember(NimbarRequest& request);
    int32_t GetGroupMember(int32_t accountType, List* list, const std::string& groupId, int32_t targetType,
                           const std::string& targetUser, bool async, AsyncRequestCallback callback, void* userData);
    int32_t AddGroupMember(NimbarRequest& request);
    int32_t AddGroupMember(int32_t accountType, const std::string& groupId, int32_t targetType,
                           const std::string& targetUser, bool async, AsyncRequestCallback callback, void* userData);
    /// Adds the caller's own account.
    int32_t JoinGroup(int32_t accountType, const std::string& groupId, bool async, AsyncRequestCallback callback,
                      void* userData);
    int32_t RemoveGroupMember(NimbarRequest& request);
    int32_t RemoveGroupMember(int32_t accountType, const std::string& groupId, int32_t targetType,
                              const std::string& targetUser, bool async, AsyncRequestCallback callback, void* userData);
    /// Removes the caller's own account.
    int32_t LeaveGroup(int32_t accountType, const std::string& groupId, bool async, AsyncRequestCallback callback,
                       void* userData);
    int32_t UpdateGroupMember(NimbarRequest& request);
    int32_t UpdateGroupMember(const std::string& groupId, const Fields* fields, int32_t accountType, int32_t targetType,
                              const std::string& targetUser, bool async, AsyncRequestCallback callback, void* userData);
    int32_t ListGroupMembers(NimbarRequest& request);
    int32_t ListGroupMembers(int32_t accountType, List* list, const std::string& groupId, uint32_t limit,
                             uint32_t offset, bool async, AsyncRequestCallback callback, void* userData);

    int32_t CreateEvent(NimbarRequest& request);
    int32_t CreateEvent(int32_t accountType, List* list, const std::string& name, const std::string& description,
                        const std::string& category, const std::string& startDate, const std::string& endDate,
                        const std::string& groupId, const Fields* fields, bool async, AsyncRequestCallback callback,
                        void* userData);
    int32_t UpdateEvent(NimbarRequest& request);
    int32_t UpdateEvent(int32_t accountType, List* list, const std::string& eventId, const std::string& name,
                        const std::string& description, const std::string& category, const std::string& startDate,
                        const std::string& endDate, const std::string& groupId, const Fields* fields, bool async,
                        AsyncRequestCallback callback, void* userData);
    int32_t DeleteEvent(NimbarRequest& request);
    int32_t DeleteEvent(int32_t accountType, const std::string& eventId, bool async, AsyncRequestCallback callback,
                        void* userData);
    int32_t GetEvent(NimbarRequest& request);
    int32_t GetEvent(int32_t accountType, List* list, const std::string& eventId, bool async,
                     AsyncRequestCallback callback, void* userData);
    int32_t SearchEvents(NimbarRequest& request);
    int32_t SearchEvents(int32_t accountType, List* list, const std::string& category, const std::string& status,
                         const std::string& keywords, uint32_t limit, uint32_t offset, bool async,
                         AsyncRequestCallback callback, void* userData);
    int32_t SetEventTournament(NimbarRequest& request);
    int32_t SetEventTournament(int32_t accountType, List* list, const std::string& eventId,
                               const std::string& eventType, const std::string& leaderboard, bool async,
                               AsyncRequestCallback callback, void* userData);
    int32_t AddEventAwards(NimbarRequest& request);
    int32_t AddEventAwards(int32_t accountType, const std::string& eventId, uint32_t startRank, uint32_t endRank,
                           const std::string& gifts, bool async, AsyncRequestCallback callback, void* userData);
    int32_t DeleteEventAwards(NimbarRequest& request);
    int32_t DeleteEventAwards(int32_t accountType, const std::string& eventId, uint32_t startRank, bool async,
                              AsyncRequestCallback callback, void* userData);

    int32_t PostOnWall(NimbarRequest& request);
    int32_t PostOnWall(int32_t accountType, int32_t objectType, const std::string& objectId, const std::string& text,
                       const std::string& language, bool async, AsyncRequestCallback callback, void* userData);
    int32_t GetWall(NimbarRequest& request);
    int32_t GetWall(int32_t accountType, List* list, int32_t objectType, const std::string& objectId,
                    const std::string& sortType, const std::string& language, bool async, AsyncRequestCallback callback,
                    void* userData);
    int32_t GetFeed(NimbarRequest& request);
    int32_t GetFeed(int32_t accountType, List* list, int32_t connectionType, int32_t targetType,
                    const std::string& targetUser, const std::string& language, const std::string& sortType, bool async,
                    AsyncRequestCallback callback, void* userData);
    int32_t AwardTrophy(NimbarRequest& request);
    int32_t AwardTrophy(int32_t accountType, const std::string& trophyId, bool async, AsyncRequestCallback callback,
                        void* userData);
    int32_t ListTrophies(NimbarRequest& request);
    int32_t ListTrophies(int32_t accountType, List* list, int32_t targetType, const std::string& targetUser,
                         const std::string& game, bool async, AsyncRequestCallback callback, void* userData);
    int32_t VoteOnWallPost(NimbarRequest& request);
    int32_t VoteOnWallPost(int32_t accountType, int32_t objectType, const std::string& objectId,
                           const std::string& activityId, const std::string& activityType, bool async,
                           AsyncRequestCallback callback, void* userData);

    /// Downloads a URL on the service's connection; no token.
    int32_t RetrieveFromUrl(NimbarRequest& request);
    int32_t RetrieveFromUrl(const std::string& url, char** data, int32_t* size, bool async,
                            AsyncRequestCallback callback, void* userData);

    static int32_t GetGroupMembershipType(std::string_view text);

protected:
    /// A parameter form names another account as "targetAccountType" and "targetUsername"; this joins them into the
    /// credential that the call's row reads.
    void PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest* request) override;
    std::string ScopeOf(const CallRow& call, const Json::Value& args, bool requestForm) override;
};

}  // namespace nimbar
