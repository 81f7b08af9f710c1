#pragma once

#include "App/Core/LazySingleton.h"
#include "Online/CClan.h"

#include <boost/shared_ptr.hpp>
#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct OnlineReply;

/// The type of a clan request: one operation bit of the low 16 bits and a category bit, 0x10000 for writes and
/// 0x20000 for reads. A search mask is an OR of operation bits.
enum EClanRequestType : uint32_t
{
    CLAN_REQUEST_CREATE_GROUP = 0x10001,
    CLAN_REQUEST_UPDATE_GROUP = 0x10002,
    CLAN_REQUEST_ADD_MEMBER = 0x10004,
    CLAN_REQUEST_JOIN = 0x10008,
    CLAN_REQUEST_LEAVE = 0x10010,
    CLAN_REQUEST_REMOVE_MEMBER = 0x10020,
    CLAN_REQUEST_DELETE_GROUP = 0x10040,
    CLAN_REQUEST_LIST_JOIN_REQUESTS = 0x10080,
    CLAN_REQUEST_ACCEPT_REQUEST = 0x10100,
    CLAN_REQUEST_REJECT_REQUEST = 0x10200,
    CLAN_REQUEST_IGNORE_REQUEST = 0x10400,
    CLAN_REQUEST_POST_LEADERBOARD_ENTRY = 0x10800,
    CLAN_REQUEST_GET_GROUP = 0x20001,
    CLAN_REQUEST_LIST_MEMBERS = 0x20002,
    CLAN_REQUEST_GET_WALL = 0x20004,
    CLAN_REQUEST_MEMBER_PROFILES = 0x20008,
    CLAN_REQUEST_POST_ON_WALL = 0x20010,
    CLAN_REQUEST_WALL_POSTER_PROFILES = 0x20020,
};

/// What a request's callback is given besides its type and result.
struct SClanCallbackData
{
    void* userData = nullptr;  ///< the caller's; the listener's when the caller gave none
    std::string target;        ///< the "credential" or "request_id" that the request was about; empty for others
};

/// Told once when a clan request has finished: (type, result, the clan it was about, its callback data). The result
/// is 0, the service's or the client's error code, or -765432 for a leave that could not start.
using ClanRequestCallback = void (*)(int32_t type, int32_t result, boost::shared_ptr<CClan> clan,
                                     boost::shared_ptr<SClanCallbackData> data);

/// One request of the running list.
struct SClanRequest
{
    enum State : int32_t
    {
        kCreated = 0,
        kSent = 1,
        kHandling = 2,
        kDone = 3,
    };

    int32_t state = kCreated;
    int32_t number = 0;  ///< ties the online reply back to the record
    int32_t opCode = 0;  ///< the service operation it was sent as; 0 when it never was
    Json::Value params{Json::objectValue};
    std::map<std::string, std::string> fields;  ///< free fields beside the parameters, by key
    boost::shared_ptr<CClan> clan;
    uint32_t type = 0;
    ClanRequestCallback callback = nullptr;
    boost::shared_ptr<SClanCallbackData> data;
};

/// The teams that players found and join: the player's own clan, a cache of clans by id, the invitations, and the
/// running list of requests to the social-graph service.
///
/// Game thread only: requests go through the online manager, and their replies come back through its router, so
/// no lock guards the records. Only one request of a kind runs at a time: an operation asked for while an equal one
/// runs does nothing. The service, not this client, decides who may edit, remove, post or hand over.
class CClanManager : public LazySingleton<CClanManager>
{
public:
    /// The result reported for a leave by an owner whose member list has not arrived.
    static constexpr int32_t kLeaveNotReady = -765432;
    static constexpr uint32_t kJoinRequestPeriodMs = 300000;
    static constexpr uint32_t kPurgePeriodMs = 5000;
    static constexpr uint32_t kWallPeriodMs = 120000;
    /// The periodic listings and wall reads restart at a random time below this, so that they do not come in step.
    static constexpr uint32_t kTimerRestartSpreadMs = 5000;
    static constexpr int32_t kMemberLimit = 20;

