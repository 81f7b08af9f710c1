/*
 * Social features are driven through the fake client: friend ids go in, profile reads come out,
 * and the answers decide the friend list, the crew, the requested profile and the opponents. The
 * fixture logs in first and records what both listeners hear, so a test can check the state and
 * the notices together. A test finishes a request, runs a frame, and then looks at the result. The
 * last test follows a new best lap to the messages sent to the friends it beats.
 */
#include "Game/Online/OnlineTest.h"

#include "Online/CMessageManager.h"
#include "Race/Replay/CChallengeOpponent.h"
#include "Race/Replay/TrackCheckpointsData.h"

#include <boost/make_shared.hpp>

namespace
{

using testing::ElementsAre;

// A parse error marks the test failed and prints the text, but the test goes on with whatever the
// parser left.
Json::Value Document(const std::string& text)
{
    Json::Value document;
    EXPECT_TRUE(cvwebtools::json::Parse(text, document)) << text;
    return document;
}

/// A friend's stored profile: its credential, rating and linked credentials.
Json::Value Friend(const std::string& credential, int rating, const std::string& linked, int level = 4)
{
    // The linked credentials are pasted in as raw JSON, so the caller supplies the quotes and
    // commas; an empty string gives an empty list. The display name is "N" before the credential,
    // as in "Nanonymous:a".
    return Document(R"({"credential": ")" + credential + R"(", "_display_name": "N)" + credential + R"(", "level": )" +
                    std::to_string(level) + R"(, "xp": 10, "_rating": )" + std::to_string(rating) +
                    R"(, "_best_laps": {"2": 58000}, "_gold_medals": {"2": 3}, "_linked_credential_list": [)" + linked +
                    "]}");
}

}  // namespace

// Starts each test logged in with both listeners attached; they capture this fixture, whose list
// they fill.
class FriendProfilesTest : public OnlineTest
{
protected:
    FriendProfilesTest()
    {
        LogIn();
        // Event and value are added into one number, so 0x3000A + 1 stands for event 0x3000A with
        // value 1, and a bare 0x40000 for a value of 0.
        social.setFriendsListener(
            [this](int32_t event, int32_t value, int32_t, void*) { told.push_back(event + value); }, nullptr);
        social.setFirstListener([this](int32_t event, int32_t value) { told.push_back(event + value); });
    }

    /// Answers the oldest profile read of several with these documents.
    void AnswerBatch(std::vector<Json::Value> documents)
    {
        OnlineReply reply = Reply();
        reply.responses = std::move(documents);
        // Read before Finish, which takes the request and its parameters off the pending list.
        reply.params = client->PendingParams(OnlineOp::kReadProfiles);
        ASSERT_TRUE(client->Finish(OnlineOp::kReadProfiles, reply));
        Frame();
    }

    std::vector<int32_t> told;
};

TEST_F(FriendProfilesTest, FriendsAreAskedForInBatchesOfFifty)
{
    // With the one id added below this makes 121 friends, which split into reads of 50, 50 and 21.
    for (int i = 0; i < 120; ++i)
        social.m_networkFriendIds[2].push_back(std::to_string(i));
    // Added last, yet it leads the first batch: the list follows the network index, not the order
    // of insertion.
    social.m_networkFriendIds[1].push_back("g1");
    social.rebuildFriendList();
    ASSERT_EQ(social.getNetworkFriends().size(), 121u);
    ASSERT_EQ(client->PendingCount(OnlineOp::kReadProfiles), 3u);

    const Json::Value first = client->PendingParams(OnlineOp::kReadProfiles);
    EXPECT_EQ(first["credentials"].asString().substr(0, 23), "gamecenter:g1,facebook:");
    // Commas stand between credentials, so 49 of them mean 50 entries.
    EXPECT_EQ(std::ranges::count(first["credentials"].asString(), ','), 49);
    // The tracking info ties each credential to the index of the network it came from.
    EXPECT_EQ(first["trackingInfo"]["gamecenter:g1"].asInt(), 1);
    EXPECT_EQ(first["trackingInfo"]["facebook:0"].asInt(), 2);
    EXPECT_EQ(first["include_fields"].asString(),
              "credential,_display_name,level,xp,_rating,_gold_medals,_silver_medals,_bronze_medals,_best_laps,"
              "_linked_credential_list,_sp_events_times,language");
    ASSERT_TRUE(client->Finish(OnlineOp::kReadProfiles, Reply()));
    ASSERT_TRUE(client->Finish(OnlineOp::kReadProfiles, Reply()));
    // The first batch holds g1 and ids 0 to 48, the second 49 to 98, so the third starts at 99. It
    // was already pending, and finishing the two older reads brings it to the front.
    const std::string last = client->PendingParams(OnlineOp::kReadProfiles)["credentials"].asString();
    EXPECT_EQ(last.substr(0, 14), "facebook:99,fa");
    EXPECT_FALSE(last.ends_with(','));
}

