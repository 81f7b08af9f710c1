/*
 * Queries leaderboards through the online manager, caches the rows per view and tells one listener
 * when a view is ready. A board request first passes a time check, then goes out with the name of
 * its reply handler; onRequestFinished reads that name back and picks the handler. storeListing
 * turns the rows into entries, compares them with snapshots kept in the profile and calls the
 * listener. Rows of the global board start a second request, for linked credentials, from which
 * avatars are found. Separately, a post to the web service runs on its own transport and advances
 * only when update is called.
 */
#include "Online/CLeaderboardManager.h"

#include "Online/Ads/AdServices.h"
#include "Online/CChallengeManager.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/GameWebService.h"
#include "Online/SocialNetwork.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Json.h"
#include "host/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace json = cvwebtools::json;

struct CLeaderboardManager::Board
{
    const char* name;
    LeaderboardView top;
    // Picks the class that createEntry makes for each row of the board.
    uint32_t kind;
};

namespace
{

using Board = CLeaderboardManager::Board;

// A board's name serves as the query's board, as the reply's handler key and as the match in
// setPrizes. onBoardReply compares boards by address, so these objects must be passed by
// reference, not copied.
constexpr CLeaderboardManager::Board kGlobalDominators{"global_dominator", LB_VIEW_GLOBAL_DOMINATORS_TOP,
                                                       kDominationEntry};
constexpr CLeaderboardManager::Board kMonthlyWinners{"monthly_winner", LB_VIEW_MONTHLY_WINNERS_TOP, kDominationEntry};
constexpr CLeaderboardManager::Board kTeamTotal{"weekly_team_battle_total", LB_VIEW_TEAM_TOTAL_TOP, kTeamTotalEntry};
constexpr CLeaderboardManager::Board kTeamAverage{"weekly_team_battle_avg", LB_VIEW_TEAM_AVERAGE_TOP,
                                                  kTeamAverageEntry};
// The list that onRequestFinished searches; replies for a board left out of it would be dropped.
constexpr const Board* kBoards[] = {&kGlobalDominators, &kMonthlyWinners, &kTeamTotal, &kTeamAverage};
constexpr const char* kBlazerPrefix = "monthly_blazer_";

/// The request parameter that names the handler of a reply.
constexpr const char* kReplyKey = "reply";
// These handler names must differ from the board names, because onRequestFinished tests them
// first.
constexpr const char* kBlazerReply = "blazer";
constexpr const char* kProfilesReply = "profiles";
constexpr const char* kOwnEntryReply = "own_entry";

/// A rank that no stored listing reaches: a row new to the board counts as having come from there.
constexpr int32_t kUnrankedRank = 21;
constexpr uint32_t kSecondsPerDay = 86400;

/// The text by which the game's web service takes this manager's leaderboard entry: a deployment setting, shared
/// with the service.
constexpr const char* kEntryKeySetting = "SPEEDHALL_LEADERBOARD_ENTRY_KEY";
constexpr const char* kDefaultEntryKey = "SH2L";

CLeaderboardManager::TransportFactory g_transportFactory;

uint32_t ServerTime()
{
    return COnlineManager::GetInstance().getServerTime();
}

// The result may point into the reply, so it must not be kept longer than the reply. With no
// response at all it is a shared null value.
const Json::Value& FirstRows(const OnlineReply& reply)
{
    static const Json::Value kNone;
    return reply.responses.empty() ? kNone : json::Member(reply.responses.front(), "data");
}

// The event is written in decimal: 0x30004 with "old" gives "196612_old". These are keys in the
// saved profile, so another format would no longer find the snapshots already stored.
std::string SnapshotName(int32_t event, const char* which)
{
    return std::to_string(event) + "_" + which;
}

// The stamp is a day number, not seconds. storeListing takes 0 to mean that there is no snapshot
// yet.
uint32_t DateStamp(const Json::Value& snapshot)
{
    return json::AsUInt(json::Member(snapshot, "date_stamp"));
}

}  // namespace

