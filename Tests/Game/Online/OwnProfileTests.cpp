/*
 * Follows the player's own online profile from the log-in to its regular upload. The log-in leaves
 * a profile request waiting, and its answer decides the path: a complete document is taken over,
 * an incomplete one is filled up and merged back, and a missing one just gets its visibility set.
 * Load() gives the answer, told and menus note what the social manager reports, and the scripted
 * client shows which requests follow. The remaining tests cover ban dialogs, retries and the
 * timing of uploads.
 */
#include "Game/Online/OnlineTest.h"
#include "Game/Online/SocialTest.h"

namespace
{

// Holds every field that completeness asks for, with the right type; dropping one would send a
// test down the completing path. The rating of 1500 differs from the default 1300, so reading it
// back proves that the document was used.
constexpr const char* kComplete = R"({"_display_name": "A", "level": 3, "xp": 40, "_stars": 2, "_rating": 1500,
    "_rating_group": 11, "_rating_monthly": 0, "_rating_month_stamp": 0, "_gold_monthly": 0, "_silver_monthly": 0,
    "_bronze_monthly": 0, "_gold_medals": {"1": 1}, "_silver_medals": {"1": 0}, "_bronze_medals": {"1": 0},
    "_best_laps": {"1": 61000}, "_clan_info": {"_clan_id": ""}, "banned_from_game": true})";

}  // namespace

class OwnProfileTest : public OnlineTest
{
protected:
    // Listener and menus are set before LogIn(), so that nothing the log-in sets off goes
    // unnoticed.
    OwnProfileTest()
    {
        social.setThirdListener([this](int32_t code, int32_t value) { told.push_back(code + value); });
        CSocialManager::SetServices(&menus);
        LogIn();
    }

    // The static pointer leads to the member menus, which is destroyed right after this body, so
    // it has to be cleared here.
    ~OwnProfileTest() override { CSocialManager::SetServices(nullptr); }

    // Answers one waiting profile request. The log-in supplies the first; a further call needs
    // loadMyProfile() before it.
    void Load(const char* text)
    {
        OnlineReply reply = Reply();
        Json::Value document;
        ASSERT_TRUE(cvwebtools::json::Parse(text, document));
        reply.responses.push_back(document);
        ASSERT_TRUE(client->Finish(OnlineOp::kLoadMyProfile, reply));
        Frame();
    }

    std::vector<int32_t> told;
    socialtest::RecordingServices menus;
};

TEST_F(OwnProfileTest, ACompleteProfileIsTakenAsItIsAndItsBanApplies)
{
    Load(kComplete);
    EXPECT_EQ(social.getMyProfile().getRating(), 1500u);
    // Entries are code plus value, so these are code 0x80001 and then code 0x80000, each with
    // value 1. The second sum equals the first code, which is easy to misread.
    EXPECT_THAT(told, testing::ElementsAre(0x80001 + 1, 0x80000 + 1));
    EXPECT_EQ(client->PendingCount(OnlineOp::kMergeProfile), 0u);
    EXPECT_TRUE(Online().isOwnProfileFetched());
    EXPECT_EQ(menus.mainMenuRefreshes, 1) << "the main menu shows the profile afresh";

    social.applyBanFlags();  // as the currency bar does on 0x80001
    EXPECT_TRUE(Profile().bannedFromGame);
    ASSERT_FALSE(screens.shown.empty());
    // rfind() with position 0 can match only at the start, so this asks whether the text begins
    // with the prefix.
    EXPECT_EQ(screens.shown.back().rfind("banned_from_game: ", 0), 0u) << screens.shown.back();
}

TEST_F(OwnProfileTest, AnIncompleteProfileIsCompletedFromThePlayerAndKeptPrivate)
{
    Load(R"({"_display_name": "A", "level": 3, "xp": 40, "country": "fr"})");
    const Json::Value visibility = client->PendingParams(OnlineOp::kSetVisibility);
    Json::Value rule;
    // The visibility is sent as JSON text inside the parameters and needs a parse of its own.
    ASSERT_TRUE(cvwebtools::json::Parse(visibility["visibility"].asString(), rule));
    EXPECT_EQ(rule["*"].asString(), "private");
    // Only what other players' friends lists and profile screens show is theirs to read.
    EXPECT_EQ(rule["_display_name"].asString(), "public");
    EXPECT_EQ(rule["_linked_credential_list"].asString(), "public");
    // The player-profile screen shows another player's career figures, car, rating and team.
    for (const char* shown : {"_sp_time_raced", "_races_completed_total", "_owned_cars_count", "_current_car_info",
                              "_rating", "_clan_info", "_sp_gold_medals"})
        EXPECT_EQ(rule[shown].asString(), "public") << shown;
    // A field without an entry falls under the private rule of the star, so its absence keeps it
    // hidden.
    EXPECT_FALSE(rule.isMember("inventory"));
    EXPECT_FALSE(rule.isMember("total_spent"));

    const Json::Value merge = client->PendingParams(OnlineOp::kMergeProfile);
    const Json::Value& added = merge["object"];
    EXPECT_FALSE(added.isMember("_display_name")) << "what the document has is kept";
    EXPECT_FALSE(added.isMember("country"));
    EXPECT_EQ(added["_rating"].asUInt(), 1300u);
    // Laps and medals are filled in for the same number of tracks.
    EXPECT_EQ(added["_best_laps"].size(), added["_gold_medals"].size());
    EXPECT_TRUE(added["_clan_info"].isObject());
    EXPECT_EQ(Profile().profile, added) << "the local copy becomes the additions";
    EXPECT_TRUE(social.getMyProfile().isComplete()) << "completed in place";
    EXPECT_EQ(menus.mainMenuRefreshes, 0) << "only a profile that arrived whole refreshes the main menu";
}