TEST_F(FriendProfilesTest, OnlyNewPlayingFriendsJoinTheListAndTheCrew)
{
    social.m_networkFriendIds[2] = {"1", "2", "3"};
    social.m_avatarCredentials = {"facebook:2"};
    social.rebuildFriendList();
    // Of five profiles two remain. The first is added, then replaced by the last because both link
    // facebook:1; the second lacks a level; the third carries the player's own credential; the
    // fourth is added. That leaves 1700 at index 0 and 900 at index 1.
    AnswerBatch({
        Friend("anonymous:a", 1500, R"("facebook:1")"),
        Document(R"({"credential": "anonymous:b", "_display_name": "B", "xp": 1})"),  // no level
        Friend("anonymous:u1", 2000, R"("facebook:77")"),                             // the player's own
        Friend("anonymous:c", 900, R"("facebook:2")"),
        Friend("anonymous:d", 1700, R"("facebook:3", "facebook:1")"),  // shares a credential with a
    });
    ASSERT_EQ(social.getFriendCount(), 2);
    EXPECT_EQ(social.getFriendRating(0), 1700u) << "the later profile takes the place of the one it shares with";
    EXPECT_FALSE(social.countFriendsInList(0)) << "a replacement is not marked";
    EXPECT_EQ(social.countFriendsInList(1), 1);
    EXPECT_EQ(social.getFriendAvatarPath(1).ends_with("facebook_2.tga"), true) << social.getFriendAvatarPath(1);
    EXPECT_EQ(social.findCrewPlayer("anonymous:c") >= 0, true);
    EXPECT_EQ(social.findCrewPlayer("anonymous:b"), -1);
    // The whole batch gives one notice, not one for each profile.
    EXPECT_THAT(told, ElementsAre(0x3000A + 1));
    EXPECT_FALSE(social.isSaveProfilePending()) << "no network is logged in, so no count is reported";

    EXPECT_TRUE(social.hasFriendWithLinkedCredential("facebook:2"));
    // The bare network prefix matches nobody, so a friend is found by the full credential.
    EXPECT_FALSE(social.hasFriendWithLinkedCredential("facebook:"));
    EXPECT_EQ(social.getFriendBestLap(1, 2), 58000);
    EXPECT_EQ(social.getFriendGoldMedals(1, -1), 3u);
    // These indices lie just below the first and just past the last of two friends. Each getter
    // must answer with its neutral value instead of reading outside the list.
    for (const int32_t outside : {-1, 2})
    {
        EXPECT_EQ(social.getFriendRating(outside), 0u);
        EXPECT_EQ(social.getFriendBestLap(outside, 2), -1);
        EXPECT_FALSE(social.friendHasBestLap(outside, 2));
        EXPECT_EQ(social.countFriendsInList(outside), 0);
        EXPECT_EQ(social.getFriendAvatarPath(outside), "");
        EXPECT_FALSE(social.isLocalPlayerAt(outside));
    }
}

