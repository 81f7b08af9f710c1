/*
 * Plays challenges from the search for opponents to the rated result, against a fake online client
 * and a fake web service. A request stays open until the test answers it, and the manager acts on
 * web replies in a later Frame, so the order of answers and frames is part of each scenario. The
 * usual path is addChallenge, up to three matcher passes, a rewards request, kReady, the race, and
 * then a results request. The pending result lives in the manager and in the player's save, and it
 * has to survive refusals, new races and a restart until the service gives a rating.
 */
#include "Game/Online/ChallengeTest.h"

#include "Data/TrackList.h"
#include "Race/Replay/CChallengeOpponent.h"
#include "Race/Replay/TrackCheckpointsData.h"

#include <set>

namespace
{

using State = CChallengeManager::State;

/// A recorded run on a track: one checkpoint at the time given.
std::string RunText(int32_t trackId, int32_t lastTimeMs)
{
    // The run passes half the track in half the time: for 60000 the checkpoints are at 30000 and
    // 60000 ms. The time of the last one is the finish time. One test pastes this text unescaped
    // into a JSON string, so it must not contain quotes or line breaks.
    TrackCheckpointsData run;
    run.header.trackId = trackId;
    run.header.carId = 1;
    run.checkpoints.push_back({50.0f, lastTimeMs / 2});
    run.checkpoints.push_back({100.0f, lastTimeMs});
    return run.ToString();
}

Json::Value OpponentProfile(const std::string& credential, int32_t trackId, int32_t carPower, int32_t group)
{
    // Carries the fields that the matcher query lists in include_fields. Track, car power and
    // rating group are parameters because the search judges a profile by them.
    Json::Value profile(Json::objectValue);
    profile["credential"] = credential;
    profile["_display_name"] = "P " + credential;
    profile["_rating"] = 1300;
    profile["_rating_group"] = group;
    profile["modified"] = "2013-06-20 17:00:00";
    profile["_challenge_data"]["car_power"] = carPower;
    profile["_challenge_data"]["checkpoints_data"] = RunText(trackId, 60000);
    return profile;
}

std::string ResultsReply(int32_t newRating, int32_t change)
{
    // The new rating is sent as a finished number beside its change, so a test can tell that the
    // game takes it over and does not add up the change itself.
    return R"({"new_rating":)" + std::to_string(newRating) + R"(,"new_rating_group":11,"rating_change":)" +
           std::to_string(change) + R"(,"rank":1,"revenge":false,"medalsCounts":[1,0,0],"win_coins":500,"trackId":21})";
}

}  // namespace

