/*
 * Hands out shared clan records and runs the requests that fill them. runRequest lists a numbered
 * record and sends it through the online manager; onRequestFinished finds the record again by that
 * number and passes it to dispatchReply. A clan returned by getClan can therefore still be invalid
 * and change later under its holder. requestMyClan has to run first, since update does nothing
 * until then. While the manager is active, update repeats the invitation listing, drops finished
 * requests and visits each cached clan.
 */
#include "Online/CClanManager.h"

#include "Online/COnlineManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/Json.h"
#include "ombrel/Timer.h"

#include <algorithm>
#include <cstdlib>

namespace json = cvwebtools::json;

namespace
{

/// The service operation of each request type, and the parameter that the callback data names.
struct RequestRoute
{
    uint32_t type;
    int32_t opCode;
    const char* target;
};

// Adding a member and joining share one service operation, as do leaving and removing, so a reply
// has to be told apart by the record's type and not by its operation code.
constexpr RequestRoute kRoutes[] = {
    {CLAN_REQUEST_CREATE_GROUP, OnlineOp::kCreateGroup, nullptr},
    {CLAN_REQUEST_UPDATE_GROUP, OnlineOp::kUpdateGroup, nullptr},
    {CLAN_REQUEST_ADD_MEMBER, OnlineOp::kAddGroupMember, "credential"},
    {CLAN_REQUEST_JOIN, OnlineOp::kAddGroupMember, "credential"},
    {CLAN_REQUEST_LEAVE, OnlineOp::kRemoveGroupMember, "credential"},
    {CLAN_REQUEST_REMOVE_MEMBER, OnlineOp::kRemoveGroupMember, "credential"},
    {CLAN_REQUEST_DELETE_GROUP, OnlineOp::kDeleteGroup, nullptr},
    {CLAN_REQUEST_LIST_JOIN_REQUESTS, OnlineOp::kListRequests, nullptr},
    {CLAN_REQUEST_ACCEPT_REQUEST, OnlineOp::kAcceptRequest, "request_id"},
    {CLAN_REQUEST_REJECT_REQUEST, OnlineOp::kRejectRequest, "request_id"},
    {CLAN_REQUEST_IGNORE_REQUEST, OnlineOp::kIgnoreRequest, "request_id"},
    {CLAN_REQUEST_POST_LEADERBOARD_ENTRY, OnlineOp::kPostArbitraryEntry, nullptr},
    {CLAN_REQUEST_GET_GROUP, OnlineOp::kGetGroup, nullptr},
    {CLAN_REQUEST_LIST_MEMBERS, OnlineOp::kListGroupMembers, nullptr},
    {CLAN_REQUEST_GET_WALL, OnlineOp::kGetWall, nullptr},
    {CLAN_REQUEST_MEMBER_PROFILES, OnlineOp::kReadProfiles, nullptr},
    {CLAN_REQUEST_POST_ON_WALL, OnlineOp::kPostOnWall, nullptr},
    {CLAN_REQUEST_WALL_POSTER_PROFILES, OnlineOp::kReadProfiles, nullptr},
};

const RequestRoute* FindRoute(uint32_t type)
{
    // The whole value is compared, category bit included: 0x10001 creates a group and 0x20001
    // reads one, and they share the operation bit.
    const auto found = std::ranges::find(kRoutes, type, &RequestRoute::type);
    return found == std::end(kRoutes) ? nullptr : found;
}

/// The parameter of the router's copy that names the request's record.
constexpr const char* kRecordKey = "clan_request";
/// The social service's request type of an invitation into a group.
constexpr int32_t kGroupInvitation = 1;
/// The mask that any request type matches.
constexpr uint32_t kAnyType = 1;

bool IsPending(const SClanRequest& request)
{
    return request.state == SClanRequest::kCreated || request.state == SClanRequest::kSent;
}

}  // namespace

bool compareMembersByRating(const boost::shared_ptr<CClanMember>& a, const boost::shared_ptr<CClanMember>& b)
{
    // Equal ratings compare false both ways, which std::sort needs of a comparator; neither
    // pointer may be null.
    return a->getRating() > b->getRating();
}

// This record starts with an empty id, for which a refresh in getClan sends no request.
CClanManager::CClanManager() : m_noClan(new CClan) {}

CClanManager::~CClanManager() = default;

void CClanManager::setListener(ClanRequestCallback listener, void* userData)
{
    m_listener = listener;
    m_listenerData = userData;
}

void CClanManager::clearListener()
{
    m_listener = nullptr;
    m_listenerData = nullptr;
}

