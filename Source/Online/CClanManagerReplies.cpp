// Where every clan request ends: the reply is applied to the clan records, the player's clan and his online profile,
// the follow-up requests that complete a clan's data are started, and the outcome is reported.

#include "Online/CClanManager.h"

#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/Json.h"
#include "host/Clock.h"

#include <algorithm>
#include <cstdlib>

namespace json = cvwebtools::json;

namespace
{

// Applies finished clan requests to the shared clan records and to the player's own clan state.
// dispatchReply() picks a handler by operation code; the handler updates the record, may start the
// next request with the same callback and user data, and the result then goes out through
// reportResult(). A group read or update thus leads to a member list or straight to member
// profiles, and a wall read to the posters' names. m_myClan, m_isOwner and m_leaving are shared by
// the handlers, and tellOnlineProfile() has to run after the first two have changed, since it
// copies them.
constexpr int32_t kMemberCountEvent = 119215;
constexpr int32_t kCreatedAction = 113403;
constexpr int32_t kUpdatedAction = 113582;
constexpr int32_t kJoinedAction = 113372;
constexpr int32_t kLeftAction = 113373;
constexpr int32_t kAddedAction = 113374;
constexpr int32_t kRemovedAction = 113375;
constexpr int32_t kIgnoredAction = 123642;
// One millisecond beyond the period: a handler that sets m_joinRequestTimer to this makes the wait
// for the next listing of invitations count as over.
constexpr uint32_t kListAgainMs = CClanManager::kJoinRequestPeriodMs + 1;
constexpr uint32_t kSecondsPerDay = 86400;
// Just the two values that onWallPosterProfiles() reads.
constexpr const char* kPosterFields = "credential,_display_name";

/// Whether the credential is one of the player's friends' or anyone else's.
int32_t FriendType(const std::string& credential)
{
    // Without a social manager everyone counts as "other".
    const CSocialManager* social = CSocialManager::FindInstance();
    return social && social->hasFriendWithLinkedCredential(credential) ? TrackingFriendTypePlayer
                                                                       : TrackingFriendTypeOther;
}

// For operations that answer with a single group. A missing or empty reply gives an empty object,
// so handlers can look up members without a null check.
const Json::Value& First(const OnlineReply* reply)
{
    static const Json::Value kEmpty(Json::objectValue);
    return reply && !reply->responses.empty() ? reply->responses.front() : kEmpty;
}

const std::vector<Json::Value>& Elements(const OnlineReply* reply)
{
    static const std::vector<Json::Value> kNone;
    return reply ? reply->responses : kNone;
}

// Keeps empty parts: "a,b" gives "a" and "b", "a," gives "a" and an empty string, and an empty
// text gives one empty string. The loop ends at the part that has no comma after it.
std::vector<std::string> SplitCredentials(const std::string& text)
{
    std::vector<std::string> credentials;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t comma = text.find(',', start);
        credentials.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return credentials;
}

}  // namespace