TEST_F(ChallengeTest, ANewChallengeAsksTheMatcherThreeTimesThenGeneratesFiveOpponents)
{
    Connect();
    Challenges().addChallenge(false);
    EXPECT_EQ(Challenges().getState(), State::kSearching);
    const Json::Value query = client->PendingParams(OnlineOp::kMatchProfiles);
    EXPECT_EQ(query["name"].asString(), "matcher_2");
    // The JSON type is checked besides the value, since a signed 80 would be a different kind of
    // parameter to the client.
    EXPECT_EQ(query["limit"].type(), Json::uintValue);
    EXPECT_EQ(query["limit"].asUInt(), 80u);
    EXPECT_EQ(query["include_fields"].asString(),
              "credential,_display_name,_rating,_rating_group,modified,_challenge_data");
    const int32_t track = Challenges().getCurrentChallenge()->track_id;
    EXPECT_EQ(query["fields"]["_challenge_data.track_id"].asString(), std::to_string(track));
    // Every track but the last may be drawn.
    EXPECT_NE(track, GetTrackIdAt(GetTrackList(), GetTrackCount(GetTrackList()) - 1));

    // Two empty passes leave the search running. The third ends it, and all five places are filled
    // with generated opponents.
    AnswerMatcherEmpty(2);
    EXPECT_EQ(Challenges().getState(), State::kSearching);
    AnswerMatcherEmpty(1);
    EXPECT_EQ(client->PendingCount(OnlineOp::kMatchProfiles), 0u);
    ASSERT_EQ(Challenges().getOpponentCount(), 5);
    const int32_t rating = static_cast<int32_t>(GetLocalPlayerRating());
    for (int i = 0; i < 5; ++i)
    {
        const boost::shared_ptr<CChallengeOpponent> opponent = Challenges().createOpponentRecord(i);
        EXPECT_EQ(opponent->GetCredential(), "generated" + std::to_string(i));
        EXPECT_FALSE(opponent->GetDisplayName().empty());
        // Generated ratings lie from 20 below to 19 above the player's own, which is a range of 40
        // values.
        EXPECT_GE(opponent->GetRating(), rating - 20);
        EXPECT_LE(opponent->GetRating(), rating + 19);
        EXPECT_EQ(opponent->GetCheckpointsData()->header.colourIndex, 255);
    }

    // The rewards request follows on the next update, with the opponents' ratings in order.
    Frame();
    EXPECT_EQ(Challenges().getState(), State::kRewardsRequested);
    ASSERT_EQ(Web().LastHandler(), "rewards");
    const FakeWebService::Request& rewards = Web().Last();
    EXPECT_EQ(rewards.url, "https://127.0.0.1:4443/ios/2002/public/sph2.wsgi");
    EXPECT_EQ(rewards.body["access_token"].asString(), "token");
    // The colon of the credential is percent-encoded in the body; elsewhere the same player
    // appears as "anonymous:u1".
    EXPECT_EQ(rewards.body["challenger"]["credential"].asString(), "anonymous%3Au1");
    EXPECT_EQ(rewards.body["opponents"].size(), 5u);
    // The service gets bare ratings, not credentials, so their order is the one link back to the
    // opponents.
    EXPECT_EQ(rewards.body["opponents"][0].asInt(), Challenges().createOpponentRecord(0)->GetRating());
    EXPECT_FALSE(rewards.body["isPro"].asBool());

    EXPECT_EQ(challengeGame.mainMenuRefreshes, 0);
    Web().Answer(200, RewardsReply(5));
    // Answer just completes the request; the manager reads the reply in this frame and then
    // refreshes the menu once.
    Frame();
    EXPECT_EQ(Challenges().getState(), State::kReady);
    EXPECT_EQ(challengeGame.mainMenuRefreshes, 1);
    EXPECT_EQ(Challenges().getFirstPlacePoints(), 30);
    EXPECT_EQ(Challenges().getLastPlacePoints(), -20);
    EXPECT_EQ(Challenges().getFirstPlaceCoins(), 500);
    EXPECT_EQ(Challenges().getLastPlaceCoins(), 0);
    // Five opponents and the player.
    EXPECT_EQ(Challenges().getRaceResults().size(), 6u);
    EXPECT_EQ(Challenges().createOpponentRecord(0)->GetRatingGroup(), 11);
}

TEST_F(ChallengeTest, AProChallengeAsksTheProMatcher)
{
    Connect();
    Challenges().addChallenge(true);
    // The pro flag switches to "matcher_3"; an ordinary challenge asks "matcher_2".
    EXPECT_EQ(client->PendingParams(OnlineOp::kMatchProfiles)["name"].asString(), "matcher_3");
}