CLeaderboardManager::CLeaderboardManager() = default;
// Defined here because the header only forward-declares RewardTransport, and destroying the
// unique_ptr member needs the full type.
CLeaderboardManager::~CLeaderboardManager() = default;

void CLeaderboardManager::SetTransportFactory(TransportFactory factory)
{
    g_transportFactory = std::move(factory);
}

void CLeaderboardManager::reset()
{
    // Dropping the transport along with the flag means that the reply of a post still running is
    // not handled. The zeroed stamps let heldBack pass every view.
    m_entryPostInFlight = false;
    m_transport.reset();
    m_requestTimes.fill(0);
    m_blazerTopTimes.clear();
    m_blazerAroundTimes.clear();
}

// The "lb_entry" post

int32_t CLeaderboardManager::postLeaderboardEntry()
{
    COnlineManager& online = COnlineManager::GetInstance();
    const std::string base = GameWebService::GetServiceBase(online.getGameServiceBaseUrl());
    // Nothing is sent without a service address, a login token and an installed factory; each of
    // these cases returns -1 and leaves an earlier transport as it was.
    if (base.empty() || online.getAccessToken().empty() || !g_transportFactory)
        return -1;
    Json::Value body = GameWebService::MakeRequest("lb_entry", online.getAccessToken());
    // An empty setting counts as unset.
    const char* key = std::getenv(kEntryKeySetting);
    body["fazob"] = key && *key ? key : kDefaultEntryKey;
    body["credential"] = GameWebService::EscapeText(online.getCredential());
    // This replaces the transport of an earlier post, finished or not, so only the latest post is
    // followed.
    m_transport = g_transportFactory();
    if (!m_transport ||
        !m_transport->start(RewardTransport::kPost, GameWebService::GetScriptUrl(base), GameWebService::MakeBody(body)))
    {
        m_transport.reset();
        return -1;
    }
    // Set only after a successful start, so update never polls a post that did not begin.
    m_entryPostInFlight = true;
    return 0;
}

void CLeaderboardManager::update()
{
    if (!m_entryPostInFlight || !m_transport || m_transport->isRunning())
        return;
    // Cleared before the reply is handled, so each post is handled once whatever the handler
    // returns.
    m_entryPostInFlight = false;
    handleEntryPostReply();
}

int32_t CLeaderboardManager::handleEntryPostReply()
{
    std::string body;
    // A failed status skips the body and still returns 0; only a body that cannot be read after a
    // good status gives -1.
    if (!GameWebService::IsFailure(m_transport->getStatus()))
    {
        if (!m_transport->getBody(body))
            return -1;
        host::LogFormat(host::LogLevel::Debug, "leaderboards", "entry post answered %s", body.c_str());
    }
    m_transport.reset();
    return 0;
}

// Prizes and avatars

void CLeaderboardManager::setPrizes(const Json::Value& prizes)
{
    for (const Json::Value& element : json::Elements(prizes))
    {
        // A later element for the same board replaces the earlier one, boards not in the list keep
        // the prize they had, and an unknown name is dropped. A blazer prize without a usable
        // number is filed under -1.
        auto prize = boost::shared_ptr<CLeaderBoardPrize>(new CLeaderBoardPrize(element));
        const std::string board = prize->getName();
        if (board == kGlobalDominators.name)
            m_globalDominatorPrize = prize;
        else if (board == kMonthlyWinners.name)
            m_monthlyWinnerPrize = prize;
        else if (board == kTeamTotal.name)
            m_teamTotalPrize = prize;
        else if (board == kTeamAverage.name)
            m_teamAveragePrize = prize;
        else if (board == kBlazerPrefix)
            m_blazerPrizes[prize->getBoardNumber()] = prize;
    }
}

