// The leaderboard screen's callbacks over the leaderboard manager, and the prize tables of the online configuration.

#include "Game/Multiplayer/OnlineScreensRig.h"
#include "Online/CLeaderBoardPrize.h"

#include <gtest/gtest.h>

namespace
{

using menus_test::Value;
using online_screens::OnlineScreens;

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. If the
// text is malformed the test is marked as failed and goes on with whatever the document then
// holds.
Json::Value Parsed(std::string_view text)
{
    Json::Value document;
    EXPECT_TRUE(cvwebtools::json::Parse(text, document)) << text;
    return document;
}

TEST(LeaderboardPrize, ReadsItsBoardGroupsAndKindsFromTheConfiguration)
{
    // One configuration entry and what must be read from it. An entry lists, in order, the board's
    // path, a flag, the number of prizes, the ranks per group and the pairs of prize id and
    // amount.
    struct Case
    {
        const char* entry;
        const char* name;
        int32_t number;
        int32_t ranksPerGroup;
        // Kind 0 is coins, 1 is cash and 4 is anything else.
        std::vector<int32_t> kinds;  ///< of each prize read
    };
    // The name is what follows "/", and digits at its end are split off as the board number:
    // "x/monthly_blazer_12" gives "monthly_blazer_" and 12, and -1 stands for no number. The kind
    // comes from the text after the first dot and is matched exactly, so "cash" and "a.cash" are
    // cash, while "x.Cash" and "a.b.cash" fall to 4. A prize count of 0 reads no prize even though
    // a pair is present.
    const Case cases[] = {
        {R"(["x/monthly_blazer_12", true, 2, 1, [["a.cash", 5], ["b.coins", 4]]])", "monthly_blazer_", 12, 1, {1, 0}},
        {R"(["prizes/global_dominator", false, 3, 10, [["cash", 1], ["x.Cash", 2], ["x.gems", 3]]])",
         "global_dominator",
         -1,
         10,
         {1, 4, 4}},
        // Without "/" the name starts at the beginning; a number that does not fit is no number.
        {R"(["weekly_team_battle_total", 0, 1, 5, [["a.b.cash", 9]]])", "weekly_team_battle_total", -1, 5, {4}},
        {R"(["a/monthly_blazer_99999999999", true, 0, 1, [["a.cash", 5]]])", "monthly_blazer_", -1, 1, {}},
        // A count beyond the pairs given, or a damaged entry, gives only what is there.
        {R"(["a/monthly_winner", true, 2147483647, 1, [["a.coins", 7]]])", "monthly_winner", -1, 1, {0}},
        {R"([7, "x", "y", [], {"a": 1}])", "", -1, 0, {}},
        {R"({"a": 1})", "", -1, 0, {}},
    };
    for (const Case& c : cases)
    {
        const CLeaderBoardPrize prize(Parsed(c.entry));
        EXPECT_EQ(prize.getName(), c.name) << c.entry;
        EXPECT_EQ(prize.getBoardNumber(), c.number) << c.entry;
        EXPECT_EQ(prize.getRanksPerGroup(), c.ranksPerGroup) << c.entry;
        // Comparing whole lists also checks how many prizes were read, which matters for the count
        // of 2147483647 with one pair given.
        std::vector<int32_t> kinds;
        for (const PrizeStruct& each : prize.getPrizes())
            kinds.push_back(each.type);
        EXPECT_EQ(kinds, c.kinds) << c.entry;
    }
    // The table above leaves out the flag, the ids and the amounts. The id is kept whole, prefix
    // included, although only part of it decides the kind.
    const CLeaderBoardPrize prize(Parsed(R"(["x/monthly_winner", true, 2, 3, [["a.cash", 500], ["b.coins", 50]]])"));
    EXPECT_TRUE(prize.getFlag());
    EXPECT_EQ(prize.getPrizes()[0].id, "a.cash");
    EXPECT_EQ(prize.getPrizes()[1].amount, 50);
}

class LeaderboardScreen : public OnlineScreens
{
protected:
    // Widened before multiplying, since 32 bits would overflow beyond about 4.29 million seconds.
    // Only the clock moves; frames have to be run separately.
    void Wait(uint32_t seconds) { clock.AdvanceMilliseconds(uint64_t{seconds} * 1000); }