TEST_F(ChallengeTest, AdoptsSuitableProfilesOnceEach)
{
    Connect();
    Challenges().addChallenge(false);
    // The track is drawn at random and the power depends on the player's car, so the profiles
    // below are built from the actual values.
    const int32_t track = Challenges().getCurrentChallenge()->track_id;
    const int32_t power = CarManager::GetInstance().GetCarPower(GetCurrentProfile().GetCurrentCarId());
    OnlineReply matches = Reply();
    for (const char* credential : {"anonymous:a", "anonymous:b", "anonymous:c"})
    {
        Json::Value match(Json::objectValue);
        match["credential"] = credential;
        matches.responses.push_back(match);
    }
    // The matcher's answer supplies credentials alone. A second request, for all of them together,
    // brings the profiles that can be judged.
    ASSERT_TRUE(client->Finish(OnlineOp::kMatchProfiles, matches));
    Frame();
    EXPECT_EQ(client->PendingParams(OnlineOp::kReadProfiles)["credentials"].asString(),
              "anonymous:a,anonymous:b,anonymous:c");

    const int32_t group = CChallengeOpponent::RatingGroupOf(static_cast<int32_t>(GetLocalPlayerRating()));
    OnlineReply profiles = Reply();
    profiles.responses = {
        OpponentProfile("anonymous:a", track, power, group), OpponentProfile("anonymous:a", track, power, group),
        OpponentProfile("anonymous:b", track + 1000, power, group),
        OpponentProfile("anonymous:c", track, power + 26, group), OpponentProfile("anonymous:u1", track, power, group)};
    ASSERT_TRUE(client->Finish(OnlineOp::kReadProfiles, profiles));
    Frame();
    // Only one "a": "b" raced another track, "c" drives a car too strong, and the player is not an opponent.
    std::multiset<std::string> adopted;
    for (const auto& opponent : Challenges().getOpponents())
        adopted.insert(opponent->GetCredential());
    EXPECT_EQ(adopted.count("anonymous:a"), 1u);
    EXPECT_EQ(adopted.size(), 1u);
    // One opponent is fewer than five, so the search has gone on to another matcher pass.
    EXPECT_EQ(client->PendingCount(OnlineOp::kMatchProfiles), 1u);
}

TEST_F(ProfileTest, WithNoServerTheChallengeSearchEndsWithGeneratedOpponents)
{
    // Refused requests count as failed passes, so the search does not hang.
    CChallengeManager& challenges = CChallengeManager::GetInstance();
    challenges.addChallenge(false);
    // Nobody answers here; each refused pass has to end by itself within these frames.
    RunFrames(4);
    EXPECT_EQ(challenges.getOpponentCount(), 5);
    // With no service to ask, the reward table cannot come.
    EXPECT_EQ(challenges.getState(), State::kRewardsFailed);
}

TEST_F(ChallengeTest, PickRandomTrackNeedsTwoTracks)
{
    TrackList& tracks = GetTrackList();
    // The track list is shared by the whole program, so the test cuts down the real one and must
    // restore it at the end.
    const TrackList kept = tracks;
    tracks.resize(1);
    // The last track is left out of the draw, so a list of one leaves nothing to choose. The
    // challenge then fails at once instead of starting a search.
    EXPECT_EQ(Challenges().pickRandomTrack(), -1);
    Challenges().addChallenge(false);
    EXPECT_EQ(Challenges().getState(), State::kSearchFailed);
    tracks = kept;
}

TEST_F(ChallengeTest, ListsOnlyChallengesOnTracksAndCarsThatTheGameHas)
{
    struct Case
    {
        const char* json;
        bool listed;
    };
    // The cases build on each other: the second "c1" is refused because the first is already
    // listed, although its timestamp differs. Numbers sent as strings, as in "c2", are accepted.
    // Track 77, the cars 777 and 0 and an empty id are refused.
    const Case cases[] = {
        {R"({"id":"c1","challenge_status":1,"from":"anonymous:b","timestamp":"t1","track_id":21,"car_id":1})", true},
        {R"({"id":"c2","challenge_status":0,"from":"anonymous:b","timestamp":"t2","track_id":"22","car_id":"2"})",
         true},
        {R"({"id":"c1","challenge_status":0,"from":"anonymous:b","timestamp":"t9","track_id":21,"car_id":1})", false},
        {R"({"id":"c3","from":"anonymous:b","track_id":77,"car_id":1})", false},
        {R"({"id":"c4","from":"anonymous:b","track_id":21,"car_id":777})", false},
        {R"({"id":"c5","from":"anonymous:b","track_id":21,"car_id":0})", false},
        {R"({"id":"","from":"anonymous:b","track_id":21,"car_id":1})", false},
    };
    for (const Case& c : cases)
    {
        const size_t before = Challenges().getChallenges().size();
        Challenges().onChallengeMessage(ParseJson(c.json));
        EXPECT_EQ(Challenges().getChallenges().size(), before + (c.listed ? 1 : 0)) << c.json;
    }
    // Sorted by status; a revenge notice marks the announced one seen.
    EXPECT_EQ(Challenges().getChallenges().front()->id, "c2");
    // The notice names no id; the challenge is found by its sender and timestamp, and "c1" goes
    // from status 1 to 2.
    Challenges().onRevengeNoticeMessage(
        ParseJson(R"({"type":"revenge_notice","from":"anonymous:b","timestamp":"t1"})"));
    EXPECT_EQ(Challenges().findChallengeById("c1")->challenge_status, 2);
    // Without the "revenge_notice" type the message is ignored, though its sender and timestamp
    // match "c2".
    Challenges().onRevengeNoticeMessage(ParseJson(R"({"from":"anonymous:b","timestamp":"t2"})"));
    EXPECT_EQ(Challenges().findChallengeById("c2")->challenge_status, 0);
}