std::string CLeaderboardManager::getAvatarPath(const std::string& credential)
{
    // The player's own picture comes straight from the social manager. Other players are found
    // through m_linkedCredentials, which onEntryProfiles fills, so before that reply the result is
    // empty.
    const CSocialManager* social = CSocialManager::FindInstance();
    if (COnlineManager::HasInstance() && COnlineManager::GetInstance().isOwnCredential(credential) && social)
        return social->getMyAvatarPath();
    const auto linked = m_linkedCredentials.find(credential);
    if (linked == m_linkedCredentials.end())
        return {};
    // The first linked credential with a picture file on disk wins, in the order in which the
    // profile listed them.
    for (const std::string& other : linked->second)
        if (const std::string path = GetAvatarFilePath(other); !path.empty() && IOManager::FileExists(path))
            return path;
    return {};
}

void CLeaderboardManager::setListener(LeaderboardListener listener, void* userData)
{
    m_listener = listener;
    m_listenerUserData = userData;
}

void CLeaderboardManager::clearListener()
{
    m_listener = nullptr;
    m_listenerUserData = nullptr;
}

void CLeaderboardManager::tell(int32_t event, bool success, int32_t value) const
{
    // The call is direct, so the state that the listener may read has to be complete before tell
    // is called.
    if (m_listener)
        m_listener(event, success, value, m_listenerUserData);
}

// Queries

bool CLeaderboardManager::heldBack(uint32_t requestTime, int32_t event, int32_t value) const
{
    // A stamp of 1000 holds requests back up to 1299 and lets them through from 1300. A stamp of 0
    // passes because server time is far larger. The subtraction is unsigned, so a stamp later than
    // the current time wraps to a large number and passes too.
    if (ServerTime() - requestTime >= kRequestInterval)
        return false;
    // The caller still gets its event at once, and can show the rows already cached.
    tell(event, true, value);
    return true;
}

void CLeaderboardManager::sendQuery(const Board& board, bool aroundMe, const std::string& entryId, int32_t limit,
                                    const char* handler)
{
    COnlineManager& online = COnlineManager::GetInstance();
    Json::Value params(Json::objectValue);
    params["accountType"] = online.getCredentialType();
    params["sort"] = false;
    params["name"] = board.name;
    params["limit"] = limit;
    // The key is left out altogether when there is no id, rather than sent empty.
    if (!entryId.empty())
        params["entry_id"] = entryId;
    // The parameters come back with the reply, where onRequestFinished reads this one to choose
    // the handler. A request without it would match no handler.
    params[kReplyKey] = handler;
    online.sendRequest(aroundMe ? OnlineOp::kLeaderboardAround : OnlineOp::kLeaderboardTop, std::move(params),
                       RouterCallback::Main, this);
}

void CLeaderboardManager::requestGlobalDominators(int32_t aroundMe)
{
    // Each around view directly follows its top view, so adding 1 selects it: the global board
    // uses 0 and 1, with events 0x30000 and 0x30001. Only the value 1 selects around; 2 still
    // means top.
    const int32_t view = kGlobalDominators.top + (aroundMe == 1 ? 1 : 0);
    // The stamp is not set here but in onBoardReply, when the answer arrives.
    if (!heldBack(m_requestTimes[static_cast<size_t>(view)], kEventBase + view, -1))
        sendQuery(kGlobalDominators, aroundMe == 1, {}, kRowLimit, kGlobalDominators.name);
}

void CLeaderboardManager::requestMonthlyWinners(int32_t aroundMe)
{
    const int32_t view = kMonthlyWinners.top + (aroundMe == 1 ? 1 : 0);
    if (!heldBack(m_requestTimes[static_cast<size_t>(view)], kEventBase + view, -1))
        sendQuery(kMonthlyWinners, aroundMe == 1, {}, kRowLimit, kMonthlyWinners.name);
}