    CClanManager();
    virtual ~CClanManager();

    // State (CClanManager.cpp)

    void setActive() { m_active = true; }
    void setInactive() { m_active = false; }
    bool isInitialized() const { return m_initialized; }
    bool isMyClanRequested() const { return m_myClanRequested; }
    bool isRemovedFromClan() const { return m_removedFromClan; }
    void setListener(ClanRequestCallback listener, void* userData);
    void clearListener();
    /// The record of a clan, made when it is not cached; refresh 1 reads it when it is unread or older than 30 s.
    /// An empty id gives the player's clan, or one shared invalid record when he has none.
    boost::shared_ptr<CClan> getClan(const std::string& clanId, int32_t refresh = 0,
                                     ClanRequestCallback callback = nullptr, void* userData = nullptr);
    /// The player's online profile has arrived; runs once.
    void requestMyClan(const std::string& clanId);
    void requestJoinRequests(ClanRequestCallback callback, void* userData);
    void update(uint32_t dtMs);
    /// The pending requests that the mask, the clan id and the parameters select; empty when none runs.
    std::vector<boost::shared_ptr<SClanRequest>> findRunningRequests(uint32_t mask, const std::string& clanId,
                                                                     const Json::Value& params) const;
    void runRequest(uint32_t type, Json::Value params, std::map<std::string, std::string> fields,
                    boost::shared_ptr<CClan> clan, ClanRequestCallback callback, void* userData, int32_t presetResult);
    /// A finished request of this manager, from the online manager's router.
    void onRequestFinished(const OnlineReply& reply);
    void storeClan(boost::shared_ptr<CClan> clan);
    boost::shared_ptr<CClan> findCachedClan(const std::string& clanId) const;
    int32_t getInvitationCount() const { return static_cast<int32_t>(m_invitations.size()); }
    const std::vector<boost::shared_ptr<CClanInvitation>>& getInvitations() const { return m_invitations; }
    boost::shared_ptr<CClanInvitation> findInvitation(const std::string& requestId) const;
    boost::shared_ptr<CClan> getInvitationClan(const std::string& requestId) const;
    const std::vector<boost::shared_ptr<SClanRequest>>& getRequests() const { return m_requests; }

    // Operations (CClanManagerOperations.cpp)

    bool hasMyClan() const { return m_initialized && m_myClan; }
    bool isMyClanOwner() const { return m_isOwner; }
    boost::shared_ptr<CClan> getMyClan() const { return m_myClan; }
    void createClan(const std::string& name, int32_t membership, int32_t logo, int32_t color1, int32_t color2,
                    ClanRequestCallback callback, void* userData);
    void editClan(const std::string& name, const std::string& owner, int32_t membership, int32_t logo, int32_t color1,
                  int32_t color2, ClanRequestCallback callback, void* userData);
    void requestClanInfo(const std::string& clanId, ClanRequestCallback callback, void* userData);
    void requestClanDetails(const std::string& clanId, ClanRequestCallback callback, void* userData);
    void joinClan(const std::string& clanId, ClanRequestCallback callback, void* userData);
    void leaveClan(ClanRequestCallback callback, void* userData);
    void addMember(const std::string& credential, ClanRequestCallback callback, void* userData);
    void removeMember(const std::string& credential, ClanRequestCallback callback, void* userData);
    void postOnWall(const std::string& text, const std::string& clanId, ClanRequestCallback callback, void* userData);
    void watchWall(const std::string& clanId, bool enable, ClanRequestCallback callback, void* userData);
    void acceptRequest(const std::string& requestId, ClanRequestCallback callback, void* userData);
    void ignoreRequest(const std::string& requestId, ClanRequestCallback callback, void* userData);