// The operation code selects the case, and the record's type separates requests that share a code,
// such as joining and adding a member, or member and wall poster profiles. Handlers run before the
// report, so a callback already sees the new clan state.
void CClanManager::dispatchReply(const boost::shared_ptr<SClanRequest>& record, int32_t result,
                                 const OnlineReply* reply)
{
    // Marked before a handler runs, because handlers start follow-up requests whose search for
    // running ones includes this record's own type, as with kMemberDataMask.
    record->state = SClanRequest::kHandling;
    const bool success = result == OnlineResult::kSuccess;
    const auto report = [&] { reportResult(record->type, result, record->data, record->clan, record->callback); };
    // Without a reply the code counts as 0, the case that only reports the result.
    const int32_t opCode = reply ? record->opCode : 0;
    switch (opCode)
    {
    case OnlineOp::kCreateGroup:
        // onClanCreated() reports success itself, so only a failure is reported here.
        if (success)
            onClanCreated(*record, First(reply));
        else
            report();
        break;
    case OnlineOp::kUpdateGroup:
        if (success)
            onClanUpdated(*record, First(reply));
        else if (m_leaving)
            // The hand-over of a leave failed: the player may try to leave again.
            m_leaving = false;
        report();
        break;
    case OnlineOp::kDeleteGroup:
        if (success)
            onClanDeleted();
        else
            m_leaving = false;
        report();
        break;
    case OnlineOp::kGetGroup:
        if (success)
            onClanRead(*record, First(reply));
        report();
        break;
    case OnlineOp::kAddGroupMember:
        if (success && record->type == CLAN_REQUEST_JOIN)
        {
            // Skips the common report: onJoined() makes it, either now or once the clan's data has
            // arrived.
            onJoined(record);
            break;
        }
        if (success)
            trackMemberAdded(json::AsString(json::Member(record->params, "credential")));
        report();
        break;
    case OnlineOp::kRemoveGroupMember:
        // The record that the team's screens show lists the member no more, before the team is read again.
        if (success && record->clan)
            record->clan->removeMember(record->type == CLAN_REQUEST_LEAVE
                                           ? std::string()
                                           : json::AsString(json::Member(record->params, "credential")));
        // Only a leave touches the player's own clan state. A successful one clears m_leaving
        // through onLeft() and a failed one clears it here; a failed removal of somebody else is
        // merely reported.
        if (success && record->type == CLAN_REQUEST_LEAVE)
            onLeft();
        else if (success)
            trackMemberRemoved(json::AsString(json::Member(record->params, "credential")));
        else if (record->type == CLAN_REQUEST_LEAVE)
            m_leaving = false;
        report();
        break;
    case OnlineOp::kListGroupMembers:
        if (success)
            onMembersListed(*record, Elements(reply));
        report();
        break;
    case OnlineOp::kPostOnWall:
        if (success)
            onWallPosted(*record);
        report();
        break;
    case OnlineOp::kGetWall:
        // An empty answer leaves the posts already in the record as they are.
        if (success && !Elements(reply).empty())
            onWallRead(*record, Elements(reply));
        report();
        break;
    case OnlineOp::kReadProfiles:
        if (success && record->type == CLAN_REQUEST_MEMBER_PROFILES)
            onMemberProfiles(*record, Elements(reply));
        else if (success)
            onWallPosterProfiles(*record, Elements(reply));
        report();
        break;
    case OnlineOp::kListRequests:
        if (success)
            onInvitationsListed(Elements(reply));
        report();
        break;
    case OnlineOp::kAcceptRequest:
        if (success)
            onInvitationAccepted(record);
        report();
        break;
    case OnlineOp::kRejectRequest:
        // The answered request should vanish from the invitations, so they are listed again soon.
        if (success)
            m_joinRequestTimer = kListAgainMs;
        report();
        break;
    case OnlineOp::kIgnoreRequest:
        if (success)
            onInvitationIgnored();
        report();
        break;
    case OnlineOp::kPostArbitraryEntry:
    case 0: report(); break;
    default:
        // An operation that no clan request is sent as; the record is done all the same, so that it is purged.
        break;
    }
    // This also marks a join that onJoined() has parked; the clan's own shared pointer keeps that
    // record for onClanRead().
    record->state = SClanRequest::kDone;
}

// A request's own callback takes precedence over the listener, and with neither the result goes
// unheard. Missing user data is replaced by the listener's even when the request has its own
// callback, and it stays in the data object that the record shares.
void CClanManager::reportResult(uint32_t type, int32_t result, const boost::shared_ptr<SClanCallbackData>& data,
                                const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback) const
{
    const ClanRequestCallback told = callback ? callback : m_listener;
    if (data && !data->userData)
        data->userData = m_listenerData;
    if (told)
        told(static_cast<int32_t>(type), result, clan, data);
}

// The new clan becomes the player's before the report, so that the callback finds it in place. The
// creator is taken as the owner without a lookup.
void CClanManager::onClanCreated(const SClanRequest& record, const Json::Value& group)
{
    auto clan = boost::shared_ptr<CClan>(new CClan);
    m_clans.push_back(clan);
    clan->readFromJson(group);
    if (m_active)
        requestMemberData(group, clan, record.callback, record.data->userData);
    m_myClan = clan;
    m_isOwner = true;
    m_removedFromClan = false;
    tellOnlineProfile();
    postJoinedTeam(*clan);
    reportResult(record.type, OnlineResult::kSuccess, record.data, m_myClan, record.callback);
    trackClanAction(kCreatedAction, 0);
}