void CLeaderboardManager::requestTeamBattleTotal(int32_t aroundMe)
{
    const uint32_t now = ServerTime();
    const int32_t view = kTeamTotal.top + (aroundMe == 1 ? 1 : 0);
    if (heldBack(m_requestTimes[static_cast<size_t>(view)], kEventBase + view, -1))
        return;
    // A player without a team names none, which asks for the top of the board.
    const CSocialManager* social = CSocialManager::FindInstance();
    const std::string clanId = social ? social->getMyProfile().getClanId() : std::string();
    // Unlike the other boards, this one is stamped when the request is sent, so a second call
    // before the reply is already held back. onBoardReply stamps it again, or clears it if the
    // board is missing.
    m_requestTimes[static_cast<size_t>(view)] = now;
    sendQuery(kTeamTotal, aroundMe == 1, clanId, kRowLimit, kTeamTotal.name);
}

void CLeaderboardManager::requestTeamBattleAverage(int32_t aroundMe)
{
    const int32_t view = kTeamAverage.top + (aroundMe == 1 ? 1 : 0);
    if (!heldBack(m_requestTimes[static_cast<size_t>(view)], kEventBase + view, -1))
        sendQuery(kTeamAverage, aroundMe == 1, {}, kRowLimit, kTeamAverage.name);
}

void CLeaderboardManager::requestTeamBattle(int32_t kind, int32_t aroundMe)
{
    // Sends kind 1 to the total board and all other kinds to the average one, matching the choice
    // in getTeamBattleEntries.
    if (kind == 1)
        requestTeamBattleTotal(aroundMe);
    else
        requestTeamBattleAverage(aroundMe);
}

void CLeaderboardManager::requestMonthlyBlazer(int32_t trackId, int32_t aroundMe)
{
    const bool around = aroundMe == 1;
    // A track asked for the first time gets a new stamp of 0 from the map, which heldBack lets
    // through. Each track has its own stamps for top and around.
    const uint32_t stamp = (around ? m_blazerAroundTimes : m_blazerTopTimes)[trackId];
    if (heldBack(stamp, kEventBase + (around ? LB_VIEW_BLAZER_AROUND : LB_VIEW_BLAZER_TOP), trackId))
        return;
    COnlineManager& online = COnlineManager::GetInstance();
    Json::Value params(Json::objectValue);
    params["accountType"] = online.getCredentialType();
    params["sort"] = true;
    // onBlazerReply recovers the track id from this name, so the number must stay after the last
    // underscore.
    params["name"] = kBlazerPrefix + std::to_string(trackId);
    params["limit"] = kRowLimit;
    params[kReplyKey] = kBlazerReply;
    online.sendRequest(around ? OnlineOp::kLeaderboardAround : OnlineOp::kLeaderboardTop, std::move(params),
                       RouterCallback::Main, this);
}

void CLeaderboardManager::refreshGlobalDominators(int32_t)
{
    // One row around the player is enough to learn whether an entry exists. The reply goes to
    // onOwnEntryCheckReply, so neither the cached listing nor its stamp changes.
    sendQuery(kGlobalDominators, true, {}, 1, kOwnEntryReply);
}

void CLeaderboardManager::resetRequestTimers()
{
    // Both views of the team-total board are cleared; the other boards keep their waiting time.
    m_requestTimes[LB_VIEW_TEAM_TOTAL_TOP] = 0;
    m_requestTimes[LB_VIEW_TEAM_TOTAL_AROUND] = 0;
}

// Listings

boost::shared_ptr<CBaseLeaderBoardEntry> CLeaderboardManager::createEntry(uint32_t kind)
{
    // Every listing gets its rows from here through fillEntries. An unknown kind gives a null
    // pointer, and fillEntries then adds no row for it.
    switch (kind)
    {
    case kSnapshotEntry: return boost::shared_ptr<CBaseLeaderBoardEntry>(new CBaseLeaderBoardEntry);
    case kDominationEntry: return boost::shared_ptr<CBaseLeaderBoardEntry>(new CGlobalDominationLeaderBoardEntry);
    case kTeamTotalEntry: return boost::shared_ptr<CBaseLeaderBoardEntry>(new CWeeklyTeamBattleTotalLeaderBoardEntry);
    case kTeamAverageEntry:
        return boost::shared_ptr<CBaseLeaderBoardEntry>(new CWeeklyTeamBattleAvarageLeaderBoardEntry);
    case kBlazerEntry: return boost::shared_ptr<CBaseLeaderBoardEntry>(new CMonthlyBlazerLeaderBoardEntry);
    default: return {};
    }
}

