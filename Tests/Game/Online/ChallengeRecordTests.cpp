/*
 * Checks how challenges and race results pass between JSON and memory, from single records up to
 * the challenge manager's saved section. The record tests build their objects directly, while the
 * save test loads a section into the fixture's manager and saves it into a fresh document. Reading
 * must tolerate odd types and missing keys, and must undo the escaping that writing applies to
 * some texts.
 */
#include "Game/Online/ChallengeTest.h"

#include "Online/CChallenge.h"
#include "Race/Replay/CChallengeOpponent.h"
#include "Race/Replay/TrackCheckpointsData.h"

#include <boost/make_shared.hpp>

namespace
{

Json::Value Parsed(std::string_view text)
{
    Json::Value document;
    EXPECT_TRUE(cvwebtools::json::Parse(text, document)) << text;
    return document;
}

}  // namespace

TEST(ChallengeRecord, ReadsMessagesLeniently)
{
    struct Case
    {
        const char* json;
        int32_t status;
        int32_t rating;
        int32_t trackId;
        int32_t carId;
        bool pro;
    };
    // Text is read as far as its digits go, so "17abc" gives 17, and a rating of 2.9 is cut to 2,
    // yet a status of 2.0 or true gives 0. With a usable id, a missing track or car becomes 0.
    // With an empty or missing id nothing is taken over: the status stays 0 and the track and car
    // stay -1.
    const Case cases[] = {
        {R"({"id":"a","challenge_status":"2","rating":"17abc","track_id":"21","car_id":3,"isPro":"1"})", 2, 17, 21, 3,
         true},
        {R"({"id":"a","challenge_status":2.0,"rating":1300,"isPro":"0"})", 0, 1300, 0, 0, false},
        {R"({"id":"a","challenge_status":true,"rating":2.9,"track_id":null,"isPro":true})", 0, 2, 0, 0, true},
        {R"({"id":"","challenge_status":3,"rating":5,"track_id":4,"car_id":5})", 0, 0, -1, -1, false},
        {R"({"challenge_status":3,"rating":5})", 0, 0, -1, -1, false},
    };
    for (const Case& c : cases)
    {
        CChallenge challenge(true);
        challenge.fromJson(Parsed(c.json));
        EXPECT_EQ(challenge.challenge_status, c.status) << c.json;
        EXPECT_EQ(challenge.rating, c.rating) << c.json;
        EXPECT_EQ(challenge.track_id, c.trackId) << c.json;
        EXPECT_EQ(challenge.car_id, c.carId) << c.json;
        EXPECT_EQ(challenge.isPro, c.pro) << c.json;
    }
}

TEST(ChallengeRecord, OnlyAnAnnouncedRevengeCountsAsSeen)
{
    for (const int32_t status : {0, 1, 2, 3})
    {
        CChallenge challenge;
        challenge.challenge_status = status;
        challenge.markSeen();
        // Status 1 moves to 2; 0, 2 and 3 stay as they are, so a second call changes nothing.
        EXPECT_EQ(challenge.challenge_status, status == 1 ? 2 : status);
    }
}

TEST(ChallengeRecord, RaceResultsKeepEscapedTextsAndOpponentTimes)
{
    CChallengeRaceResults results;
    results.access_token = "t+k/n=";
    results.revenge_opponent = "anonymous:b";
    results.challenger.credential = "facebook:7 7&x";
    results.challenger.display_name = "Tom&Jerry";
    results.challenger.finish_time = 81234;
    results.challenger.checkpoints->header.trackId = 21;
    results.challenger.checkpoints->checkpoints.push_back({50.0f, 2100});
    auto opponent = boost::make_shared<CChallengeOpponent>();
    opponent->SetCredentialAndName("anonymous:c", "C");
    opponent->SetCarPowerAndRating(40, 1310);
    opponent->finishTime = 79000;
    results.opponents.push_back(opponent);
    results.isPro = true;

    Json::Value written(Json::objectValue);
    results.toJson(written);
    // The token's +, / and = become %2B, %2F and %3D. The challenger's credential is escaped too,
    // but an opponent's keeps its plain colon and is written without checkpoint data.
    EXPECT_EQ(written["access_token"].asString(), "t%2Bk%2Fn%3D");
    EXPECT_EQ(written["challenger"]["credential"].asString(), "facebook%3A7%207%26x");
    EXPECT_EQ(written["opponents"][0]["credential"].asString(), "anonymous:c");
    EXPECT_FALSE(written["opponents"][0]["_challenge_data"].isMember("checkpoints_data"));

    CChallengeRaceResults read;
    read.fromJson(Parsed(cvwebtools::json::Write(written)));
    EXPECT_EQ(read.access_token, results.access_token);
    EXPECT_EQ(read.challenger.credential, results.challenger.credential);
    EXPECT_EQ(read.challenger.display_name, "Tom&Jerry");
    EXPECT_EQ(read.challenger.finish_time, 81234);
    EXPECT_EQ(read.challenger.checkpoints->checkpoints, results.challenger.checkpoints->checkpoints);
    ASSERT_EQ(read.opponents.size(), 1u);
    EXPECT_EQ(read.opponents[0]->GetCredential(), "anonymous:c");
    EXPECT_EQ(read.opponents[0]->GetRating(), 1310);
    // A result read back from the save must report the opponents' times, not "not finished".
    EXPECT_EQ(read.opponents[0]->finishTime, 79000);
    EXPECT_TRUE(read.isPro);
}

TEST(ChallengeRecord, AnEmptyRunIsWrittenAsEmptyText)
{
    CChallengerResult result;
    // The writer must cope with a null checkpoints pointer, and reading the empty text back must
    // create an empty object in its place.
    result.checkpoints.reset();
    Json::Value written(Json::objectValue);
    result.toJson(written);
    EXPECT_EQ(written["checkpoints_data"].asString(), "");
    result.fromJson(written);
    ASSERT_TRUE(result.checkpoints);
    EXPECT_TRUE(result.checkpoints->checkpoints.empty());
}

TEST_F(ChallengeTest, TheSaveKeepsTheListInItsOrderAndDropsIncompleteEntries)
{
    // Only b and a survive: the third entry has an empty id, c has car 0 and d names no car. As b
    // comes before a, sorting by id would fail the checks below.
    Json::Value section = Parsed(R"({"ChallData":[
        {"id":"b","challenge_status":3,"car_id":1,"viewed":true},
        {"id":"a","challenge_status":0,"car_id":2},
        {"id":"","car_id":1},
        {"id":"c","car_id":0},
        {"id":"d"}]})");
    Challenges().load(section);
    ASSERT_EQ(Challenges().getChallenges().size(), 2u);
    // b is marked viewed; a has no such key and counts as unviewed, which gives 1.
    EXPECT_EQ(Challenges().countUnviewedChallenges(), 1);

    Json::Value saved(Json::objectValue);
    Challenges().save(saved);
    ASSERT_EQ(saved["ChallData"].size(), 2u);
    EXPECT_EQ(saved["ChallData"][0]["id"].asString(), "b");
    EXPECT_EQ(saved["ChallData"][1]["id"].asString(), "a");
    // An empty race result is still written whole.
    EXPECT_EQ(saved["RaceResults"]["challenger"]["finish_time"].asInt(), -1);
    EXPECT_TRUE(saved["RaceResults"]["opponents"].isArray());
}
