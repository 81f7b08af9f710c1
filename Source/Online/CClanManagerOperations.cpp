// The clan operations that the menus call: each checks the state, asks whether an equal request still runs, and hands
// one request to the runner. What they achieve comes back through the callback or the listener.

#include "Online/CClanManager.h"

#include "Online/CTrackingManager.h"
#include "cvwebtools/Json.h"

namespace json = cvwebtools::json;

namespace
{

using Fields = std::map<std::string, std::string>;

// Builds the parameters of the clan operations and passes them to runRequest() with the clan
// record, callback and user data. Menu calls name a clan by id, which getClan() turns into a
// shared record; the reply handlers call some of the same methods again to fetch members, profiles
// or the wall. A call that fails its first checks returns without telling its callback. Leaving
// can take several steps: leaveClanRecord() sets m_leaving and may have to delete the clan or hand
// it over first, and the reply handlers clear the flag as the chain goes on or fails.
constexpr const char* kCategory = "clan";
/// The social service's wall-object kind "groups".
constexpr int32_t kGroupWall = 1;
constexpr const char* kWallLanguage = "en";
// "credential" must stay in this list: onMemberProfiles() uses it to find the player among the
// members, and leaveClanRecord() names the new owner by it.
constexpr const char* kMemberFields = "credential,_display_name,_rating,_rating_group";
constexpr const char* kMe = "me";

/// Search masks: the group read, member list and member profiles together; create and join together.
constexpr uint32_t kMemberDataMask = 0x2000b;
constexpr uint32_t kJoinMask = 0x10009;

constexpr int32_t kWallPostAction = 113581;

// An empty search object, for operations where the type and the clan id alone decide whether an
// equal request runs. The static outlives the call, so a reference to it can be returned.
const Json::Value& NoParams()
{
    static const Json::Value kNone(Json::objectValue);
    return kNone;
}

// Returned by value, so that callers can add keys of their own, as joining and leaving do with
// "credential".
Json::Value GroupParams(const CClan& clan)
{
    Json::Value params(Json::objectValue);
    params["group_id"] = clan.getId();
    return params;
}

}  // namespace

void CClanManager::createClan(const std::string& name, int32_t membership, int32_t logo, int32_t color1, int32_t color2,
                              ClanRequestCallback callback, void* userData)
{
    if (hasMyClan() || name.empty())
        return;
    // The clan id is empty in this search because a clan that is still to be created has none.
    if (!findRunningRequests(CLAN_REQUEST_CREATE_GROUP, {}, NoParams()).empty())
        return;
    Json::Value params(Json::objectValue);
    params["name"] = name;
    params["category"] = kCategory;
    params["member_limit"] = Json::UInt(kMemberLimit);
    params["membership"] = membership;
    Fields fields{
        {"_logo", std::to_string(logo)}, {"_color1", std::to_string(color1)}, {"_color2", std::to_string(color2)}};
    // No clan record goes along; onClanCreated() makes one from the reply.
    runRequest(CLAN_REQUEST_CREATE_GROUP, std::move(params), std::move(fields), {}, callback, userData, 0);
}

// The owner test sits here and not in editClanRecord(), because leaveClanRecord() uses that method
// too, for the hand-over.
void CClanManager::editClan(const std::string& name, const std::string& owner, int32_t membership, int32_t logo,
                            int32_t color1, int32_t color2, ClanRequestCallback callback, void* userData)
{
    if (!m_initialized || !m_myClan || !m_isOwner)
        return;
    // Passes a shared pointer of its own, so the record outlives a reset of m_myClan during the
    // call.
    editClanRecord(boost::shared_ptr<CClan>(m_myClan), name, owner, membership, logo, color1, color2, callback,
                   userData);
}