TEST_F(OwnProfileTest, NoStoredProfileStartsOneAndFailuresAreRetriedThrice)
{
    ASSERT_TRUE(client->Finish(OnlineOp::kLoadMyProfile, OnlineResult::kNotFound));
    Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kSetVisibility), 1u);
    EXPECT_EQ(client->PendingCount(OnlineOp::kMergeProfile), 0u);
    EXPECT_TRUE(Profile().profile.isNull());

    // The first request was used up by the not-found reply, so a new one is needed. It fails once
    // and then on three retries before the error is listed.
    social.loadMyProfile();
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        ASSERT_TRUE(client->Finish(OnlineOp::kLoadMyProfile, 500)) << attempt;
        Frame();
    }
    EXPECT_EQ(client->PendingCount(OnlineOp::kLoadMyProfile), 0u);
    EXPECT_EQ(Online().getLoginState(), COnlineManager::LoginState::Failed);
    EXPECT_TRUE(Online().hasNetworkError(COnlineManager::ENetworkError::MyProfile));
}

TEST_F(OwnProfileTest, BanDialogsFollowTheFlagsOnlyWhenExactlyOne)
{
    // A second flag of 1 lists the social ban. With 2 for both, the error is taken back and the
    // game ban pop-up is closed.
    Online().showBanDialogs(0, 1);
    EXPECT_TRUE(Online().hasNetworkError(COnlineManager::ENetworkError::SocialBan));
    Online().showBanDialogs(2, 2);
    EXPECT_FALSE(Online().hasNetworkError(COnlineManager::ENetworkError::SocialBan));
    EXPECT_EQ(screens.shown.back(), "close banned_from_game");
}

TEST_F(OwnProfileTest, TheProfileGoesUpOnceASecondAtMostEveryFiveMinutesAndNeverInARace)
{
    Load(kComplete);
    client->ClearHistory();
    // Stops at the first upload, so the counts below see a single pass.
    for (int frame = 0; frame < 31 && client->PendingCount(OnlineOp::kMergeProfile) == 0; ++frame)
        Frame();  // a pass within a second
    ASSERT_EQ(client->PendingCount(OnlineOp::kWriteProfile), 1u);
    ASSERT_EQ(client->PendingCount(OnlineOp::kMergeProfile), 1u);
    // One pass sends two requests: the inventory is written under its own selector, and the rest
    // is merged without it.
    EXPECT_EQ(client->PendingParams(OnlineOp::kWriteProfile)["selector"].asString(), "inventory");
    const Json::Value merged = client->PendingParams(OnlineOp::kMergeProfile)["object"];
    for (const char* serverKey : {"inventory", "_gold_medals", "_rating_group", "_challenge_data"})
        EXPECT_FALSE(merged.isMember(serverKey)) << serverKey;
    EXPECT_FALSE(merged.isMember("_rating")) << "no rating unless asked for";
    EXPECT_EQ(merged["level"].asUInt(), Profile().career.Lvl.Get());

    // The first merge is left unanswered, so it stays in every later count: 1 means nothing new, 2
    // means one more upload.
    for (int frame = 0; frame < 100; ++frame)
        Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kMergeProfile), 1u) << "the next waits for the countdown";

    screens.stateName = "GS_Race";
    // Asked for during the race, the upload is held back and not dropped: it follows once the
    // state name changes, without a second request. inMenus stays true throughout, so the state
    // name alone makes the difference.
    Online().setSyncNeeded(true, true);
    for (int frame = 0; frame < 40; ++frame)
        Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kMergeProfile), 1u) << "never during a race";
    screens.stateName = "GS_MenuMain";
    for (int frame = 0; frame < 40; ++frame)
        Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kMergeProfile), 2u) << "at once when asked";
}

TEST_F(OwnProfileTest, AFailedMergeIsSentAgainThriceThenListedAsError9)
{
    Load(R"({"_display_name": "A"})");  // incomplete: the additions are merged
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        ASSERT_TRUE(client->Finish(OnlineOp::kMergeProfile, 500)) << attempt;
        Frame();
    }
    EXPECT_EQ(client->PendingCount(OnlineOp::kMergeProfile), 0u);
    EXPECT_TRUE(Online().hasNetworkError(COnlineManager::ENetworkError::ProfileMerge));
    EXPECT_EQ(client->PendingCount(OnlineOp::kGetConfig), 1u) << "the configuration is asked for all the same";

    // Sends the failed merge again. Its reply clears the error, and the rating of 1420 in it
    // replaces the one held locally.
    Online().handleNetworkErrors();
    OnlineReply merged = Reply();
    Json::Value after(Json::objectValue);
    after["_rating"] = 1420;
    merged.responses.push_back(after);
    ASSERT_TRUE(client->Finish(OnlineOp::kMergeProfile, merged));
    Frame();
    EXPECT_FALSE(Online().hasNetworkError(COnlineManager::ENetworkError::ProfileMerge));
    EXPECT_EQ(social.getMyProfile().getRating(), 1420u);
}