TEST_F(FriendProfilesTest, TheLoadedLocalPlayerStandsAmongTheFriendsOnceByRating)
{
    social.addLocalPlayerToFriends();
    EXPECT_EQ(social.getFriendCount(), 0) << "not before the player's profile has loaded";

    OnlineReply mine = Reply();
    mine.responses.push_back(Friend("anonymous:u1", 1500, R"("anonymous:u1")"));
    ASSERT_TRUE(client->Finish(OnlineOp::kLoadMyProfile, mine));
    Frame();
    social.m_networkFriendIds[2] = {"1", "2", "3"};
    social.rebuildFriendList();
    AnswerBatch({Friend("anonymous:a", 1300, R"("facebook:1")"), Friend("anonymous:b", 1500, R"("facebook:2")"),
                 Friend("anonymous:c", 900, R"("facebook:3")")});
    // Added twice on purpose: three friends and the player make four, so the second call must not
    // leave a duplicate.
    social.addLocalPlayerToFriends();
    social.addLocalPlayerToFriends();
    ASSERT_EQ(social.getFriendCount(), 4);
    std::vector<uint32_t> ratings;
    for (int32_t i = 0; i < social.getFriendCount(); ++i)
        ratings.push_back(social.getFriendRating(i));
    EXPECT_THAT(ratings, ElementsAre(1500u, 1500u, 1300u, 900u));
    // The player and one friend both have 1500, so either may come first; the test accepts both
    // orders and finds the player's index.
    const int32_t local = social.isLocalPlayerAt(0) ? 0 : 1;
    EXPECT_TRUE(social.isLocalPlayerAt(local));
    EXPECT_EQ(social.getFriendAvatarPath(local), social.getMyAvatarPath());

    social.removeLocalPlayerFromFriends();
    EXPECT_EQ(social.getFriendCount(), 3);
    EXPECT_FALSE(social.isLocalPlayerAt(0));
}

TEST_F(FriendProfilesTest, ARequestedProfileIsReadAgainThriceThenItsFailureIsTold)
{
    social.loadRequestedProfile("anonymous:zz");
    EXPECT_EQ(client->PendingParams(OnlineOp::kReadProfile)["credential"].asString(), "anonymous:zz");
    // The first read and three retries make four failures. Each pass needs a pending read to
    // finish, so a missing retry fails the assertion, and a fifth read would show in the count
    // below.
    for (int failure = 0; failure < 4; ++failure)
    {
        ASSERT_TRUE(client->Finish(OnlineOp::kReadProfile, 500));
        Frame();
    }
    EXPECT_EQ(client->PendingCount(OnlineOp::kReadProfile), 0u);
    EXPECT_THAT(told, ElementsAre(0x40000));

    told.clear();
    social.requestProfile("anonymous:a");
    OnlineReply read = Reply();
    read.responses.push_back(Friend("anonymous:a", 1400, ""));
    ASSERT_TRUE(client->Finish(OnlineOp::kReadProfile, read));
    Frame();
    EXPECT_EQ(social.getRequestedProfile()->getRating(), 1400u);
    EXPECT_THAT(told, ElementsAre(0x40000 + 1));

    // A reply without a document is a failure, told at once after the three retries.
    social.requestProfile("anonymous:a");
    ASSERT_TRUE(client->Finish(OnlineOp::kReadProfile, Reply()));
    Frame();
    // The list was not cleared after the success above, so its notice comes first and the failure
    // second.
    EXPECT_THAT(told, ElementsAre(0x40000 + 1, 0x40000));
    EXPECT_EQ(client->PendingCount(OnlineOp::kReadProfile), 0u);
}