TEST_F(ChallengeTest, ARevengeRaceReadsTheChallengersRunAndReservesItsRevenge)
{
    Connect();
    Challenges().onChallengeMessage(ParseJson(
        R"({"id":"c1","challenge_status":0,"from":"anonymous:b","player_display_name":"Bea","timestamp":"1371751000_1","rating":1320,"track_id":21,"car_id":1})"));
    Challenges().revengeChallenge("c1");
    EXPECT_EQ(Challenges().getState(), State::kSearching);
    const Json::Value read = client->PendingParams(OnlineOp::kReadItem);
    EXPECT_EQ(read["credential"].asString(), "anonymous:b");
    // The challenger's run is stored under the timestamp of the challenge, so that text must be
    // passed on unaltered, suffix included.
    EXPECT_EQ(read["key"].asString(), "1371751000_1");

    OnlineReply stored = Reply();
    stored.text =
        R"({"car_power":44,"rating":1320,"rating_group":12,"checkpoints_data":")" + RunText(21, 70000) + "\"}";
    ASSERT_TRUE(client->Finish(OnlineOp::kReadItem, stored));
    // The challenger fills one place. The matcher is still asked for the others, and its empty
    // answers leave them to generated opponents.
    AnswerMatcherEmpty();
    ASSERT_EQ(Challenges().getOpponentCount(), 5);
    // The challenger takes the first place, with the car power and the run from the stored item
    // rather than from the challenge message.
    EXPECT_EQ(Challenges().createOpponentRecord(0)->GetCredential(), "anonymous:b");
    EXPECT_EQ(Challenges().createOpponentRecord(0)->GetCarPower(), 44);
    EXPECT_EQ(Challenges().getOpponent(0)->checkpoints.back().time, 70000);

    Frame();
    Web().Answer(200, RewardsReply(5));
    Frame();
    ASSERT_EQ(Challenges().getState(), State::kReady);

    // The first start only reserves the revenge; its reply, even an error, lets the race start.
    EXPECT_EQ(Challenges().startRaceWhenReady(), 0);
    ASSERT_EQ(Web().LastHandler(), "revenge_reservation");
    EXPECT_EQ(Web().Last().body["challengeCred"].asString(), "anonymous:b");
    EXPECT_EQ(Web().Last().body["challengeTS"].asString(), "1371751000_1");
    EXPECT_TRUE(challengeGame.races.empty());
    Web().Answer(500, "500");
    Frame();
    ASSERT_EQ(challengeGame.races.size(), 1u);
    EXPECT_TRUE(Challenges().isChallengeRaceActive());
    // The game is given a position in the track list, not the track id 21 that the messages use.
    EXPECT_EQ(challengeGame.races[0].trackIndex, FindTrackIndex(GetTrackList(), 21));
    EXPECT_EQ(challengeGame.races[0].opponentCount, 5);
    EXPECT_EQ(Challenges().getPendingResults().revenge_opponent, "anonymous:b");

    // The profile screens can show every opponent: the challenger's profile is read as the race starts, and each
    // made-up opponent has one of its own, with the car that it drives.
    EXPECT_EQ(client->PendingParams(OnlineOp::kReadProfiles)["credentials"].asString(), "anonymous:b");
    const boost::shared_ptr<CChallengeOpponent> madeUp = Challenges().createOpponentRecord(2);
    ASSERT_TRUE(madeUp->GetCredential().starts_with("generated"));
    social.loadRequestedProfile(madeUp->GetCredential());
    EXPECT_EQ(social.getRequestedProfile()->getDisplayName(), madeUp->GetDisplayName());
    EXPECT_EQ(social.getRequestedProfile()->getCurrentCarId(), madeUp->GetCheckpointsData()->header.carId);

    // A new search forgets them: the next race's made-up opponents are others.
    Challenges().addChallenge(false);
    social.loadRequestedProfile(madeUp->GetCredential());
    EXPECT_EQ(social.getRequestedProfile()->getDisplayName(), "");
}