// Looks at the player's own clan before the cache, so its id gives m_myClan even if storeClan has
// put another record there. The callback is used only when a read starts; for a fresh record, or
// without refresh 1, it is dropped.
boost::shared_ptr<CClan> CClanManager::getClan(const std::string& clanId, int32_t refresh, ClanRequestCallback callback,
                                               void* userData)
{
    boost::shared_ptr<CClan> clan;
    if (clanId.empty())
        clan = m_myClan ? m_myClan : m_noClan;
    else if (m_initialized && m_myClan && m_myClan->getId() == clanId)
        clan = m_myClan;
    else if (!(clan = findCachedClan(clanId)))
    {
        // An unknown id gets an invalid record holding just the id. Caching it at once makes later
        // calls share it, and a refresh finds it invalid and reads it.
        clan = boost::shared_ptr<CClan>(new CClan(clanId));
        m_clans.push_back(clan);
    }
    if (refresh != 1)
        return clan;
    // A record filled at 100000 ms is still good at 130000 and is read again at 130001.
    if (clan->isValid() && ombrel::timer::getRealTime() - clan->getFillTime() > CClan::kFreshMs)
    {
        clan->setValid(false);
        requestGroup(clan, callback, userData);
    }
    else if (!clan->isValid() && !clan->getId().empty())
        requestGroup(clan, callback, userData);
    return clan;
}

void CClanManager::requestMyClan(const std::string& clanId)
{
    if (m_initialized)
        return;
    requestJoinRequests(nullptr, nullptr);
    if (!clanId.empty())
    {
        m_myClan = getClan(clanId, 1, &CClanManager::onMyClanReply, this);
        m_myClanRequested = true;
    }
    else
        GetCurrentProfile().online.IsClan = false;
    m_initialized = true;
}

void CClanManager::onMyClanReply(int32_t type, int32_t result, boost::shared_ptr<CClan>,
                                 boost::shared_ptr<SClanCallbackData>)
{
    // Only 404, an unknown group, takes the clan from the player here; after other errors it stays
    // set. The instance is looked up anew because the static callback could arrive after the
    // manager is gone.
    if (type != CLAN_REQUEST_GET_GROUP || result != 404 || !HasInstance())
        return;
    CClanManager& clans = GetInstance();
    clans.m_myClan.reset();
    clans.m_isOwner = false;
    clans.m_myClanRequested = false;
    if (COnlineManager::HasInstance())
    {
        COnlineManager::GetInstance().setMyClanId("");
        COnlineManager::GetInstance().setMyClanOwned(false);
    }
}

void CClanManager::requestJoinRequests(ClanRequestCallback callback, void* userData)
{
    // The type alone selects, as clan id and parameters are empty. A caller who comes while a
    // listing runs gets no callback.
    if (!findRunningRequests(CLAN_REQUEST_LIST_JOIN_REQUESTS, {}, Json::Value(Json::objectValue)).empty())
        return;
    Json::Value params(Json::objectValue);
    params["request_type"] = kGroupInvitation;
    runRequest(CLAN_REQUEST_LIST_JOIN_REQUESTS, std::move(params), {}, {}, callback, userData, 0);
}

void CClanManager::update(uint32_t dtMs)
{
    if (!m_initialized || !m_active)
        return;
    if (m_myClan && m_myClanRequested && m_myClan->areMembersLoaded())
    {
        // Ownership is settled once per requested clan; clearing the flag keeps this from running
        // on each update.
        m_isOwner = COnlineManager::GetInstance().isOwnCredential(m_myClan->getOwnerCredential());
        m_myClanRequested = false;
    }
    m_joinRequestTimer += dtMs;
    if (m_joinRequestTimer > kJoinRequestPeriodMs)
    {
        requestJoinRequests(nullptr, nullptr);
        // Restarting at 0 to 4999 ms puts the next listing about 295 to 300 seconds away.
        m_joinRequestTimer = static_cast<uint32_t>(std::rand() % static_cast<int>(kTimerRestartSpreadMs));
    }
    purgeFinishedRequests(dtMs);
    updateClans(dtMs);
}

void CClanManager::purgeFinishedRequests(uint32_t dtMs)
{
    m_purgeTimer += dtMs;
    if (m_purgeTimer <= kPurgePeriodMs)
        return;
    m_purgeTimer = 0;
    // Requests in other states stay, because their replies still have to find them by number.
    std::erase_if(m_requests, [](const auto& request) { return request->state == SClanRequest::kDone; });
}

void CClanManager::updateClans(uint32_t dtMs)
{
    // The loop runs over a copy, so a call that adds or replaces a cached clan cannot invalidate
    // the iteration.
    const std::vector<boost::shared_ptr<CClan>> clans = m_clans;
    for (const boost::shared_ptr<CClan>& clan : clans)
        updateClanRecord(clan, dtMs);
}