const CLeaderboardManager::Listing& CLeaderboardManager::getGlobalDominatorEntries(bool aroundMe) const
{
    // The reference is to the live listing, which the next reply clears and refills; keep a copy
    // to hold the rows longer.
    return m_entries[aroundMe ? LB_VIEW_GLOBAL_DOMINATORS_AROUND : LB_VIEW_GLOBAL_DOMINATORS_TOP];
}

const CLeaderboardManager::Listing& CLeaderboardManager::getMonthlyWinnerEntries(bool aroundMe) const
{
    return m_entries[aroundMe ? LB_VIEW_MONTHLY_WINNERS_AROUND : LB_VIEW_MONTHLY_WINNERS_TOP];
}

const CLeaderboardManager::Listing& CLeaderboardManager::getTeamBattleEntries(int32_t kind, bool aroundMe) const
{
    if (kind == 1)
        return m_entries[aroundMe ? LB_VIEW_TEAM_TOTAL_AROUND : LB_VIEW_TEAM_TOTAL_TOP];
    return m_entries[aroundMe ? LB_VIEW_TEAM_AVERAGE_AROUND : LB_VIEW_TEAM_AVERAGE_TOP];
}

const CLeaderboardManager::Listing& CLeaderboardManager::getMonthlyBlazerEntries(int32_t trackId, int32_t mode)
{
    // An unknown track gets an empty listing added to the map, so the reference is always valid.
    // Entries added later for other tracks do not move it. Only mode 1 selects the around listing.
    return (mode == 1 ? m_blazerAroundEntries : m_blazerTopEntries)[trackId];
}

boost::shared_ptr<CLeaderBoardPrize> CLeaderboardManager::getBlazerPrize(int32_t number)
{
    // An unknown number returns null and leaves an empty slot in the map, so the caller must check
    // the pointer.
    return m_blazerPrizes[number];
}

boost::shared_ptr<CBaseLeaderBoardEntry> CLeaderboardManager::findTeamEntry(const std::string& clanId) const
{
    // The around listing is searched first, so its row is the one returned when a team is on both.
    for (const LeaderboardView view : {LB_VIEW_TEAM_TOTAL_AROUND, LB_VIEW_TEAM_TOTAL_TOP})
        for (const boost::shared_ptr<CBaseLeaderBoardEntry>& entry : m_entries[view])
            if (entryHasCredential(entry, clanId))
                return entry;
    return {};
}

int32_t CLeaderboardManager::getTeamTotalRating(const std::string& clanId) const
{
    // The cast gives null both when no row was found and when the row is not a team entry, so both
    // cases return -1.
    const auto team = boost::dynamic_pointer_cast<CWeeklyTeamBattleLeaderBoardEntry>(findTeamEntry(clanId));
    return team ? team->getTotalRating() : -1;
}

bool CLeaderboardManager::entryHasCredential(const boost::shared_ptr<CBaseLeaderBoardEntry>& entry,
                                             const std::string& text)
{
    // A null entry matches nothing, which lets callers search a listing without checking each
    // pointer.
    return entry && entry->getCredential() == text;
}

void CLeaderboardManager::fillEntries(Listing& listing, uint32_t kind, const Json::Value& rows)
{
    // The old rows go first, so a reply without rows leaves the listing empty.
    listing.clear();
    for (const Json::Value& row : json::Elements(rows))
        if (boost::shared_ptr<CBaseLeaderBoardEntry> entry = createEntry(kind))
        {
            entry->readFromJson(row);
            listing.push_back(entry);
        }
}