TEST_F(ChallengeTest, AFailedRewardsRequestIsTriedOnceMore)
{
    Connect();
    Challenges().addChallenge(false);
    AnswerMatcherEmpty();
    Frame();
    // One frame takes in the failure and the next sends the request again, hence the two frames
    // before counting.
    Web().Answer(503, "503");
    Frame();
    Frame();
    ASSERT_EQ(Web().requests.size(), 2u);
    // Status 200 is not enough: a body that cannot be parsed is a failure too, and it uses up the
    // single retry.
    Web().Answer(200, "not json");
    Frame();
    EXPECT_EQ(Challenges().getState(), State::kRewardsFailed);
    EXPECT_EQ(challengeGame.mainMenuRefreshes, 0);
    // More frames must not bring a third request.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(Web().requests.size(), 2u);
}

TEST_F(ChallengeTest, ResultsStaySavedUntilTheServiceHasAnsweredThem)
{
    Connect();
    PrepareChallenge();
    ASSERT_EQ(Challenges().startRaceWhenReady(), 1);
    auto run = std::make_shared<TrackCheckpointsData>();
    run->header.trackId = kRaceTrack;
    run->checkpoints.push_back({50.0f, 30000});
    // The times are keyed by race slot. Slots 0 and 9 carry the odd time 1, so it would show if a
    // slot that belongs to no opponent were taken for one.
    Challenges().onChallengeRaceFinished(run, {}, 61000, {{0, 1}, {1, 60000}, {3, 62000}, {9, 1}});
    EXPECT_FALSE(Challenges().isChallengeRaceActive());
    ASSERT_EQ(Web().LastHandler(), "results");
    // A copy, because later requests replace the last one and this body is compared again after
    // the restart.
    const Json::Value sent = Web().Last().body;
    EXPECT_EQ(sent["challenger"]["finish_time"].asInt(), 61000);
    const int32_t slot1 = sent["opponents"][0]["finish_time"].asInt();
    // The order of the slots is not fixed, so the first opponent may have the time of slot 1 or 3,
    // or -1 when no time was given for its slot.
    EXPECT_TRUE(slot1 == 60000 || slot1 == 62000 || slot1 == -1);

    // A refused reply keeps the result; the save carries it without the token.
    Web().Answer(500, "500");
    Frame();
    EXPECT_TRUE(Challenges().getPendingResults().isPending());
    // Nor does a new race replace it before the service has it.
    PrepareChallenge();
    // The challenge is ready, but the kept result comes first: the call returns 0, starts no race
    // and sends the results again.
    EXPECT_EQ(Challenges().startRaceWhenReady(), 0);
    EXPECT_EQ(challengeGame.races.size(), 1u);
    EXPECT_EQ(Web().LastHandler(), "results");
    Web().Answer(500, "500");
    Frame();
    Saves().SaveCurrentProfile(true);
    const std::string saveFile = test::ReadFile(ProfileSaveManager::GetSaveFilePath(Saves().GetCurrentSlot()));
    // Searching for the bare word covers both the field name "access_token" and the value "token".
    EXPECT_EQ(saveFile.find("token"), std::string::npos);

    // The next run of the game sends it again, with its opponents' times.
    Restart();
    // Restart stands for a new run of the game, so the services are set again before anything can
    // use them.
    CChallengeManager::SetServices(&challengeGame);
    // Counted before Connect, so that a request sent during the connection itself is not missed.
    const size_t sentBefore = Web().requests.size();
    Connect();
    for (int i = 0; Web().requests.size() == sentBefore && i < 30; ++i)
        Frame();
    ASSERT_EQ(Web().requests.size(), sentBefore + 1);
    ASSERT_EQ(Web().LastHandler(), "results");
    EXPECT_EQ(Web().Last().body["challenger"]["finish_time"].asInt(), 61000);
    // The opponents come from the save now. Comparing the written JSON shows that credentials,
    // times and order have all survived.
    EXPECT_EQ(cvwebtools::json::Write(Web().Last().body["opponents"]), cvwebtools::json::Write(sent["opponents"]));

    // An answer without a rating is no result: nothing is rated and the result is kept.
    const uint32_t ratingBefore = GetLocalPlayerRating();
    // Success by status, but with no "new_rating" in it. Accepting it would throw away the result
    // and leave the race unrated.
    Web().Answer(200, R"({"error":"busy"})");
    Frame();
    EXPECT_EQ(GetLocalPlayerRating(), ratingBefore);
    EXPECT_TRUE(Challenges().getPendingResults().isPending());

    // The next try comes after a pause, so many frames are allowed for it; the loop stops as soon
    // as the request is out.
    for (int i = 0; Web().requests.size() == sentBefore + 1 && i < 700; ++i)
        Frame();
    ASSERT_EQ(Web().requests.size(), sentBefore + 2);
    Web().Answer(200, ResultsReply(1340, 40));
    Frame();
    EXPECT_FALSE(Challenges().getPendingResults().isPending());
    // The rating is taken as sent, 1340, with no sum made from the change of 40. The win counts
    // once, although its results were sent several times.
    EXPECT_EQ(GetLocalPlayerRating(), 1340u);
    EXPECT_EQ(GetCurrentProfile().stats.DailyStats.SuccChall, 1u);
}

