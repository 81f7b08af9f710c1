// The friends' ranking, the best friend on each track and the profile explorer, over the hub's probe movie and the
// generated career, with friends' profiles as the online service sends them.

#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "Game/Multiplayer/MultiplayerRig.h"
#include "Online/CPlayerProfileOnline.h"
#include "Online/CSocialManager.h"

#include <json/value.h>

#include <array>
#include <string>
#include <vector>

namespace
{

using multiplayer_test::Answer;

/// Medals on one track: gold, silver, bronze.
using Medals = std::array<int, 3>;

/// A profile document as the online service keeps it, with medals by track id.
Json::Value ProfileDocument(const std::string& credential, const std::string& name, int rating,
                            const std::vector<std::pair<int, Medals>>& medals = {})
{
    // Builds the JSON that the social manager reads. With the default empty medals no medal
    // members are created at all, which stands for a player who has not won any.
    Json::Value document(Json::objectValue);
    document["credential"] = credential;
    document["_display_name"] = name;
    document["level"] = 3;
    document["xp"] = 100;
    document["_rating"] = rating;
    document["_linked_credential_list"].append(credential);
    // The order must match that of Medals, because one index picks both the name and the count.
    // {2, 1, 0} on a track writes 2 under "_gold_medals", 1 under "_silver_medals" and 0 under
    // "_bronze_medals", each keyed by the track id as text.
    const char* names[] = {"_gold_medals", "_silver_medals", "_bronze_medals"};
    for (const auto& [track, counts] : medals)
        for (size_t kind = 0; kind < counts.size(); ++kind)
            document[names[kind]][std::to_string(track)] = counts[kind];
    return document;
}

// The helpers feed documents straight into the social manager as if a server had answered. Friends
// and the player's own profile are loaded separately, and a test can leave either out.
class FriendsScreens : public multiplayer_test::MultiplayerScreens
{
protected:
    // The manager belongs to the run that the base fixture sets up, so friends added in a test are
    // seen by the callbacks of that run.
    CSocialManager& Social() { return run->social; }

    void AddFriends(const std::vector<Json::Value>& documents) { Social().onFriendProfilesReceived(documents, {}); }

    /// The player's own online profile, as read after the log-in.
    void LoadMyProfile(int rating)
    {
        // The online document has an empty display name and the local profile has a real one. The
        // player's row can therefore show "Racer Me" only if its name is taken from the local
        // profile.
        Social().getMyProfile().setDocument(ProfileDocument("me", "", rating));
        Profile().SetName("Racer Me");
    }