// Works in a fixed order: fill the listing, build today's snapshot, roll the stored ones, compute
// the rank changes and only then tell the listener, who can therefore read finished rows.
void CLeaderboardManager::storeListing(Listing& listing, uint32_t kind, const Json::Value& rows, int32_t event,
                                       int32_t value, int32_t resultCode, uint32_t serverTime)
{
    fillEntries(listing, kind, rows);

    Json::Value& document = GetCurrentProfile().leaderboards;
    // Members can be set only on an object, so anything else found in the profile is replaced by
    // an empty one.
    if (!document.isObject())
        document = Json::Value(Json::objectValue);
    const std::string oldName = SnapshotName(event, "old");
    const std::string currentName = SnapshotName(event, "current");
    // Whole days since the epoch in UTC: 172,799 s is day 1 and 172,800 s is day 2.
    const uint32_t today = serverTime / kSecondsPerDay;
    Json::Value snapshot(Json::objectValue);
    snapshot["entries"] = Json::Value();
    snapshot["date_stamp"] = today;
    // append returns the new array element, so each entry writes itself directly into the
    // snapshot.
    for (const boost::shared_ptr<CBaseLeaderBoardEntry>& entry : listing)
        entry->writeToJson(snapshot["entries"].append(Json::Value(Json::objectValue)));

    // On a view's first store there is nothing to compare with, so today's snapshot stands in as
    // the current one. The roll below then copies it to "old", and every row shows a change of 0.
    if (DateStamp(json::Member(document, currentName)) == 0)
        document[currentName] = snapshot;
    // Take stores on days 100, 101 and 102. Day 100 fills both snapshots. On day 101, 101 > 101
    // fails, so "old" stays at day 100. On day 102, 102 > 101 holds and "old" becomes the snapshot
    // of day 101.
    if (today > DateStamp(json::Member(document, oldName)) + 1)
        document[oldName] = document[currentName];
    // This must come after the roll, or "old" would receive today's rows and the previous ones
    // would be lost.
    document[currentName] = snapshot;

    Listing old;
    // Old rows are read as plain base entries, because only their credential and rank are needed.
    fillEntries(old, kSnapshotEntry, json::Member(json::Member(document, oldName), "entries"));
    for (const boost::shared_ptr<CBaseLeaderBoardEntry>& entry : listing)
    {
        const auto earlier =
            std::ranges::find_if(old, [&](const auto& o) { return entryHasCredential(o, entry->getCredential()); });
        const int32_t oldRank = earlier == old.end() ? kUnrankedRank : (*earlier)->getRank();
        // Positive means that the row climbed: from rank 8 to 5 gives 3. A row new to the board at
        // rank 4 gives 21 - 4 = 17.
        entry->setRankChange(oldRank - entry->getRank());
    }
    tell(event, resultCode == 0, value);
}

// Replies

void CLeaderboardManager::onRequestFinished(const OnlineReply& reply)
{
    // A cancelled request changes nothing: no stamp, no listing and no event to the listener.
    if (reply.result == OnlineResult::kCancelled)
        return;
    const std::string handler = json::AsString(json::Member(reply.params, kReplyKey));
    if (handler == kBlazerReply)
        onBlazerReply(reply);
    else if (handler == kProfilesReply)
        onEntryProfiles(reply);
    else if (handler == kOwnEntryReply)
        onOwnEntryCheckReply(reply);
    else
        for (const Board* board : kBoards)
            if (handler == board->name)
                onBoardReply(reply, *board);
}