// Serves ordinary edits and the hand-over that starts an owner's leave; m_leaving tells them
// apart.
void CClanManager::onClanUpdated(const SClanRequest& record, const Json::Value& group)
{
    if (record.clan)
        record.clan->readFromJson(group);
    if (m_leaving)
    {
        // The hand-over of a leave: the player, no longer the owner, now leaves.
        m_isOwner = false;
        // Must be cleared before the next call, since leaveClanRecord() gives up when it finds the
        // flag set. It sets the flag again itself.
        m_leaving = false;
        // The record has just been refreshed from the reply, so the owner lookup there works on
        // the clan as it is after the hand-over.
        leaveClanRecord(record.clan, record.callback, record.data->userData);
        return;
    }
    if (m_active && record.clan)
        requestMemberData(group, record.clan, record.callback, record.data->userData);
    if (m_myClan)
    {
        m_isOwner = m_myClan->findMember({});
        tellOnlineProfile();
    }
    PlayerProfile& profile = GetCurrentProfile();
    const auto now = static_cast<uint32_t>(host::CalendarSeconds());
    // Tracks at most one edit per calendar day by comparing whole day numbers. A last edit at
    // second 86399 is day 0 and an edit at 86400 is day 1, so it is tracked one second later;
    // edits at 86400 and 172799 share day 1, and the second is not.
    if (CTrackingManager::FindInstance() && profile.online.ClanEdit / kSecondsPerDay < now / kSecondsPerDay)
    {
        profile.online.ClanEdit = now;
        trackClanAction(kUpdatedAction, 0);
    }
}

void CClanManager::onClanDeleted()
{
    // Tested before forgetMyClan() clears the flag. A delete that ended a leave is tracked as
    // leaving.
    if (m_leaving)
        trackClanAction(kLeftAction, 0);
    forgetMyClan();
}

void CClanManager::onClanRead(const SClanRequest& record, const Json::Value& group)
{
    if (!record.clan)
        return;
    record.clan->readFromJson(group);
    // Not tied to m_active, unlike the same step after creating or updating a clan.
    requestMemberData(group, record.clan, record.callback, record.data->userData);
    // Joins that finished before the clan's data had arrived.
    if (record.clan->isValid())
        for (const boost::shared_ptr<SClanRequest>& parked : record.clan->takeJoinRequests())
        {
            parked->state = SClanRequest::kHandling;
            // Reached only when the clan is valid; otherwise onJoined() would just park the join
            // again.
            onJoined(parked);
            parked->state = SClanRequest::kDone;
        }
}

// Makes the clan the player's own, after a join or an accepted invitation. While the clan's data
// is missing, the record waits on the clan and nothing is changed or reported; onClanRead() calls
// this again later.
void CClanManager::onJoined(const boost::shared_ptr<SClanRequest>& record)
{
    const boost::shared_ptr<CClan>& clan = record->clan;
    if (!clan)
        return;
    if (!clan->isValid())
    {
        clan->addJoinRequest(record);
        return;
    }
    m_isOwner = clan->findMember({});
    m_removedFromClan = false;
    m_myClan = clan;
    tellOnlineProfile();
    // The type is fixed as a join because records of accepted invitations come through here too;
    // for those, dispatchReply() also reports their own type.
    reportResult(CLAN_REQUEST_JOIN, OnlineResult::kSuccess, record->data, clan, record->callback);
    trackClanAction(kJoinedAction, 0);
    postJoinedTeam(*clan);
}