// Empty strings and negative numbers mean "keep". The params are always complete, with the clan's
// current name and membership where nothing new is given, while the fields hold just what is to
// change. With neither a change nor a new owner, nothing is sent.
void CClanManager::editClanRecord(const boost::shared_ptr<CClan>& clan, const std::string& name,
                                  const std::string& owner, int32_t membership, int32_t logo, int32_t color1,
                                  int32_t color2, ClanRequestCallback callback, void* userData)
{
    if (!clan || !clan->isValid())
        return;
    if (!findRunningRequests(CLAN_REQUEST_UPDATE_GROUP, clan->getId(), NoParams()).empty())
        return;
    bool changed = false;
    Json::Value params(Json::objectValue);
    Fields fields;
    params["category"] = kCategory;
    if (!owner.empty())
    {
        // A given owner counts as a change without being compared with the current one. The
        // hand-over of a leave depends on this, as it passes nothing else.
        fields["owner"] = owner;
        changed = true;
    }
    const bool newName = !name.empty() && name != clan->getName();
    params["name"] = newName ? name : clan->getName();
    changed = changed || newName;
    params["group_id"] = clan->getId();
    params["member_limit"] = Json::UInt(kMemberLimit);
    const bool newMembership = membership >= 0 && membership != clan->getMembership();
    params["membership"] = newMembership ? membership : clan->getMembership();
    changed = changed || newMembership;
    // Each entry pairs the wanted value with the current one. With color1 7 against a current 3, a
    // logo equal to the current one and color2 -1, only "_color1" is sent, as "7".
    const std::pair<const char*, std::pair<int32_t, int32_t>> looks[] = {{"_logo", {logo, clan->getLogo()}},
                                                                         {"_color1", {color1, clan->getColor1()}},
                                                                         {"_color2", {color2, clan->getColor2()}}};
    for (const auto& [key, values] : looks)
        if (values.first >= 0 && values.first != values.second)
        {
            fields[key] = std::to_string(values.first);
            changed = true;
        }
    if (!changed)
        return;
    runRequest(CLAN_REQUEST_UPDATE_GROUP, std::move(params), std::move(fields), clan, callback, userData, 0);
}

void CClanManager::requestClanInfo(const std::string& clanId, ClanRequestCallback callback, void* userData)
{
    if (!clanId.empty())
        requestGroup(getClan(clanId, 0), callback, userData);
}

void CClanManager::requestClanDetails(const std::string& clanId, ClanRequestCallback callback, void* userData)
{
    if (!clanId.empty())
        requestMembers(getClan(clanId, 0), callback, userData);
}

void CClanManager::requestGroup(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback, void* userData)
{
    // An id is enough here, unlike in requestMembers(), since this read is what fills a record
    // that is not valid yet.
    if (!clan || clan->getId().empty())
        return;
    if (!findRunningRequests(CLAN_REQUEST_GET_GROUP, clan->getId(), NoParams()).empty())
        return;
    runRequest(CLAN_REQUEST_GET_GROUP, GroupParams(*clan), {}, clan, callback, userData, 0);
}

void CClanManager::requestMembers(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback, void* userData)
{
    if (!clan || !clan->isValid())
        return;
    // The mask also covers a running group read, whose reply starts the member requests by itself
    // through requestMemberData().
    if (!findRunningRequests(kMemberDataMask, clan->getId(), NoParams()).empty())
        return;
    runRequest(CLAN_REQUEST_LIST_MEMBERS, GroupParams(*clan), {}, clan, callback, userData, 0);
}

void CClanManager::requestMemberProfiles(const Json::Value& members, const boost::shared_ptr<CClan>& clan,
                                         ClanRequestCallback callback, void* userData)
{
    // An empty member list ends the chain here, with no request and no report of its own.
    if (!clan || !clan->isValid() || json::ArraySize(members) == 0)
        return;
    if (!findRunningRequests(kMemberDataMask, clan->getId(), NoParams()).empty())
        return;
    std::string credentials;
    // Joins the credentials with commas, so "a" and "b" become "a,b". onMemberProfiles() splits
    // this same string again to see whether the player was among those asked for.
    for (size_t i = 0; i < json::ArraySize(members); ++i)
        credentials += (i == 0 ? "" : ",") + json::AsString(json::Member(json::Element(members, i), "credential"));
    Json::Value params(Json::objectValue);
    params["include_fields"] = kMemberFields;
    params["credentials"] = credentials;
    runRequest(CLAN_REQUEST_MEMBER_PROFILES, std::move(params), {}, clan, callback, userData, 0);
}