    // Collects the group labels in the order of the reply, so one comparison covers both their
    // number and their texts.
    static std::vector<std::string> Labels(const Value& reply)
    {
        std::vector<std::string> labels;
        for (int i = 0; i < reply["prizesArr"].Size(); ++i)
            labels.push_back(reply["prizesArr"][i]["group_num"].Text());
        return labels;
    }
};

TEST_F(LeaderboardScreen, TheRatingBoardNamesThePlayerAndShowsThePrizesByRank)
{
    Connect();
    // Each screen finds its prizes by the board name after the slash: the rating screen takes
    // "global_dominator", the monthly one "monthly_winner". The unknown board must not disturb
    // either.
    boards.setPrizes(Parsed(R"([
        ["p/global_dominator", true, 3, 1, [["a.cash", 500], ["a.coins", 50], ["a.gems", 5]]],
        ["p/monthly_winner", true, 3, 10, [["a.coins", 9], ["a.cash", 8], ["a.coins", 7]]],
        ["p/unknown_board", true, 1, 1, [["a.coins", 1]]]])"));

    // Without "show_my_position" the top rows are asked for.
    Call("CBMenu_LB_RatingInfoRequest", {Object({})});
    EXPECT_EQ(client->PendingParams(OnlineOp::kLeaderboardTop)["name"].asString(), "global_dominator");
    // The player's own row is recognised by its credential. The name in it differs from the local
    // one on purpose, to show which of the two is displayed, and the medal counts are texts that
    // must come out as numbers.
    AnswerBoard(OnlineOp::kLeaderboardTop, R"([
        {"credential":"anonymous:u1","display_name":"Server's name","rank":1,"score":1400,"_gold":"3"},
        {"credential":"anonymous:b","display_name":"<b>B</b>","rank":2,"score":1350,"_silver":"2"}])");
    EXPECT_EQ(Calls(), "menu_mp_leaderboard.FCB_onLBRatingInfoUpdated(true);");

    const Value reply = Call("CBMenu_LB_RatingInfoGet", {Object({{"show_my_position", false}})});
    ASSERT_EQ(reply["entriesArr"].Size(), 2);
    const Value own = reply["entriesArr"][0];
    EXPECT_TRUE(own["is_player"].Bool());
    EXPECT_EQ(own["name"].Text(), GetCurrentProfile().GetName());
    EXPECT_EQ(own["rank"].Int(), 1);
    EXPECT_EQ(own["rank_change"].Int(), 0);
    EXPECT_EQ(own["rating"].Int(), 1400);
    EXPECT_EQ(own["gold"].Int(), 3);
    EXPECT_EQ(own["avatar_path"].Text(), "");
    const Value other = reply["entriesArr"][1];
    EXPECT_FALSE(other["is_player"].Bool());
    // The name is passed on with its markup characters unchanged.
    EXPECT_EQ(other["name"].Text(), "<b>B</b>");
    EXPECT_EQ(other["silver"].Int(), 2);
    // Single ranks are labelled by the game's texts of the places (2 to 51 of pack 0).
    EXPECT_EQ(Labels(reply), (std::vector<std::string>{"Dart", "Overtake", "3rd"}));
    EXPECT_EQ(reply["prizesArr"][0]["prize_amount"].Int(), 500);
    // The types follow the prize ids: cash is 1, coins are 0 and gems, having no type of their
    // own, are 4.
    EXPECT_EQ(reply["prizesArr"][0]["prize_type"].Int(), 1);
    EXPECT_EQ(reply["prizesArr"][1]["prize_type"].Int(), 0);
    EXPECT_EQ(reply["prizesArr"][2]["prize_type"].Int(), 4);

    // Within 300 s of server time the board is not asked again: the event comes at once.
    Wait(299);
    Call("CBMenu_LB_RatingInfoRequest", {Object({{"show_my_position", false}})});
    // Nothing is sent, yet the screen still needs its event. It is looked for after the frames
    // have run, and reading the calls empties the record, so the single event below belongs to
    // this second request.
    EXPECT_EQ(client->PendingCount(OnlineOp::kLeaderboardTop), 0u);
    rig->Frames();
    EXPECT_EQ(Calls(), "menu_mp_leaderboard.FCB_onLBRatingInfoUpdated(true);");