// Rebuilds the clan's member list from the profiles. For the player's own clan it also checks that
// he still belongs to it and keeps the member count in his profile up to date.
void CClanManager::onMemberProfiles(const SClanRequest& record, const std::vector<Json::Value>& profiles)
{
    const boost::shared_ptr<CClan>& clan = record.clan;
    if (!clan)
        return;
    const bool ownClan = m_myClan && clan == m_myClan;
    const COnlineManager& online = COnlineManager::GetInstance();
    std::vector<boost::shared_ptr<CClanMember>>& members = clan->getMembers();
    members.clear();
    members.reserve(profiles.size());
    int32_t ratingSum = 0;
    bool playerFound = false;
    for (const Json::Value& profile : profiles)
    {
        auto member = boost::shared_ptr<CClanMember>(new CClanMember);
        member->readFromJson(profile);
        ratingSum += member->getRating();
        playerFound = playerFound || online.isOwnCredential(member->getCredential());
        members.push_back(member);
    }
    // Only the group's own member list says that the player left it: a profile read that lacks his profile may
    // just be short.
    bool playerListed = false;
    // Looks for the player among the credentials that were asked for. If "a,p" was requested for
    // player p and only a came back, he stays; if "a,b" was requested and he is in neither list,
    // he has been removed.
    for (const std::string& credential : SplitCredentials(json::AsString(json::Member(record.params, "credentials"))))
        playerListed = playerListed || online.isOwnCredential(credential);
    if (ownClan && !playerFound && !playerListed)
    {
        forgetMyClan();
        // Stays set until the player creates or joins a clan.
        m_removedFromClan = true;
    }
    // leaveClanRecord() relies on this order to pick the new owner, and it refuses a hand-over
    // until the loaded mark below is set.
    std::sort(members.begin(), members.end(), &compareMembersByRating);
    clan->setMembersLoaded(true);
    if (!ownClan)
        return;
    PlayerProfile& profile = GetCurrentProfile();
    const int32_t count = clan->getMemberCount();
    // Sends the event only when the count differs from the one last stored or no clan was stored.
    // With 12 members stored, a count of 12 sends nothing and 13 does. The new values are stored
    // below even without tracking.
    if (CTrackingManager* tracking = CTrackingManager::FindInstance();
        tracking && !(profile.online.IsClan && profile.online.ClanMembers == count))
    {
        Json::Value parameters(Json::objectValue);
        parameters["clan_id"] = clan->getId();
        parameters["rating_points"] = ratingSum;
        tracking->addEvent(static_cast<TRACKING_EVENTS>(kMemberCountEvent), parameters);
    }
    profile.online.IsClan = true;
    profile.online.ClanMembers = count;
}

void CClanManager::onWallPosterProfiles(const SClanRequest& record, const std::vector<Json::Value>& profiles)
{
    if (!record.clan)
        return;
    for (const Json::Value& profile : profiles)
    {
        const std::string credential = json::AsString(json::Member(profile, "credential"));
        const std::string name = json::AsString(json::Member(profile, "_display_name"));
        // Goes through all posts without stopping at the first match, as one player may have
        // written several.
        for (const boost::shared_ptr<CWallPost>& post : record.clan->getWallPosts())
            if (post->getCredential() == credential)
                post->setActor(name);
    }
}

void CClanManager::onWallRead(const SClanRequest& record, const std::vector<Json::Value>& posts)
{
    if (!record.clan)
        return;
    std::vector<boost::shared_ptr<CWallPost>>& wall = record.clan->getWallPosts();
    wall.clear();
    for (const Json::Value& element : posts)
    {
        auto post = boost::shared_ptr<CWallPost>(new CWallPost);
        post->readFromJson(element);
        wall.push_back(post);
    }
    // Runs after the new posts are in the record, because the credentials to ask for are collected
    // from them.
    requestWallPosterProfiles(record.clan, record.callback, record.data->userData);
}

// The old list is dropped even when the reply is empty, unlike the wall's posts, and entries that
// do not read as valid are left out.
void CClanManager::onInvitationsListed(const std::vector<Json::Value>& requests)
{
    m_invitations.clear();
    for (const Json::Value& request : requests)
    {
        auto invitation = boost::shared_ptr<CClanInvitation>(new CClanInvitation);
        invitation->readFromJson(request);
        if (invitation->isValid())
            m_invitations.push_back(invitation);
    }
}

// Packs the elements into one JSON array, the form in which a group's "members" reach
// requestMemberProfiles(), so both ways share that method.
void CClanManager::onMembersListed(const SClanRequest& record, const std::vector<Json::Value>& members)
{
    Json::Value list(Json::arrayValue);
    for (const Json::Value& member : members)
        list.append(member);
    requestMemberProfiles(list, record.clan, record.callback, record.data->userData);
}

void CClanManager::onWallPosted(const SClanRequest& record)
{
    // An unwatched wall is not read again after a post.
    if (record.clan && record.clan->isWallWatched())
        requestWall(record.clan, record.callback, record.data->userData);
}

void CClanManager::onInvitationAccepted(const boost::shared_ptr<SClanRequest>& record)
{
    m_joinRequestTimer = kListAgainMs;
    onJoined(record);
}