void CLeaderboardManager::onBoardReply(const OnlineReply& reply, const Board& board)
{
    if (reply.opCode != OnlineOp::kLeaderboardTop && reply.opCode != OnlineOp::kLeaderboardAround)
        return;
    const bool around = reply.opCode == OnlineOp::kLeaderboardAround;
    // The operation, not a request parameter, tells whether these are the top or the around rows.
    const int32_t view = board.top + (around ? 1 : 0);
    const uint32_t now = ServerTime();
    Listing& listing = m_entries[static_cast<size_t>(view)];
    if (reply.result != OnlineResult::kSuccess)
    {
        // A board that is not there yet may be asked again at once; the snapshots keep what they had.
        const bool missingTeamBoard = &board == &kTeamTotal && reply.result == OnlineResult::kNotFound;
        // Other failures are stamped like a success, so a failing board is not asked again until
        // the interval has passed.
        m_requestTimes[static_cast<size_t>(view)] = missingTeamBoard ? 0 : now;
        listing.clear();
        tell(kEventBase + view, false, -1);
        return;
    }
    m_requestTimes[static_cast<size_t>(view)] = now;
    storeListing(listing, board.kind, FirstRows(reply), kEventBase + view, -1, 0, now);
    // Only the global board looks up its players' linked credentials; the other boards benefit
    // when the same players appear on them.
    if (&board == &kGlobalDominators)
        requestEntryProfiles(around, listing);
}

void CLeaderboardManager::onBlazerReply(const OnlineReply& reply)
{
    if (reply.opCode != OnlineOp::kLeaderboardTop && reply.opCode != OnlineOp::kLeaderboardAround)
        return;
    const std::string name = json::AsString(json::Member(reply.params, "name"));
    const size_t underscore = name.rfind('_');
    // "monthly_blazer_12" has its last underscore at index 14, so the text after it reads as 12. A
    // name without an underscore gives -1.
    const int32_t trackId = underscore == std::string::npos ? -1 : std::atoi(name.c_str() + underscore + 1);
    const bool around = reply.opCode == OnlineOp::kLeaderboardAround;
    const int32_t event = kEventBase + (around ? LB_VIEW_BLAZER_AROUND : LB_VIEW_BLAZER_TOP);
    const uint32_t now = ServerTime();
    (around ? m_blazerAroundTimes : m_blazerTopTimes)[trackId] = now;
    // The track id is also the value given to the listener, because all tracks share the same two
    // events.
    Listing& listing = (around ? m_blazerAroundEntries : m_blazerTopEntries)[trackId];
    if (reply.result != OnlineResult::kSuccess)
    {
        // The stamp was already set above, so a failed track also waits for the interval.
        listing.clear();
        tell(event, false, trackId);
        return;
    }
    storeListing(listing, kBlazerEntry, FirstRows(reply), event, trackId, 0, now);
}

void CLeaderboardManager::requestEntryProfiles(bool aroundMe, const Listing& listing)
{
    std::string credentials;
    // Builds one comma-separated text, such as "a,b,c", with no comma at the start.
    for (const boost::shared_ptr<CBaseLeaderBoardEntry>& entry : listing)
        credentials += (credentials.empty() ? "" : ",") + entry->getCredential();
    COnlineManager& online = COnlineManager::GetInstance();
    // This runs before the check for an empty list, so the flag is cleared even when no request
    // follows.
    online.clearConfigRefreshNeeded();
    // An empty board has no players to look up.
    if (credentials.empty())
        return;
    Json::Value params(Json::objectValue);
    params["isAroundMe"] = aroundMe;
    params["accountType"] = online.getCredentialType();
    params["credentials"] = credentials;
    params["include_fields"] = "credential,_linked_credential_list";
    params[kReplyKey] = kProfilesReply;
    online.sendRequest(OnlineOp::kReadProfiles, std::move(params), RouterCallback::Main, this);
}