    // A board that was never answered has no rows, but its prizes; a failed one the same.
    const Value monthly = Call("CBMenu_LB_MonthlyInfoGet", {Object({{"show_my_position", true}})});
    EXPECT_EQ(monthly["entriesArr"].Size(), 0);
    // With 10 ranks per group, the group at index i covers i * 10 + 1 to i * 10 + 10, so index 2
    // gives "21-30".
    EXPECT_EQ(Labels(monthly), (std::vector<std::string>{"1-10", "11-20", "21-30"}));
    Call("CBMenu_LB_MonthlyInfoRequest", {Object({{"show_my_position", true}})});
    // With show_my_position set, the request asks for the rows around the player instead of the
    // top. The error status 500 turns into false in the event.
    AnswerBoard(OnlineOp::kLeaderboardAround, "[]", 500);
    EXPECT_EQ(Calls(), "menu_mp_leaderboard.FCB_onLBMonthlyInfoUpdated(false);");
    EXPECT_EQ(Call("CBMenu_LB_MonthlyInfoGet", {Object({{"show_my_position", true}})})["prizesArr"].Size(), 3);
}

TEST_F(LeaderboardScreen, PrizeGroupsPastTheNamedPlacesAreNumbered)
{
    Connect();
    std::string pairs;
    // Joins 52 equal pairs with commas. The texts name the first 50 places, so this gives two
    // groups beyond them.
    for (int i = 0; i < 52; ++i)
        pairs += std::string(i ? "," : "") + R"(["a.coins", 1])";
    // The second board has zero ranks per group, an edge case in which the first rank of a group
    // no longer depends on its index.
    boards.setPrizes(Parsed(R"([["p/global_dominator", true, 52, 1, [)" + pairs + R"(]],
                                ["p/monthly_winner", true, 2, 0, [["a.coins", 1], ["a.cash", 2]]]])"));
    const std::vector<std::string> labels =
        Labels(Call("CBMenu_LB_RatingInfoGet", {Object({{"show_my_position", false}})}));
    ASSERT_EQ(labels.size(), 52u);
    // With one rank per group the label is the index plus one, and index 50 is the first without a
    // text of its own.
    EXPECT_EQ(labels[50], "51");
    EXPECT_EQ(labels[51], "52");
    // A group of no ranks does not advance: every group is the first place's.
    EXPECT_EQ(Labels(Call("CBMenu_LB_MonthlyInfoGet", {Object({})})), (std::vector<std::string>{"Dart", "Dart"}));
}

TEST_F(LeaderboardScreen, TheTeamBoardShowsThePlayersTeamWhenTheBoardHasNoRowAroundIt)
{
    Connect();
    // A player without a team gets no row of his own.
    EXPECT_EQ(Call("CBMenu_LB_TeamsInfoGet", {Object({{"show_my_position", true}})})["entriesArr"].Size(), 0);

    CreateTeam();
    // Discards the events that creating the team caused, so that the later comparison sees just
    // those of the board request.
    Calls();
    // No board has been answered yet, so this row is built from the player's own team.
    const Value alone = Call("CBMenu_LB_TeamsInfoGet", {Object({{"show_my_position", true}})});
    ASSERT_EQ(alone["entriesArr"].Size(), 1);
    const Value own = alone["entriesArr"][0];
    EXPECT_TRUE(own["is_player"].Bool());
    EXPECT_EQ(own["clan_id"].Text(), "g1");
    // Only a board can give a rank, so the field is left undefined instead of showing a misleading
    // 0.
    EXPECT_TRUE(own["rank"].IsUndefined());
    EXPECT_EQ(own["total_rating"].Int(), 0);
    EXPECT_EQ(own["members"].Int(), 2);
    EXPECT_EQ(own["col2"].Int(), 4);
    EXPECT_EQ(alone["prizesArr"].Size(), 0);
    // The top rows have no row of the player's making.
    EXPECT_EQ(Call("CBMenu_LB_TeamsInfoGet", {Object({})})["entriesArr"].Size(), 0);

    Call("CBMenu_LB_TeamsInfoRequest", {Object({{"show_my_position", true}})});
    // The answer includes the player's team, g1, so its row replaces the one built locally. Two
    // rows must result, not three.
    AnswerBoard(OnlineOp::kLeaderboardAround, R"([
        {"_clan_id":"g0","display_name":"Rivals","rank":1,"score":4000,"_avg_rating":"2000","_member_count":"2"},
        {"_clan_id":"g1","display_name":"Team","rank":2,"score":2700,"_avg_rating":"1350","_logo":"9"}])");
    // Two movies show team rows, the leaderboard and the team view, and both are told.
    EXPECT_EQ(Calls(),
              "menu_mp_leaderboard.FCB_onLBTeamsInfoUpdated(true);menu_mp_team_view.FCB_onLBTeamsInfoUpdated(true);");
    const Value rows = Call("CBMenu_LB_TeamsInfoGet", {Object({{"show_my_position", true}})})["entriesArr"];
    ASSERT_EQ(rows.Size(), 2);
    EXPECT_FALSE(rows[0]["is_player"].Bool());
    EXPECT_EQ(rows[0]["average_rating"].Int(), 2000);
    // A team row is the player's when its clan id is that of his team; the same id is also
    // returned as the row's credential.
    EXPECT_TRUE(rows[1]["is_player"].Bool());
    EXPECT_EQ(rows[1]["credential"].Text(), "g1");
    EXPECT_EQ(rows[1]["total_rating"].Int(), 2700);
    EXPECT_EQ(rows[1]["rank"].Int(), 2);
}