void CClanManager::onInvitationIgnored()
{
    m_joinRequestTimer = kListAgainMs;
    trackClanAction(kIgnoredAction, 0);
}

void CClanManager::trackMemberAdded(const std::string& credential) const
{
    trackClanAction(kAddedAction, FriendType(credential));
}

void CClanManager::trackMemberRemoved(const std::string& credential) const
{
    trackClanAction(kRemovedAction, FriendType(credential));
}

void CClanManager::onLeft()
{
    forgetMyClan();
    trackClanAction(kLeftAction, 0);
}

// Saves a request when the group already lists everybody. With a member_count of 30 and 10 listed,
// the full list is requested first; with 10 of 10, the profiles are requested at once.
void CClanManager::requestMemberData(const Json::Value& group, const boost::shared_ptr<CClan>& clan,
                                     ClanRequestCallback callback, void* userData)
{
    const Json::Value& members = json::Member(group, "members");
    const auto listed = static_cast<uint32_t>(json::ArraySize(members));
    const auto count = static_cast<uint32_t>(json::AsInt(json::Member(group, "member_count")));
    if (listed < count)
        requestMembers(clan, callback, userData);
    else
        requestMemberProfiles(members, clan, callback, userData);
}

void CClanManager::requestWallPosterProfiles(const boost::shared_ptr<CClan>& clan, ClanRequestCallback callback,
                                             void* userData)
{
    if (!clan || !clan->isValid())
        return;
    if (!findRunningRequests(CLAN_REQUEST_WALL_POSTER_PROFILES, clan->getId(), Json::Value(Json::objectValue)).empty())
        return;
    std::string credentials;
    // A player with several posts is named several times: posts by a, a and b give "a,a,b".
    for (const boost::shared_ptr<CWallPost>& post : clan->getWallPosts())
        credentials += (credentials.empty() ? "" : ",") + post->getCredential();
    Json::Value params(Json::objectValue);
    params["include_fields"] = kPosterFields;
    params["credentials"] = credentials;
    runRequest(CLAN_REQUEST_WALL_POSTER_PROFILES, std::move(params), {}, clan, callback, userData, 0);
}

// Adds the elapsed time to the clan's own timer and reads a watched wall when the period has
// passed. The timer also runs while the clan is not valid, so an overdue read goes out on the
// first call after its data arrives.
void CClanManager::updateClanRecord(const boost::shared_ptr<CClan>& clan, uint32_t dtMs)
{
    if (!clan || !clan->isWallWatched())
        return;
    uint32_t& timer = clan->wallRefreshTimer();
    timer += dtMs;
    if (timer > kWallPeriodMs && clan->isValid())
    {
        requestWall(clan, nullptr, nullptr);
        // Restarts at a random value from 0 to kTimerRestartSpreadMs - 1 instead of 0, so that
        // walls watched from the same moment do not keep being read together.
        timer = static_cast<uint32_t>(std::rand() % static_cast<int>(kTimerRestartSpreadMs));
    }
}

// Drops only the player's tie to the clan; the record itself stays in m_clans. m_leaving is
// cleared too, so a finished leave does not block the next one.
void CClanManager::forgetMyClan()
{
    m_myClan.reset();
    m_isOwner = false;
    m_leaving = false;
    tellOnlineProfile();
}

void CClanManager::postJoinedTeam(const CClan& clan)
{
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->postJoinTeam(clan.getName(), clan.getLogo());
}

void CClanManager::tellOnlineProfile() const
{
    if (!COnlineManager::HasInstance())
        return;
    COnlineManager& online = COnlineManager::GetInstance();
    // An empty id tells the online profile that the player has no clan.
    online.setMyClanId(m_myClan ? m_myClan->getId() : std::string());
    online.setMyClanOwned(m_myClan && m_isOwner);
    online.setSyncNeeded(true, true);
}

// Entries that clan actions do not use are sent as 0. Without a tracking manager the action is
// dropped.
void CClanManager::trackClanAction(int32_t action, int32_t friendType) const
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    if (!tracking)
        return;
    Json::Value parameters(Json::objectValue);
    parameters["friend_action"] = action;
    parameters["friend_type"] = friendType;
    parameters["social_network"] = 0;
    parameters["friend_id"] = 0;
    parameters["item_categ"] = 0;
    parameters["item_name"] = 0;
    tracking->addEvent(TrackingFriendAction, parameters);
}
