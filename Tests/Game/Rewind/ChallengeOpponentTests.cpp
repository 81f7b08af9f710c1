/*
 * Checks how a recorded opponent is grouped, matched and stored as JSON. A rating is turned into a
 * group, the group together with track and car power decides whether the opponent suits a race,
 * and the gaps in group and power give the difficulty. The JSON tests pass text through one
 * parsing helper into the opponent and look at the result through its getters, once after writing
 * it out and reading it back.
 */
#include "Race/Replay/CChallengeOpponent.h"
#include "cvwebtools/Json.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace
{

// Uses EXPECT because an ASSERT cannot leave a function that returns a value. After a failed parse
// the test goes on with whatever the document holds.
Json::Value Parse(std::string_view text)
{
    Json::Value document;
    EXPECT_TRUE(cvwebtools::json::Parse(text, document)) << text;
    return document;
}

// The groups are not equally wide. Group 2 starts at 850 and group 11 at 1300, 50 points a group
// on average, but the 28 steps from there to group 39 take 1450 points.
TEST(ChallengeOpponent, RatingGroups)
{
    struct Case
    {
        int32_t rating;
        int32_t group;
    };
    // Below 800 is the lowest group: a beginner is not matched with the best.
    for (const Case c : {Case{1300, 11}, Case{1299, 10}, Case{2749, 38}, Case{2750, 39}, Case{9000, 39}, Case{800, 1},
                         Case{849, 1}, Case{850, 2}, Case{799, 1}, Case{-5, 1}})
        EXPECT_EQ(CChallengeOpponent::RatingGroupOf(c.rating), c.group) << c.rating;
}

TEST(ChallengeOpponent, SuitsByTrackCarPowerAndGroup)
{
    CChallengeOpponent opponent;
    auto run = boost::make_shared<TrackCheckpointsData>();
    // The opponent has no track of its own set here, so the track that the calls below compare
    // with is the one in the run's header.
    run->header.trackId = 4;
    opponent.SetCheckpointsData(run);
    const int32_t group = CChallengeOpponent::RatingGroupOf(1300);
    // With 1 as the last argument a power 40 above 500 passes, while 41 above or 11 below does
    // not.
    EXPECT_TRUE(opponent.IsSuitableFor(4, 1300, 500, group, 540, 1));
    EXPECT_FALSE(opponent.IsSuitableFor(4, 1300, 500, group, 541, 1));
    EXPECT_FALSE(opponent.IsSuitableFor(4, 1300, 500, group, 489, 1));
    EXPECT_TRUE(opponent.IsSuitableFor(4, 1300, 500, group + 3, 500, 1));
    EXPECT_FALSE(opponent.IsSuitableFor(4, 1300, 500, group - 2, 500, 1));
    // With 0 the power may be 25 above but not 26 either way, and the group 3 higher that passed
    // with 1 is refused.
    EXPECT_TRUE(opponent.IsSuitableFor(4, 1300, 500, group, 525, 0));
    EXPECT_FALSE(opponent.IsSuitableFor(4, 1300, 500, group, 526, 0));
    EXPECT_FALSE(opponent.IsSuitableFor(4, 1300, 500, group, 474, 0));
    EXPECT_FALSE(opponent.IsSuitableFor(4, 1300, 500, group + 3, 500, 0));
    EXPECT_FALSE(opponent.IsSuitableFor(5, 1300, 500, group, 500, 0));
}

TEST(ChallengeOpponent, Difficulty)
{
    CChallengeOpponent opponent;
    opponent.SetRatingGroup(12);  // dg = 2 against group 10
    struct Case
    {
        int32_t dp;
        int32_t difficulty;
    };
    // The cases sit on both sides of each change: a power gap of 4 gives 1, 3 and 1 give 2, and
    // equal power gives 3.
    for (const Case c : {Case{4, 1}, Case{3, 2}, Case{1, 2}, Case{0, 3}})
    {
        opponent.SetCarPowerAndRating(500 - c.dp, 1000);
        opponent.SetDifficulty(10, 500);
        EXPECT_EQ(opponent.difficulty, c.difficulty) << c.dp;
    }
}

TEST(ChallengeOpponent, ReadsAndWritesProfiles)
{
    CChallengeOpponent opponent;
    opponent.FromJson(Parse(R"({"credential": "", "_display_name": "Ann", "_rating": 1500})"));
    EXPECT_EQ(opponent.GetDisplayName(), "");
    EXPECT_EQ(opponent.GetRating(), -1);
    EXPECT_FALSE(opponent.GetCheckpointsData());

    opponent.FromJson(Parse(R"({"credential": "c1", "_display_name": "Ann", "_rating": 1500, "_rating_group": 19,
                                "modified": "m", "_challenge_data": {"car_power": 610}})"));
    EXPECT_EQ(opponent.GetRatingGroup(), 19);
    EXPECT_EQ(opponent.GetCarPower(), 610);
    // The challenge data creates a run object, but one without records does not count as
    // checkpoint data.
    ASSERT_TRUE(opponent.GetCheckpointsData());
    EXPECT_FALSE(opponent.HasCheckpointData());

    Json::Value written(Json::objectValue);
    opponent.ToJson(written);
    EXPECT_EQ(cvwebtools::json::MemberNames(written).size(), 5u);
    EXPECT_EQ(written["finish_time"].asInt(), -1);
    CChallengeOpponent back;
    back.FromJson(written);
    EXPECT_EQ(back.GetCredential(), "c1");
    EXPECT_EQ(back.GetDisplayName(), "Ann");
    EXPECT_EQ(back.GetRating(), 1500);
    EXPECT_EQ(back.GetCarPower(), 610);
    // The group does not survive the round trip: 19 was read above, and 0 comes back.
    EXPECT_EQ(back.GetRatingGroup(), 0);
    EXPECT_EQ(back.finishTime, -1);
}

TEST(ChallengeOpponent, WrongTypesReadAsDefaults)
{
    CChallengeOpponent opponent;
    opponent.FromJson(Parse(R"({"credential": "c", "_rating": "high", "_challenge_data": [1, 2]})"));
    EXPECT_EQ(opponent.GetRating(), 0);
    EXPECT_EQ(opponent.GetCarPower(), 0);
    EXPECT_FALSE(opponent.HasCheckpointData());
}

}  // namespace