TEST_F(ChallengeTest, ARequestStartedDuringTheCountdownIsNotCutOff)
{
    Connect();
    PrepareChallenge();
    // The rewards reply started the countdown; a new request within it keeps its connection to the end.
    Challenges().postLeaderboardEntry();
    ASSERT_EQ(Web().LastHandler(), "lb_entry");
    EXPECT_EQ(Web().Last().body["fazob"].asString().size(), 10u);
    // Longer than the countdown, as the end of the test shows: an old countdown still running
    // would have closed the connection by now.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(Web().transportsAlive, 1);
    EXPECT_TRUE(Challenges().isRequestOpen());
    Web().Answer(200, "{}");
    Frame();
    EXPECT_FALSE(Challenges().isRequestOpen());
    // The reply starts a new countdown, and with no further request the connection is closed
    // within 51 frames.
    for (int i = 0; i < 51; ++i)
        Frame();
    EXPECT_EQ(Web().transportsAlive, 0);
}

TEST_F(ChallengeTest, RewardsWaitForTheResultsInFlight)
{
    Connect();
    PrepareChallenge();
    ASSERT_EQ(Challenges().startRaceWhenReady(), 1);
    auto run = std::make_shared<TrackCheckpointsData>();
    run->checkpoints.push_back({50.0f, 30000});
    Challenges().onChallengeRaceFinished(run, {}, 61000, {});
    ASSERT_EQ(Web().LastHandler(), "results");

    // Starts a new search while the results are still unanswered. The search itself may go on, as
    // it runs through the other client.
    Challenges().addChallenge(false);
    AnswerMatcherEmpty();
    Frame();
    EXPECT_EQ(Web().LastHandler(), "results");
    // The opponents are complete, but the rewards request has to wait: sent now, it would take the
    // place of the open results request and lose its answer.
    EXPECT_EQ(Challenges().getState(), State::kOpponentsFound);
    Web().Answer(200, ResultsReply(1320, 20));
    // The first frame takes in the results and frees the connection, and the second sends the
    // rewards request.
    Frame();
    Frame();
    ASSERT_EQ(Web().LastHandler(), "rewards");
    EXPECT_FALSE(Challenges().getPendingResults().isPending());
    Web().Answer(200, RewardsReply(5));
    Frame();
    EXPECT_EQ(Challenges().getState(), State::kReady);
    // The rating from the results reply still stands after the rewards have come in.
    EXPECT_EQ(GetLocalPlayerRating(), 1320u);
}
