#pragma once

#include "App/Core/OwnedSingleton.h"
#include "Online/CBaseLeaderBoardEntry.h"
#include "Online/CLeaderBoardPrize.h"

#include <boost/shared_ptr.hpp>
#include <json/value.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RewardTransport;
struct OnlineReply;

/// The listings that the manager keeps; the listener's event of a view is 0x30000 plus the view.
enum LeaderboardView : int32_t
{
    LB_VIEW_GLOBAL_DOMINATORS_TOP = 0,
    LB_VIEW_GLOBAL_DOMINATORS_AROUND = 1,
    LB_VIEW_MONTHLY_WINNERS_TOP = 2,
    LB_VIEW_MONTHLY_WINNERS_AROUND = 3,
    LB_VIEW_TEAM_TOTAL_TOP = 4,
    LB_VIEW_TEAM_TOTAL_AROUND = 5,
    LB_VIEW_TEAM_AVERAGE_TOP = 6,
    LB_VIEW_TEAM_AVERAGE_AROUND = 7,
    LB_VIEW_BLAZER_TOP = 8,
    LB_VIEW_BLAZER_AROUND = 9,
};

/// Told that a view's rows are ready: (0x30000 + view, success, the track id of a blazer view or -1, user data).
/// It only hands the work to the menu's queue.
using LeaderboardListener = void (*)(int32_t event, bool success, int32_t value, void* userData);

/// Fetches and caches the game's leaderboards: each view's rows with how far each row moved since an earlier day,
/// the boards' prizes, and the player's own entry on the web service.
///
/// Game thread only: the board replies come through the online manager's router. Each view is asked at most once
/// every 300 s of server time.
class CLeaderboardManager : public OwnedSingleton<CLeaderboardManager>
{
public:
    using Listing = std::vector<boost::shared_ptr<CBaseLeaderBoardEntry>>;
    using TransportFactory = std::function<std::unique_ptr<RewardTransport>()>;

    static constexpr int32_t kEventBase = 0x30000;
    /// s of server time between two queries of one view.
    static constexpr uint32_t kRequestInterval = 300;
    static constexpr int32_t kRowLimit = 20;

    CLeaderboardManager();
    virtual ~CLeaderboardManager();

    /// How the "lb_entry" post reaches the game's web service; the application installs the web tools.
    static void SetTransportFactory(TransportFactory factory);

    /// Every view may be asked again at once; rows, prizes and the listener stay.
    void reset();
    /// Polls the "lb_entry" post.
    void update();
    /// Tells the web service who the player is, so that it makes the player's entry. 0 when started.
    int32_t postLeaderboardEntry();
    /// The post's reply is only logged; 0, or -1 when its body cannot be read.
    int32_t handleEntryPostReply();
    /// Files each prize of the configuration's "k_leaderboards" list by its board.
    void setPrizes(const Json::Value& prizes);
    /// The cached picture of a row's player; empty when none.
    std::string getAvatarPath(const std::string& credential);
    void onOnlineLogin() {}
    void setListener(LeaderboardListener listener, void* userData);
    void clearListener();

    // Queries; around-me is asked only by the value 1.

    void requestGlobalDominators(int32_t aroundMe);
    void requestMonthlyWinners(int32_t aroundMe);
    void requestTeamBattleTotal(int32_t aroundMe);
    void requestTeamBattleAverage(int32_t aroundMe);
    /// Kind 1 the total board, any other the average board.
    void requestTeamBattle(int32_t kind, int32_t aroundMe);
    void requestMonthlyBlazer(int32_t trackId, int32_t aroundMe);
    /// Whether the player has an entry on "global_dominator"; without one the challenge manager posts it.
    void refreshGlobalDominators(int32_t unused);
    /// The team-total board may be asked again at once.
    void resetRequestTimers();

    // Listings and prizes