void CClanManager::requestWall(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback, void* userData)
{
    if (!clan || clan->getId().empty())
        return;
    if (!findRunningRequests(CLAN_REQUEST_GET_WALL, clan->getId(), NoParams()).empty())
        return;
    Json::Value params(Json::objectValue);
    params["object_type"] = kGroupWall;
    params["object_id"] = clan->getId();
    runRequest(CLAN_REQUEST_GET_WALL, std::move(params), {}, clan, callback, userData, 0);
}

// The record is passed along even if its data has not arrived; onJoined() then parks the finished
// join on it until the clan has been read.
void CClanManager::joinClan(const std::string& clanId, ClanRequestCallback callback, void* userData)
{
    if (hasMyClan() || clanId.empty())
        return;
    const boost::shared_ptr<CClan> clan = getClan(clanId, 1);
    if (!findRunningRequests(kJoinMask, clan->getId(), NoParams()).empty())
        return;
    Json::Value params = GroupParams(*clan);
    params["credential"] = kMe;
    runRequest(CLAN_REQUEST_JOIN, std::move(params), {}, clan, callback, userData, 0);
}

void CClanManager::leaveClan(ClanRequestCallback callback, void* userData)
{
    if (hasMyClan())
        leaveClanRecord(getClan({}, 0), callback, userData);
}

// Chooses between three ways out. Whoever is not the owner simply leaves, an owner who is alone
// deletes the clan, and an owner with other members first hands it over, after which
// onClanUpdated() calls this method again.
void CClanManager::leaveClanRecord(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback, void* userData)
{
    // The exchange comes last in the condition, so an unusable clan never sets m_leaving. If the
    // flag was already set, a leave is under way and this call does nothing.
    if (!clan || !clan->isValid() || std::exchange(m_leaving, true))
        return;
    // The lookup with an empty credential is also what the reply handlers store in m_isOwner; when
    // it finds nothing, the player can go without a hand-over.
    if (!clan->findMember({}))
    {
        Json::Value params = GroupParams(*clan);
        params["credential"] = kMe;
        runRequest(CLAN_REQUEST_LEAVE, std::move(params), {}, clan, callback, userData, 0);
        return;
    }
    if (clan->getMemberCount() == 1)
    {
        deleteClan(clan, callback, userData);
        return;
    }
    if (!clan->areMembersLoaded())
    {
        // No leave is under way after this, so the flag is dropped and the player can try again
        // once the members have arrived.
        m_leaving = false;
        runRequest(CLAN_REQUEST_LEAVE, Json::Value(Json::objectValue), {}, clan, callback, userData, kLeaveNotReady);
        return;
    }
    // A count of 1 was dealt with above, so this catches 0; the hand-over below needs both
    // getMember(0) and getMember(1).
    if (clan->getMemberCount() < 2)
    {
        // Loaded and alone after all: nobody to hand the clan to.
        deleteClan(clan, callback, userData);
        return;
    }
    // The clan goes to the highest-rated member who is not the owner; the update's reply then leaves it.
    std::string heir = clan->getMember(0)->getCredential();
    // onMemberProfiles() has sorted the members by rating. In the order owner, B, C the heir is B;
    // in the order B, owner, C it is B as well.
    if (heir == clan->getOwnerCredential())
        heir = clan->getMember(1)->getCredential();
    // editClanRecord() returns nothing and may give up silently, for instance while another update
    // runs, so a longer request list is the sign that the hand-over went out.
    const size_t requestsBefore = m_requests.size();
    editClanRecord(clan, {}, heir, -1, -1, -1, -1, callback, userData);
    // A hand-over that could not be sent must not keep the player from leaving again.
    if (m_requests.size() == requestsBefore)
        m_leaving = false;
}