// Narrows the list by operation bits, then clan id, then each parameter. Only the first stage that
// runs can end the search with nothing, so a result does not prove that the later criteria
// matched.
std::vector<boost::shared_ptr<SClanRequest>> CClanManager::findRunningRequests(uint32_t mask, const std::string& clanId,
                                                                               const Json::Value& params) const
{
    if (mask == 0 || m_requests.empty())
        return {};
    std::vector<boost::shared_ptr<SClanRequest>> selection;
    bool selected = false;
    // Each stage narrows what the stages before it selected; a stage that selects nothing leaves that standing.
    const auto stage = [&](auto&& matches) {
        std::vector<boost::shared_ptr<SClanRequest>> kept;
        for (const boost::shared_ptr<SClanRequest>& request : selected ? selection : m_requests)
            if (IsPending(*request) && matches(*request))
                kept.push_back(request);
        if (!kept.empty())
            selection = std::move(kept);
        const bool empty = !selected && selection.empty();
        selected = true;
        return !empty;
    };
    // Only the low 16 bits count, so a mask of 0x10001 finds group creations and group reads
    // alike.
    if (mask != kAnyType && !stage([&](const SClanRequest& r) { return (r.type & mask & 0xFFFFu) != 0; }))
        return {};
    if (!clanId.empty() && !stage([&](const SClanRequest& r) { return r.clan && r.clan->getId() == clanId; }))
        return {};
    for (const std::string& name : json::MemberNames(params))
        if (!stage([&](const SClanRequest& r) { return json::Member(r.params, name) == json::Member(params, name); }))
            return {};
    if (!selected)
        return m_requests;
    return selection;
}

// Does not look for an equal running request; a caller that wants only one at a time searches
// first, as requestJoinRequests does. A type without a route is dropped with no callback.
void CClanManager::runRequest(uint32_t type, Json::Value params, std::map<std::string, std::string> fields,
                              boost::shared_ptr<CClan> clan, ClanRequestCallback callback, void* userData,
                              int32_t presetResult)
{
    const RequestRoute* route = FindRoute(type);
    if (!route)
        return;
    auto record = boost::shared_ptr<SClanRequest>(new SClanRequest);
    record->number = m_nextRequestNumber++;
    record->params = std::move(params);
    record->fields = std::move(fields);
    record->clan = std::move(clan);
    record->type = type;
    record->callback = callback;
    record->data = boost::shared_ptr<SClanCallbackData>(new SClanCallbackData{userData, {}});
    COnlineManager& online = COnlineManager::GetInstance();
    record->params["accountType"] = online.getCredentialType();
    // Listed before it is sent, so that onRequestFinished can find it by its number.
    m_requests.push_back(record);
    record->state = SClanRequest::kSent;
    // A preset result such as kLeaveNotReady is reported without sending: the operation code stays
    // 0, the target empty and the reply null.
    if (presetResult != 0)
    {
        dispatchReply(record, presetResult, nullptr);
        return;
    }
    if (route->target)
        record->data->target = json::AsString(json::Member(record->params, route->target));
    record->opCode = route->opCode;
    // The number and the free fields go into a copy, so the record's own parameters, which
    // findRunningRequests compares, do not gain them.
    Json::Value sent = record->params;
    sent[kRecordKey] = record->number;
    if (!record->fields.empty())
        for (const auto& [key, value] : record->fields)
            sent["fields"][key] = value;
    online.sendRequest(route->opCode, std::move(sent), RouterCallback::Main, this);
}

void CClanManager::onRequestFinished(const OnlineReply& reply)
{
    const int32_t number = json::AsInt(json::Member(reply.params, kRecordKey));
    const auto found = std::ranges::find_if(m_requests, [&](const auto& r) { return r->number == number; });
    if (found == m_requests.end())
        return;
    // Holds its own pointer, since handling the reply can add requests and so move the list that
    // the iterator points into.
    const boost::shared_ptr<SClanRequest> record = *found;
    // The caller's callback does not run in this case; marking the record done lets the purge
    // remove it.
    if (reply.result == OnlineResult::kCancelled)
    {
        // Given up by the client as the game ends: nothing to apply.
        record->state = SClanRequest::kDone;
        return;
    }
    dispatchReply(record, reply.result, &reply);
}

void CClanManager::storeClan(boost::shared_ptr<CClan> clan)
{
    if (!clan || clan->getId().empty())
        return;
    const std::string id = clan->getId();
    const auto found = std::ranges::find_if(m_clans, [&](const auto& cached) { return cached->getId() == id; });
    // Replacing keeps one record per id, but holders of the former record go on with the old one.
    if (found != m_clans.end())
        *found = std::move(clan);
    else
        m_clans.push_back(std::move(clan));
}

boost::shared_ptr<CClan> CClanManager::findCachedClan(const std::string& clanId) const
{
    const auto found = std::ranges::find_if(m_clans, [&](const auto& cached) { return cached->getId() == clanId; });
    return found == m_clans.end() ? boost::shared_ptr<CClan>() : *found;
}

boost::shared_ptr<CClanInvitation> CClanManager::findInvitation(const std::string& requestId) const
{
    const auto found = std::ranges::find_if(
        m_invitations, [&](const auto& invitation) { return invitation->getRequestId() == requestId; });
    return found == m_invitations.end() ? boost::shared_ptr<CClanInvitation>() : *found;
}

boost::shared_ptr<CClan> CClanManager::getInvitationClan(const std::string& requestId) const
{
    // The result is null for an unknown invitation and also for one that holds no clan.
    const boost::shared_ptr<CClanInvitation> invitation = findInvitation(requestId);
    return invitation ? invitation->getClan() : boost::shared_ptr<CClan>();
}