    // Track ids come from the generated career, so tests name a track by its place in the list and
    // let this find the id.
    static int TrackId(int index) { return GetTrackIdAt(GetTrackList(), index); }
};

TEST_F(FriendsScreens, RanksTheFriendsWithThePlayerAmongThemByRating)
{
    // None of these ratings equals the player's 1300, which leaves just one right place for him,
    // between Ana's 1500 and Bo's 1200.
    AddFriends(
        {ProfileDocument("f1", "Ana", 1500), ProfileDocument("f2", "Bo", 1200), ProfileDocument("f3", "Cy", 1100)});
    LoadMyProfile(1300);
    // A pending id marks a friend who has been invited, and shows up as hasInviteRunning on Bo's
    // row alone.
    Social().addPendingFriendId("f2");

    // The argument chooses the view: 0 gives the ranking, and 1, used further down, gives the best
    // friend on each track.
    const Answer ranking = Call("CBMenuFriendsGetData", {swfplayer::ASValue(0.0)});
    ASSERT_EQ(ranking["arrAccounts"].Size(), 4);
    const struct
    {
        const char* name;
        int rating;
        bool isMe;
        bool invited;
    } expected[] = {{"Ana", 1500, false, false},
                    {"Racer Me", 1300, true, false},
                    {"Bo", 1200, false, true},
                    {"Cy", 1100, false, false}};
    for (int index = 0; index < 4; ++index)
    {
        const Answer entry = ranking["arrAccounts"][index];
        EXPECT_EQ(entry["name"].Text(), expected[index].name) << index;
        // The rank counts from one and the profile index from zero, so the same row carries both 1
        // and 0 at the top.
        EXPECT_EQ(entry["rank"].Int(), index + 1);
        EXPECT_EQ(entry["profileIndex"].Int(), index);
        EXPECT_EQ(entry["rating"].Int(), expected[index].rating) << index;
        EXPECT_EQ(entry["isMe"].Bool(), expected[index].isMe) << index;
        EXPECT_FALSE(entry["isMemberToPlayersTeam"].Bool()) << index;
        EXPECT_EQ(entry["hasInviteRunning"].Bool(), expected[index].invited) << index;
        EXPECT_EQ(entry["avatar_path"].Text(), "") << index;
    }
    // A player without a team owns none.
    EXPECT_FALSE(ranking["mcIsOwner"].Bool());
    EXPECT_TRUE(ranking["succeeded"].Bool());
    // Inserted once: a second look lists the same four.
    EXPECT_EQ(Call("CBMenuFriendsGetData", {swfplayer::ASValue(2.0)})["arrAccounts"].Size(), 4);
}

TEST_F(FriendsScreens, TheRankingCountsEveryTracksMedals)
{
    // The sums run over both tracks: gold 2 + 1 = 3, silver 1 + 0 = 1, bronze 0 + 3 = 3. Reading
    // one track alone would give a wrong figure for at least one kind.
    AddFriends({ProfileDocument("f1", "Ana", 1500, {{TrackId(0), {2, 1, 0}}, {TrackId(1), {1, 0, 3}}})});
    const Answer entry = Call("CBMenuFriendsGetData", {swfplayer::ASValue(0.0)})["arrAccounts"][0];
    EXPECT_EQ(entry["totalGoldMedals"].Int(), 3);
    EXPECT_EQ(entry["totalSilverMedals"].Int(), 1);
    EXPECT_EQ(entry["totalBronzeMedals"].Int(), 3);
}

TEST_F(FriendsScreens, TheFriendWithTheMostMedalsLeadsATrackAndTheEarlierWinsATie)
{
    // Three tracks are needed: one with a tie, one with a single medal and one without any.
    ASSERT_GE(GetTrackCount(GetTrackList()), 3);
    const int tied = TrackId(0), bronzeOnly = TrackId(1);
    // Gold outweighs the total: on the tied track Cy has 11 medals, but one gold against two, and
    // does not lead. Ana and Bo have equal counts of every kind there, which leaves their order in
    // the list to decide.
    AddFriends({ProfileDocument("f1", "Ana", 1500, {{tied, {2, 0, 1}}}),
                ProfileDocument("f2", "Bo", 1400, {{tied, {2, 0, 1}}, {bronzeOnly, {0, 0, 1}}}),
                ProfileDocument("f3", "Cy", 1300, {{tied, {1, 5, 5}}})});

    const Answer leaders = Call("CBMenuFriendsGetData", {swfplayer::ASValue(1.0)});
    ASSERT_EQ(leaders["arrAccounts"].Size(), GetTrackCount(GetTrackList()));
    const Answer first = leaders["arrAccounts"][0];
    EXPECT_EQ(first["trackId"].Int(), tied);
    EXPECT_EQ(first["profileIndex"].Int(), 0);
    EXPECT_EQ(first["name"].Text(), "Ana");
    // This rank is the friend's place in the rating order, not a place on the track. Bo leads the
    // second track below and still has rank 2, with profile index 1.
    EXPECT_EQ(first["rank"].Int(), 1);
    const Answer second = leaders["arrAccounts"][1];
    EXPECT_EQ(second["profileIndex"].Int(), 1);
    EXPECT_EQ(second["name"].Text(), "Bo");
    EXPECT_EQ(second["rank"].Int(), 2);
    // Nobody has a medal on the third: only the track is named.
    const Answer third = leaders["arrAccounts"][2];
    // An index of -1 means that there is no leader. The row is still present, so the rows stay
    // aligned with the track list.
    EXPECT_EQ(third["profileIndex"].Int(), -1);
    EXPECT_EQ(third["trackId"].Int(), TrackId(2));
    EXPECT_TRUE(third["name"].IsUndefined());

    // The track ids come in the order of the track list, the same order as the leaders' rows.
    const Answer tracks = Call("CBMenuFriendsGetAllTracks");
    ASSERT_EQ(tracks["trackIds"].Size(), GetTrackCount(GetTrackList()));
    for (int index = 0; index < GetTrackCount(GetTrackList()); ++index)
        EXPECT_EQ(tracks["trackIds"][index].Int(), TrackId(index));
}

TEST_F(FriendsScreens, ShowsTheProgressWithinALevelInWholePercent)
{
    const GameDataManager& data = GameDataManager::GetInstance();
    const int last = data.GetMaxLevel();
    // Levels 2 and 3 must both lie within the table, since their thresholds bound the span
    // measured below.
    ASSERT_GE(last, 3);
    const int start = data.GetLevelXP(2), next = data.GetLevelXP(3);
    // Lands just above 49 percent so that the division leaves a remainder. With a span of 1000
    // this is start + 490 + 1, and 491 * 100 / 1000 gives 49: the fraction is cut off, not
    // rounded.
    const int xp = start + (next - start) * 49 / 100 + 1;
    const struct
    {
        int level;
        int xp;
        int percent;
    } cases[] = {
        {2, start, 0},
        {2, xp, (xp - start) * 100 / (next - start)},
        // At the last level, and past the table, there is no next threshold.
        {last, data.GetLevelXP(last) + 500, 0},
        {last + 7, 0, 0},
    };
    for (const auto& c : cases)
    {
        // Level and experience are written directly, with no levelling up in between. That is what
        // makes a level beyond the table possible, and the screen must return it unchanged with 0
        // percent.
        Profile().career.Lvl = static_cast<uint32_t>(c.level);
        Profile().career.XP = static_cast<uint32_t>(c.xp);
        const Answer mine = Call("CBMenuProfileExplorerGetLocalProfileToDisplayData");
        EXPECT_EQ(mine["playerLevel"].Int(), c.level);
        EXPECT_EQ(mine["playerXpPercentage"].Int(), c.percent) << c.level << " " << c.xp;
    }
}

TEST_F(FriendsScreens, TheExplorerShowsTheProfileThatWasReadForIt)
{
    // Until a profile has been read, the explorer shows an empty one, with no car.
    const Answer before = Call("CBMenuProfileExplorerGetProfileToDisplayData");
    // An id of zero or less means no car, so the check accepts either.
    EXPECT_LE(before["carID"].Int(), 0);
    EXPECT_EQ(before["playerName"].Text(), "");
    // This is already true before any profile has been read, so it does not tell whether one has
    // arrived.
    EXPECT_TRUE(Call("CBMenuProfileExplorerIsDataReady").Bool());

    Json::Value document = ProfileDocument("f9", "<b>Dee</b>", 1666, {{TrackId(0), {1, 2, 3}}});
    // Indexing a missing member creates it, so these lines build the nested car object step by
    // step.
    document["_current_car_info"]["id"] = 1201;
    document["_current_car_info"]["racemode"] = 1;
    // The four stages differ and run downwards, so a reply that sorted or reversed them would fail
    // the check on slots below.
    for (int stage : {4, 3, 2, 1})
        document["_current_car_info"]["upgrades"].append(stage);
    // The profile arrives as a list of one, and the next call to the explorer shows it in place of
    // the empty one.
    Social().onRequestedProfileReceived({document});

    const Answer viewed = Call("CBMenuProfileExplorerGetProfileToDisplayData");
    EXPECT_FALSE(viewed["isPlayerProfile"].Bool());
    EXPECT_TRUE(viewed["isFriend"].Bool());
    // Another player's name is handed over as it stands; the movie shows it as plain text.
    EXPECT_EQ(viewed["playerName"].Text(), "<b>Dee</b>");
    EXPECT_EQ(viewed["playerLevel"].Int(), 3);
    EXPECT_EQ(viewed["playerRating"].Int(), 1666);
    // With medals on a single track, the totals equal that track's counts.
    EXPECT_EQ(viewed["pvpGoldMedals"].Int(), 1);
    EXPECT_EQ(viewed["pvpSilverMedals"].Int(), 2);
    EXPECT_EQ(viewed["pvpBronzeMedals"].Int(), 3);
    EXPECT_EQ(viewed["carID"].Int(), 1201);
    EXPECT_TRUE(viewed["usingRacemod"].Bool());
    ASSERT_EQ(viewed["currentUpgrades"].Size(), 4);
    // Slot 0 must hold 4 and slot 3 must hold 1, the order in which the stages were appended.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(viewed["currentUpgrades"][slot].Int(), 4 - slot);
}

}  // namespace