TEST_F(LeaderboardScreen, FastestLapsShowTheirTimeAndCar)
{
    Connect();
    Call("CBMenu_LB_FastestLapInfoRequest", {Object({{"track_id", 21}, {"show_my_position", true}})});
    // Each track has a board of its own, whose name is the common prefix followed by the track id:
    // "monthly_blazer_" and 21.
    const Json::Value query = client->PendingParams(OnlineOp::kLeaderboardAround);
    EXPECT_EQ(query["name"].asString(), "monthly_blazer_21");
    // The player's row carries a different credential here from the anonymous one on the rating
    // board, and must be recognised all the same.
    AnswerBoard(OnlineOp::kLeaderboardAround, R"([
        {"credential":"facebook:77","display_name":"x","rank":4,"score":83456,"_car_id":"5"},
        {"credential":"anonymous:c","display_name":"C","rank":5,"score":3723456,"_car_id":"777"}])");
    // The event names the track as well, because a screen may have moved on to another by the time
    // the answer comes.
    EXPECT_EQ(Calls(), "menu_mp_leaderboard.FCB_onLBFastestLapInfoUpdated(true,21);");

    const Value rows =
        Call("CBMenu_LB_FastestLapInfoGet", {Object({{"track_id", 21}, {"show_my_position", true}})})["entriesArr"];
    ASSERT_EQ(rows.Size(), 2);
    EXPECT_TRUE(rows[0]["is_player"].Bool());
    // The score is in milliseconds: 83456 is 1 min 23.456 s. Hundredths are cut, not rounded,
    // which would have given 46.
    EXPECT_EQ(rows[0]["fastest_lap"].Text(), "01:23.45");
    // The car's make and model; a car that the game lacks is the first of its list.
    EXPECT_EQ(rows[0]["car"].Text(), "Acme Dart");
    EXPECT_EQ(rows[1]["car"].Text(), "Acme Dart");
    // 3723456 ms is 1 h 2 min 3.456 s; the format has no hours, so just the minutes within the
    // hour appear.
    EXPECT_EQ(rows[1]["fastest_lap"].Text(), "02:03.45");
    // Another track holds nothing.
    const Value other = Call("CBMenu_LB_FastestLapInfoGet", {Object({{"track_id", 22}, {"show_my_position", true}})});
    EXPECT_EQ(other["entriesArr"].Size(), 0);
    EXPECT_EQ(other["prizesArr"].Size(), 0);
}

TEST_F(LeaderboardScreen, ListsTheTracksAndTheRowsAListHolds)
{
    Connect();
    const Value tracks = Call("CBMenu_LB_GetAllTracksId")["tracksIdArr"];
    std::vector<int> ids;
    for (int i = 0; i < tracks.Size(); ++i)
        ids.push_back(tracks[i].Int());
    // Comparing the lists whole requires the same ids in the same order as the game's track list.
    EXPECT_EQ(ids, GetTrackIds(GetTrackList()));
    // An id that belongs to no track gives an empty text, so the movie always receives a string.
    EXPECT_EQ(Call("CBMenu_LB_GetTrackNameById", {-1}).Text(), "");
    EXPECT_EQ(Call("CBMenu_LB_GetListMaxSize").Int(), 20);
    // The friends' request returns no value to the movie.
    EXPECT_TRUE(Call("CBMenu_LB_FriendsInfoRequest").IsUndefined());
}

}  // namespace