    static boost::shared_ptr<CBaseLeaderBoardEntry> createEntry(uint32_t kind);
    const Listing& getGlobalDominatorEntries(bool aroundMe) const;
    const Listing& getMonthlyWinnerEntries(bool aroundMe) const;
    /// Kind 1 the total board, any other the average one; any non-zero around-me the around listing.
    const Listing& getTeamBattleEntries(int32_t kind, bool aroundMe) const;
    const Listing& getMonthlyBlazerEntries(int32_t trackId, int32_t mode);
    boost::shared_ptr<CLeaderBoardPrize> getGlobalDominatorPrize() const { return m_globalDominatorPrize; }
    boost::shared_ptr<CLeaderBoardPrize> getMonthlyWinnerPrize() const { return m_monthlyWinnerPrize; }
    boost::shared_ptr<CLeaderBoardPrize> getTeamTotalPrize() const { return m_teamTotalPrize; }
    boost::shared_ptr<CLeaderBoardPrize> getBlazerPrize(int32_t number);
    boost::shared_ptr<CBaseLeaderBoardEntry> findTeamEntry(const std::string& clanId) const;
    /// -1 when the team is on neither team-total listing.
    int32_t getTeamTotalRating(const std::string& clanId) const;
    const std::map<std::string, std::vector<std::string>>& getLinkedCredentials() const { return m_linkedCredentials; }

    // Replies, from the online manager's router

    /// A finished request of this manager; the request's "reply" parameter names its handler.
    void onRequestFinished(const OnlineReply& reply);
    /// Fills the listing, rolls the view's dated snapshots and sets each row's rank change, then tells the listener.
    void storeListing(Listing& listing, uint32_t kind, const Json::Value& rows, int32_t event, int32_t value,
                      int32_t resultCode, uint32_t serverTime);
    static void fillEntries(Listing& listing, uint32_t kind, const Json::Value& rows);
    static bool entryHasCredential(const boost::shared_ptr<CBaseLeaderBoardEntry>& entry, const std::string& text);

    /// From the server's time to the first day of the next month, 00:00 UTC, in seconds.
    static int32_t secondsToMonthEnd();
    /// From the server's time to the next Monday, 00:00 UTC, in seconds.
    static int32_t secondsToWeekEnd();

    /// One of the four boards of fixed name: its top view, the around view following it.
    struct Board;

private:
    void sendQuery(const Board& board, bool aroundMe, const std::string& entryId, int32_t limit, const char* handler);
    bool heldBack(uint32_t requestTime, int32_t event, int32_t value) const;
    void onBoardReply(const OnlineReply& reply, const Board& board);
    void onBlazerReply(const OnlineReply& reply);
    void onEntryProfiles(const OnlineReply& reply);
    void onOwnEntryCheckReply(const OnlineReply& reply);
    void requestEntryProfiles(bool aroundMe, const Listing& listing);
    void tell(int32_t event, bool success, int32_t value) const;

    bool m_entryPostInFlight = false;
    std::unique_ptr<RewardTransport> m_transport;
    std::array<Listing, 8> m_entries;
    std::map<int32_t, Listing> m_blazerTopEntries;
    std::map<int32_t, Listing> m_blazerAroundEntries;
    boost::shared_ptr<CLeaderBoardPrize> m_globalDominatorPrize;
    boost::shared_ptr<CLeaderBoardPrize> m_monthlyWinnerPrize;
    boost::shared_ptr<CLeaderBoardPrize> m_teamTotalPrize;
    boost::shared_ptr<CLeaderBoardPrize> m_teamAveragePrize;
    std::map<int32_t, boost::shared_ptr<CLeaderBoardPrize>> m_blazerPrizes;
    std::array<uint32_t, 8> m_requestTimes{};  ///< s of server time of each view's last handled request
    std::map<int32_t, uint32_t> m_blazerTopTimes;
    std::map<int32_t, uint32_t> m_blazerAroundTimes;
    std::map<std::string, std::vector<std::string>> m_linkedCredentials;
    std::vector<std::string> m_facebookAvatarIds;    ///< asked of the social manager, each once
    std::vector<std::string> m_gameCenterAvatarIds;  ///< the same
    LeaderboardListener m_listener = nullptr;
    void* m_listenerUserData = nullptr;
};