    void editClanRecord(const boost::shared_ptr<CClan>& clan, const std::string& name, const std::string& owner,
                        int32_t membership, int32_t logo, int32_t color1, int32_t color2, ClanRequestCallback callback,
                        void* userData);
    void requestGroup(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback, void* userData);
    void requestMembers(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback, void* userData);
    void requestMemberProfiles(const Json::Value& members, const boost::shared_ptr<CClan>& clan,
                               ClanRequestCallback callback, void* userData);
    void requestWall(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback, void* userData);
    void leaveClanRecord(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback, void* userData);
    void deleteClan(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback, void* userData);

    // Replies (CClanManagerReplies.cpp)

    void dispatchReply(const boost::shared_ptr<SClanRequest>& record, int32_t result, const OnlineReply* reply);
    void reportResult(uint32_t type, int32_t result, const boost::shared_ptr<SClanCallbackData>& data,
                      const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback) const;
    void updateClanRecord(const boost::shared_ptr<CClan>& clan, uint32_t dtMs);
    void requestMemberData(const Json::Value& group, const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback,
                           void* userData);
    void requestWallPosterProfiles(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback, void* userData);
    void forgetMyClan();

private:
    static void onMyClanReply(int32_t type, int32_t result, boost::shared_ptr<CClan> clan,
                              boost::shared_ptr<SClanCallbackData> data);
    void purgeFinishedRequests(uint32_t dtMs);
    void updateClans(uint32_t dtMs);

    void onClanCreated(const SClanRequest& record, const Json::Value& group);
    void onClanUpdated(const SClanRequest& record, const Json::Value& group);
    void onClanDeleted();
    void onClanRead(const SClanRequest& record, const Json::Value& group);
    void onJoined(const boost::shared_ptr<SClanRequest>& record);
    void onMemberProfiles(const SClanRequest& record, const std::vector<Json::Value>& profiles);
    void onWallPosterProfiles(const SClanRequest& record, const std::vector<Json::Value>& profiles);
    void onWallRead(const SClanRequest& record, const std::vector<Json::Value>& posts);
    void onInvitationsListed(const std::vector<Json::Value>& requests);
    void onMembersListed(const SClanRequest& record, const std::vector<Json::Value>& members);
    void onWallPosted(const SClanRequest& record);
    void onInvitationAccepted(const boost::shared_ptr<SClanRequest>& record);
    void onInvitationIgnored();
    void trackMemberAdded(const std::string& credential) const;
    void trackMemberRemoved(const std::string& credential) const;
    void onLeft();
    /// Adds or removes a member of the player's clan, unless the same change runs already.
    void changeMember(uint32_t type, const std::string& credential, ClanRequestCallback callback, void* userData);
    void trackClanAction(int32_t action, int32_t friendType) const;
    void tellOnlineProfile() const;
    /// The social post of a team that the player has created or joined.
    static void postJoinedTeam(const CClan& clan);

    bool m_active = false;
    bool m_initialized = false;
    bool m_myClanRequested = false;
    bool m_leaving = false;
    boost::shared_ptr<CClan> m_myClan;
    bool m_isOwner = false;
    bool m_removedFromClan = false;
    uint32_t m_joinRequestTimer = 0;  ///< ms towards the next listing of the invitations
    std::vector<boost::shared_ptr<CClanInvitation>> m_invitations;
    std::vector<boost::shared_ptr<CClan>> m_clans;  ///< one record per id
    boost::shared_ptr<CClan> m_noClan;              ///< what a player without a clan is given for his own
    ClanRequestCallback m_listener = nullptr;
    void* m_listenerData = nullptr;
    std::vector<boost::shared_ptr<SClanRequest>> m_requests;  ///< in the order sent
    uint32_t m_purgeTimer = 0;                                ///< ms
    int32_t m_nextRequestNumber = 1;
};

/// Highest rating first.
bool compareMembersByRating(const boost::shared_ptr<CClanMember>& a, const boost::shared_ptr<CClanMember>& b);