TEST_F(FriendProfilesTest, OpponentsComeFromTheServiceOrFromTheirRecordedRun)
{
    social.requestProfiles({"anonymous:a", "anonymous:b"});
    const Json::Value params = client->PendingParams(OnlineOp::kReadProfiles);
    EXPECT_EQ(params["credentials"].asString(), "anonymous:a,anonymous:b");
    EXPECT_NE(params["include_fields"].asString().find(",level,"), std::string::npos) << "the handler needs it";
    OnlineReply reply = Reply();
    // The second document has a credential but no level, so one of the two profiles is kept.
    reply.responses = {Friend("anonymous:a", 1100, ""), Document(R"({"credential": "anonymous:b"})")};
    ASSERT_TRUE(client->Finish(OnlineOp::kReadProfiles, reply));
    Frame();
    ASSERT_EQ(social.getOpponentProfiles().size(), 1u);

    CChallengeOpponent generated;
    generated.SetCredentialAndName("generated_7", "Bot");
    auto run = boost::make_shared<TrackCheckpointsData>();
    // The recorded run supplies the car and its upgrades: car 5 and brakes stage 2 come back below
    // as the current car and upgrade 1.
    run->header.carId = 5;
    run->header.brakesStage = 2;
    social.addOpponentProfile(generated, run);
    const CPlayerProfileOnline& made = *social.getOpponentProfiles().back();
    EXPECT_FALSE(made.isMissingBasics());
    EXPECT_EQ(made.getCurrentCarId(), 5);
    EXPECT_EQ(made.getCurrentCarUpgrade(1), 2);
    EXPECT_EQ(made.getGoldMedals(-1), 0u);

    // The profile screen shows a generated opponent without asking the service.
    social.loadRequestedProfile("generated_7");
    EXPECT_EQ(social.getRequestedProfile()->getDisplayName(), "Bot");
    // No opponent with this name was added, so the document is null. The load still ends with
    // value 1 and without a request.
    social.loadRequestedProfile("generated_8");
    EXPECT_TRUE(social.getRequestedProfile()->getDocument().isNull());
    EXPECT_THAT(told, ElementsAre(0x40000 + 1, 0x40000 + 1));
    EXPECT_EQ(client->PendingCount(OnlineOp::kReadProfile), 0u);
}

TEST_F(FriendProfilesTest, FriendsWhoseLapThePlayerBeatHearOfItInTheirLanguage)
{
    CMessageManager messages;
    social.m_networkFriendIds[2] = {"1", "2", "3", "4"};
    social.rebuildFriendList();
    // Each friend links its own credential, and lap and language are overwritten so that the cases
    // differ in nothing else that matters here.
    const auto lapped = [](const std::string& credential, int lap, const std::string& language) {
        Json::Value document = Friend(credential, 1300, R"(")" + credential + R"(")");
        document["_best_laps"]["2"] = lap;
        document["language"] = language;
        return document;
    };
    AnswerBatch({lapped("facebook:1", 58000, "fr"), lapped("facebook:2", 55000, "en"),
                 lapped("facebook:3", 60000, "xx"), lapped("facebook:4", 6000000, "en")});
    ASSERT_EQ(social.getFriendCount(), 4);

    client->ClearHistory();
    Online().setMyBestLap(2, 60000, 1, 90000);  // the first lap beats nobody: there was none before
    // The best lap falls from 60000 to 55000. Friends at 58000 and 60000 are now slower and hear
    // of it; the one at 55000 is only equalled. The unknown language "xx" does not stop the
    // message to friend 3.
    Online().setMyBestLap(2, 55000, 1, 90000);
    // Hides the fixture's list of the same name: this one collects the addressees.
    std::vector<std::string> told;
    while (client->PendingCount(OnlineOp::kSendMessage) > 0)
    {
        const Json::Value params = client->PendingParams(OnlineOp::kSendMessage);
        Json::Value payload;
        ASSERT_TRUE(cvwebtools::json::Parse(params["payload"].asString(), payload));
        EXPECT_EQ(payload["type"].asString(), "best_lap_beaten");
        // The addressee is the id without its network, so "facebook:1" arrives as "1".
        told.push_back(params["username"].asString());
        ASSERT_TRUE(client->Finish(OnlineOp::kSendMessage, 0));
    }
    EXPECT_THAT(told, ElementsAre("1", "3")) << "beaten: 58000 and 60000, not 55000 nor a friend without a lap";
}
