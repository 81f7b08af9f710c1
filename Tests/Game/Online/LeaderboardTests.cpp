/*
 * Board rows are parsed, requested, cached and compared with earlier ranks, with the fake client
 * giving the replies and a test clock the time. A request either goes out as a query or, inside
 * its waiting time, is answered through the listener at once. The fixture attaches a plain
 * function as listener, so its calls land in a global list that is cleared for each test. Saved
 * ranks, posted entries and linked credentials are checked through what the manager stores or
 * sends next.
 */
#include "Game/Online/ChallengeTest.h"

#include "Online/CLeaderboardManager.h"

namespace
{

/// The listener's calls, as "event success value".
std::vector<std::string> g_told;

// The event is written relative to the base, so the first board's success without a value reads "0
// ok -1".
void Listen(int32_t event, bool success, int32_t value, void*)
{
    g_told.push_back(std::to_string(event - CLeaderboardManager::kEventBase) + (success ? " ok " : " failed ") +
                     std::to_string(value));
}

// A parse error fails the test but does not stop it, and the message shows the text.
Json::Value Element(std::string_view text)
{
    Json::Value element;
    EXPECT_TRUE(cvwebtools::json::Parse(text, element)) << text;
    return element;
}

constexpr uint32_t kDay = 86400;

}  // namespace