void CLeaderboardManager::onEntryProfiles(const OnlineReply& reply)
{
    if (reply.opCode != OnlineOp::kReadProfiles || reply.result != OnlineResult::kSuccess)
        return;
    // Keeps the ids unique and in the order they were first seen; the lists grow from one reply to
    // the next.
    const auto remember = [](std::vector<std::string>& ids, const std::string& id) {
        if (std::ranges::find(ids, id) == ids.end())
            ids.push_back(id);
    };
    for (const Json::Value& profile : reply.responses)
    {
        const std::string credential = json::AsString(json::Member(profile, "credential"));
        std::vector<std::string> known;
        for (const Json::Value& linked : json::Elements(json::Member(profile, "_linked_credential_list")))
        {
            const std::string text = json::AsString(linked);
            // 0 means that the credential belongs to no known network, and it is left out of the
            // player's list as well.
            const int32_t network = GetSocialNetworkOfCredential(text);
            if (network == 0)
                continue;
            if (network == static_cast<int32_t>(ESocialNetwork::Facebook))
                remember(m_facebookAvatarIds, GetCredentialUserId(text));
            else if (network == static_cast<int32_t>(ESocialNetwork::GameCenter))
                remember(m_gameCenterAvatarIds, GetCredentialUserId(text));
            // Credentials of other known networks are kept too, although no avatar is requested
            // for them here; getAvatarPath still looks for their files.
            known.push_back(text);
        }
        // The new list replaces the player's earlier one, so links that are gone from the profile
        // disappear here too.
        m_linkedCredentials[credential] = known;
    }
    // Each request carries every id gathered so far, so that the avatars of all the boards' players arrive.
    if (CSocialManager* social = CSocialManager::FindInstance())
    {
        if (!m_facebookAvatarIds.empty())
            social->queueUserDataRequest(ESocialNetwork::Facebook, m_facebookAvatarIds);
        if (!m_gameCenterAvatarIds.empty())
            social->queueUserDataRequest(ESocialNetwork::GameCenter, m_gameCenterAvatarIds);
    }
}

void CLeaderboardManager::onOwnEntryCheckReply(const OnlineReply& reply)
{
    const Json::Value& rows = FirstRows(reply);
    // The type is checked before the size is taken. A failed query counts as having no entry, just
    // like an empty answer, and leads to a post.
    const bool hasEntry = reply.result == OnlineResult::kSuccess && !reply.responses.empty() &&
                          (rows.isArray() || rows.isNull()) && json::ArraySize(rows) > 0;
    if (!hasEntry)
        CChallengeManager::GetInstance().postLeaderboardEntry();
}

// Period ends

namespace
{

using namespace std::chrono;

// Reads the server's seconds as Unix time, so the calendar arithmetic below runs in UTC and does
// not depend on the device's clock or time zone.
sys_seconds ServerClock()
{
    return sys_seconds(seconds(ServerTime()));
}

int32_t SecondsUntil(sys_seconds end, sys_seconds now)
{
    // The longest span used here is a month of 31 days, 2,678,400 s, which fits easily in 32 bits.
    return static_cast<int32_t>((end - now).count());
}

}  // namespace

int32_t CLeaderboardManager::secondsToMonthEnd()
{
    const sys_seconds now = ServerClock();
    const year_month_day today{floor<days>(now)};
    // Adding a month to a year_month carries into the next year, so December leads to January. At
    // 23:59:00 on 31 December the result is 60.
    const year_month nextMonth = year_month(today.year(), today.month()) + months(1);
    return SecondsUntil(sys_days(nextMonth / 1), now);
}

int32_t CLeaderboardManager::secondsToWeekEnd()
{
    const sys_seconds now = ServerClock();
    const sys_days today = floor<days>(now);
    // Subtracting weekdays gives 0 to 6 days, never a negative number: Wednesday gives 5 and
    // Sunday gives 1.
    const days toMonday = Monday - weekday(today);
    // On a Monday the difference is 0, which would point at the midnight already past, so a full
    // week is used instead. Monday at 00:00:00 gives 604,800 and Sunday at 18:00:00 gives 21,600.
    return SecondsUntil(today + (toMonday == days(0) ? days(7) : toMonday), now);
}