void CClanManager::deleteClan(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback, void* userData)
{
    if (!clan)
        return;
    if (!findRunningRequests(CLAN_REQUEST_DELETE_GROUP, clan->getId(), NoParams()).empty())
    {
        // A delete is already on its way, so the flag that leaveClanRecord() has just set is taken
        // back.
        m_leaving = false;
        return;
    }
    runRequest(CLAN_REQUEST_DELETE_GROUP, GroupParams(*clan), {}, clan, callback, userData, 0);
}

void CClanManager::addMember(const std::string& credential, ClanRequestCallback callback, void* userData)
{
    if (hasMyClan() && !credential.empty())
        changeMember(CLAN_REQUEST_ADD_MEMBER, credential, callback, userData);
}

void CClanManager::removeMember(const std::string& credential, ClanRequestCallback callback, void* userData)
{
    if (hasMyClan() && !credential.empty() && m_isOwner)
        changeMember(CLAN_REQUEST_REMOVE_MEMBER, credential, callback, userData);
}

// Both callers test hasMyClan() first, because the player's own clan is used here without a null
// check.
void CClanManager::changeMember(uint32_t type, const std::string& credential, ClanRequestCallback callback,
                                void* userData)
{
    const boost::shared_ptr<CClan> clan = getClan({}, 0);
    if (!clan->isValid())
        return;
    // The credential is part of the search, so requests for two different members can run side by
    // side, while a repeat for the same member is dropped.
    Json::Value search(Json::objectValue);
    search["credential"] = credential;
    if (!findRunningRequests(type, clan->getId(), search).empty())
        return;
    Json::Value params = GroupParams(*clan);
    params["credential"] = credential;
    runRequest(type, std::move(params), {}, clan, callback, userData, 0);
}

// Does not look for a running post, so two messages in a row both go out. If the wall is being
// watched, onWallPosted() reads it again after the reply.
void CClanManager::postOnWall(const std::string& text, const std::string& clanId, ClanRequestCallback callback,
                              void* userData)
{
    if (text.empty())
        return;
    const boost::shared_ptr<CClan> clan = getClan(clanId, 0);
    if (!clan || clan->getId().empty())
        return;
    Json::Value params(Json::objectValue);
    params["object_type"] = kGroupWall;
    params["object_id"] = clan->getId();
    params["text"] = text;
    params["language"] = kWallLanguage;
    runRequest(CLAN_REQUEST_POST_ON_WALL, std::move(params), {}, clan, callback, userData, 0);
    // Counted when the request is handed over, whatever the reply will be.
    trackClanAction(kWallPostAction, TrackingFriendTypeOther);
}

// Sends no wall request itself; updateClanRecord() reads the wall from time to time while the clan
// is marked as watched.
void CClanManager::watchWall(const std::string& clanId, bool enable, ClanRequestCallback callback, void* userData)
{
    const boost::shared_ptr<CClan> clan = getClan(clanId, 1, callback, userData);
    clan->watchWall(enable, kWallPeriodMs);
}

void CClanManager::acceptRequest(const std::string& requestId, ClanRequestCallback callback, void* userData)
{
    if (hasMyClan() || requestId.empty())
        return;
    Json::Value params(Json::objectValue);
    params["request_id"] = requestId;
    // The invitation's clan goes along because onInvitationAccepted() treats the reply as a join
    // and needs the record to make it the player's clan.
    runRequest(CLAN_REQUEST_ACCEPT_REQUEST, std::move(params), {}, getInvitationClan(requestId), callback, userData, 0);
}

// Unlike accepting, this is open to a player who already has a clan.
void CClanManager::ignoreRequest(const std::string& requestId, ClanRequestCallback callback, void* userData)
{
    if (requestId.empty())
        return;
    Json::Value params(Json::objectValue);
    params["request_id"] = requestId;
    runRequest(CLAN_REQUEST_IGNORE_REQUEST, std::move(params), {}, getInvitationClan(requestId), callback, userData, 0);
}