TEST(LeaderboardEntry, ReadsEachBoardsRows)
{
    // The kind picks the row class, and that class decides which fields are read and what they
    // mean.
    const auto read = [](uint32_t kind, std::string_view text) {
        boost::shared_ptr<CBaseLeaderBoardEntry> entry = CLeaderboardManager::createEntry(kind);
        entry->readFromJson(Element(text));
        return entry;
    };
    const auto base = read(kSnapshotEntry, R"({"credential":"facebook:42","rank":3,"score":9})");
    EXPECT_EQ(base->getCredential(), "facebook:42");
    EXPECT_EQ(base->getRank(), 3);
    Json::Value written(Json::objectValue);
    base->writeToJson(written);
    // The score of 9 is absent: the snapshot row writes back its credential and rank alone.
    EXPECT_EQ(cvwebtools::json::Write(written), "{\"credential\":\"facebook:42\",\"rank\":3}\n");

    struct Case
    {
        const char* json;
        int32_t gold;
        int32_t rank;
        int32_t score;
        const char* name;
    };
    // The conversions differ by field. Gold must be a string and is read up to the first
    // non-digit, so "12abc" gives 12 while the number 12 gives 0. Rank must be a number and is cut
    // down, so 3.9 gives 3 while "3" gives 0. A true score counts as 1, and a name that is not a
    // string is empty.
    const Case cases[] = {
        {R"({"_gold":"12","rank":3.9,"score":true,"display_name":"Al"})", 12, 3, 1, "Al"},
        {R"({"_gold":"12abc","rank":"3","display_name":7})", 12, 0, 0, ""},
        {R"({"_gold":12})", 0, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        // The cast is unchecked, so the kind passed to read must be the one that creates this
        // class.
        const auto row = boost::static_pointer_cast<CGlobalDominationLeaderBoardEntry>(read(kDominationEntry, c.json));
        EXPECT_EQ(row->getGold(), c.gold) << c.json;
        EXPECT_EQ(row->getRank(), c.rank) << c.json;
        EXPECT_EQ(row->getScore(), c.score) << c.json;
        EXPECT_EQ(row->getDisplayName(), c.name) << c.json;
    }

    // In the total board the score is the total rating and the clan id takes the place of the
    // credential. In the average board below, the score is the average and the credential stays as
    // sent.
    const auto total = boost::static_pointer_cast<CWeeklyTeamBattleLeaderBoardEntry>(
        read(kTeamTotalEntry, R"({"_clan_id":"g42","credential":"facebook:7","score":5400,"_avg_rating":"1350"})"));
    EXPECT_EQ(total->getCredential(), "g42");
    EXPECT_EQ(total->getTotalRating(), 5400);
    EXPECT_EQ(total->getAverageRating(), 1350);
    const auto average = boost::static_pointer_cast<CWeeklyTeamBattleLeaderBoardEntry>(
        read(kTeamAverageEntry, R"({"_clan_id":"g42","credential":"facebook:7","score":1350,"_total_rating":"5400"})"));
    EXPECT_EQ(average->getCredential(), "facebook:7");
    EXPECT_EQ(average->getClanId(), "g42");
    EXPECT_EQ(average->getTotalRating(), 5400);
    EXPECT_EQ(average->getAverageRating(), 1350);
    // An unknown kind gives a null pointer, so a caller must test the result before reading into
    // it.
    EXPECT_FALSE(CLeaderboardManager::createEntry(5));
}

// Adds a board manager and its listener to the challenge fixture. Tests call Connect before they
// request a board.
class LeaderboardTest : public ChallengeTest
{
protected:
    LeaderboardTest()
    {
        // The list is global and outlives the fixture, so without this a test would see the calls
        // of the one before.
        g_told.clear();
        boards.setListener(&Listen, nullptr);
    }

    /// Answers the oldest board query of the operation with the rows.
    void Answer(int32_t opCode, std::string_view rows, int32_t result = OnlineResult::kSuccess)
    {
        OnlineReply reply = Reply(result);
        // The service puts the rows under "data" in a single response, so even an empty board
        // arrives as one element.
        Json::Value element(Json::objectValue);
        element["data"] = Element(rows);
        reply.responses.push_back(element);
        ASSERT_TRUE(client->Finish(opCode, reply));
        Frame();
    }

    // Widened before multiplying: in 32 bits the product would overflow beyond 4294967 seconds,
    // about 49 days.
    void Wait(uint32_t seconds) { clock.AdvanceMilliseconds(uint64_t{seconds} * 1000); }

    CLeaderboardManager boards;
};

TEST_F(LeaderboardTest, EachViewIsAskedAtMostOnceEvery300Seconds)
{
    Connect();
    client->ClearHistory();
    boards.requestGlobalDominators(0);
    const Json::Value query = client->PendingParams(OnlineOp::kLeaderboardTop);
    EXPECT_EQ(query["name"].asString(), "global_dominator");
    EXPECT_EQ(query["limit"].type(), Json::intValue);
    EXPECT_EQ(query["limit"].asInt(), 20);
    EXPECT_FALSE(query["sort"].asBool());
    Answer(OnlineOp::kLeaderboardTop, R"([{"credential":"anonymous:a","rank":1,"score":1400}])");
    EXPECT_EQ(g_told, std::vector<std::string>{"0 ok -1"});
    ASSERT_EQ(boards.getGlobalDominatorEntries(false).size(), 1u);

    // One second short of the limit: no query goes out, yet the listener is told of success again
    // and the stored rows stay usable.
    Wait(299);
    boards.requestGlobalDominators(0);
    EXPECT_EQ(client->PendingCount(OnlineOp::kLeaderboardTop), 0u);
    EXPECT_EQ(g_told.back(), "0 ok -1");
    // The around view has a time of its own.
    boards.requestGlobalDominators(1);
    EXPECT_EQ(client->PendingCount(OnlineOp::kLeaderboardAround), 1u);
    // 299 and 1 make exactly 300 seconds, at which a new query is allowed.
    Wait(1);
    boards.requestGlobalDominators(0);
    EXPECT_EQ(client->PendingCount(OnlineOp::kLeaderboardTop), 1u);

    // The two arguments are timed apart, so both queries go out and join the dominators' one,
    // making three.
    boards.requestMonthlyBlazer(7, 0);
    boards.requestMonthlyBlazer(8, 0);
    EXPECT_EQ(client->PendingCount(OnlineOp::kLeaderboardTop), 3u);
}

TEST_F(LeaderboardTest, AMissingTeamBoardMayBeAskedAgainAtOnce)
{
    Connect();
    boards.requestTeamBattleTotal(0);
    EXPECT_FALSE(client->PendingParams(OnlineOp::kLeaderboardTop).isMember("entry_id"));
    // Not found leaves no waiting time behind, so the next request goes out without the clock
    // moving.
    Answer(OnlineOp::kLeaderboardTop, "[]", OnlineResult::kNotFound);
    EXPECT_EQ(g_told.back(), "4 failed -1");
    boards.requestTeamBattleTotal(0);
    EXPECT_EQ(client->PendingCount(OnlineOp::kLeaderboardTop), 1u);
    // Any other failure does count as asked: the next request is held back until the timers are
    // reset.
    Answer(OnlineOp::kLeaderboardTop, "[]", 500);
    boards.requestTeamBattleTotal(0);
    EXPECT_EQ(client->PendingCount(OnlineOp::kLeaderboardTop), 0u);
    boards.resetRequestTimers();
    boards.requestTeamBattleTotal(0);
    EXPECT_EQ(client->PendingCount(OnlineOp::kLeaderboardTop), 1u);
}

TEST_F(LeaderboardTest, RankChangesCompareWithAnEarlierDayAcrossARestart)
{
    Connect();
    boards.requestMonthlyWinners(0);
    Answer(OnlineOp::kLeaderboardTop, R"([{"credential":"a","rank":1},{"credential":"b","rank":2}])");
    // There is no earlier day to compare with yet, so the change is 0 for each row.
    for (const auto& row : boards.getMonthlyWinnerEntries(false))
        EXPECT_EQ(row->getRankChange(), 0);
    // The ranks have to be in the save, since a new manager will compare with them after the
    // restart.
    Saves().SaveCurrentProfile(true);

    Restart();
    CChallengeManager::SetServices(&challengeGame);
    CLeaderboardManager later;
    later.setListener(&Listen, nullptr);
    Connect();
    Wait(2 * kDay);
    later.requestMonthlyWinners(0);
    Answer(OnlineOp::kLeaderboardTop,
           R"([{"credential":"b","rank":1},{"credential":"a","rank":2},{"credential":"c","rank":4}])");
    const CLeaderboardManager::Listing& rows = later.getMonthlyWinnerEntries(false);
    ASSERT_EQ(rows.size(), 3u);
    // A positive change is a rise: b went from 2 to 1 and gets 1, a went from 1 to 2 and gets -1.
    // The newcomer c gets 17 at rank 4, as if it had come from rank 21.
    EXPECT_EQ(rows[0]->getRankChange(), 1);
    EXPECT_EQ(rows[1]->getRankChange(), -1);
    EXPECT_EQ(rows[2]->getRankChange(), 17);

    // An empty reply is an empty listing.
    Wait(300);
    later.requestMonthlyWinners(0);
    // This reply holds no response at all, unlike Answer with "[]", and must still replace the
    // three earlier rows.
    OnlineReply empty = Reply();
    ASSERT_TRUE(client->Finish(OnlineOp::kLeaderboardTop, empty));
    Frame();
    EXPECT_TRUE(later.getMonthlyWinnerEntries(false).empty());
}

TEST_F(LeaderboardTest, APlayerWithoutAnEntryHasItPosted)
{
    Connect();
    boards.refreshGlobalDominators(-1);
    // A refresh is not held back by the 300 seconds, so both queries are pending and can be
    // answered differently.
    boards.refreshGlobalDominators(-1);
    EXPECT_EQ(client->PendingCount(OnlineOp::kLeaderboardAround), 2u);
    EXPECT_EQ(client->PendingParams(OnlineOp::kLeaderboardAround)["limit"].asInt(), 1);
    Answer(OnlineOp::kLeaderboardAround, R"([{"credential":"anonymous:u1","rank":9}])");
    EXPECT_TRUE(Web().requests.empty());
    // The first answer had a row and sent nothing to the web service; this one has none, so an
    // entry is posted.
    Answer(OnlineOp::kLeaderboardAround, "[]");
    ASSERT_EQ(Web().LastHandler(), "lb_entry");
}

TEST_F(LeaderboardTest, TheGlobalBoardLearnsItsPlayersLinkedCredentials)
{
    Connect();
    boards.requestGlobalDominators(0);
    Answer(OnlineOp::kLeaderboardTop, R"([{"credential":"anonymous:a","rank":1}])");
    // The arrival of the rows starts this profile read by itself, for the credentials on the
    // board.
    const Json::Value query = client->PendingParams(OnlineOp::kReadProfiles);
    EXPECT_EQ(query["credentials"].asString(), "anonymous:a");
    OnlineReply profiles = Reply();
    profiles.responses.push_back(Element(
        R"({"credential":"anonymous:a","_linked_credential_list":["facebook:11","gamecenter:G:22","twitter:5"]})"));
    ASSERT_TRUE(client->Finish(OnlineOp::kReadProfiles, profiles));
    Frame();
    const auto& linked = boards.getLinkedCredentials();
    ASSERT_EQ(linked.count("anonymous:a"), 1u);
    // The twitter credential is dropped, and the second colon in "gamecenter:G:22" survives.
    EXPECT_EQ(linked.at("anonymous:a"), (std::vector<std::string>{"facebook:11", "gamecenter:G:22"}));
}

TEST_F(ProfileTest, PeriodsEndOnTheFirstOfTheMonthAndOnMonday)
{
    // 2013-06-20 18:00:00 UTC is a Thursday.
    EXPECT_EQ(CLeaderboardManager::secondsToMonthEnd(), 10 * 86400 + 6 * 3600);
    // Six hours of Thursday, then Friday, Saturday and Sunday.
    EXPECT_EQ(CLeaderboardManager::secondsToWeekEnd(), 3 * 86400 + 6 * 3600);
}
