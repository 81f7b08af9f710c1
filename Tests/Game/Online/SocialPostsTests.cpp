/*
 * Checks what the social manager shares for the player and when: Open Graph actions, scores, wall
 * posts and photos. Game events put Open Graph actions into the manager's queue, which holds them
 * until Facebook is logged in and then sends them one at a time. Tests therefore look at the queue
 * before they let the requests settle and at the fake network's record afterwards. Wall posts and
 * photos also report back, through an achievement's share status or the menus. Tests that make the
 * challenge or clan manager destroy it at the end, so that no state passes to the next test.
 */
#include "Game/Ads/FakeAdViews.h"
#include "Game/Online/SocialTest.h"

#include "Online/CChallengeManager.h"
#include "Online/CClanManager.h"
#include "Online/GameIdentification.h"
#include "Online/OnlineClient.h"
#include "Platform/GameCenterViewController.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "cvwebtools/Json.h"
#include "host/RunLoop.h"

namespace
{

using sociallib::SNS_REQUEST_TYPE_POST_OPEN_GRAPH_ACTION;
using sociallib::SNS_REQUEST_TYPE_POST_PHOTO_TO_WALL_WITHOUT_DIALOG;
using sociallib::SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG;
using sociallib::SNS_REQUEST_TYPE_UPDATE_USER_SCORE;
using socialtest::SocialTest;

class SocialPosts : public SocialTest
{
protected:
    SocialPosts()
    {
        MakeNetworks();
        GetServiceUrl();
    }

    void LogInFacebook()
    {
        social.login(ESocialNetwork::Facebook);
        Settle();
        ASSERT_TRUE(facebook->loggedIn);
    }

    // Fills `base` through an output parameter. The expected page addresses are built on it, so
    // the constructor calls this before any test body runs.
    void GetServiceUrl() { ::GetGameServiceUrl(base); }

    /// A race whose end lists the result and the top speed.
    static void EndRace()
    {
        // The order matters: the reset clears the earlier race, the top speed is set after it, and
        // the list is built last so that it can include both entries. Shares are then addressed by
        // the entry's reward.
        AchievementsManager& achievements = AchievementsManager::GetInstance();
        achievements.ResetForRace();
        achievements.Update();
        achievements.SetRaceTopSpeed(true, 210.0f);
        achievements.BuildEndRaceList();
    }

    std::string base;
};

TEST_F(SocialPosts, EachEventQueuesItsActionWithThePublisherPage)
{
    // The common start of the object addresses; the table below holds only what follows it.
    const std::string page = base + "public/og/og_publisher.php?cv_object=";
    // Each row is one event with the action, address end and object type expected of it. The
    // team's name shows why values are escaped: in "Wolves & Co #1" a bare `&` would start a new
    // parameter and a bare `#` would cut the address off, so they become %26 and %23, and the
    // spaces %20.
    const struct
    {
        std::function<void(CSocialManager&)> post;
        const char* action;
        const char* url;
        const char* type;
    } cases[] = {
        // The car's object asks for the VK markers; its template has a title and no description.
        {[](CSocialManager& s) { s.postBuyCar(42); }, "buy", "car_object&shopobjid=42&use_vk=true&title=title",
         "new_car"},
        {[](CSocialManager& s) { s.postCompleteChampionship(70, 42); }, "complete", "cup_object&carId=42&shopobjid=70",
         "cup"},
        {[](CSocialManager& s) { s.postCompleteBracket(3); }, "complete", "bracket_object&car_name=MyCar", "bracket"},
        {[](CSocialManager& s) { s.postLevelUp(12); }, "reach", "LevelUp&level=12", "new_level"},
        {[](CSocialManager& s) { s.postWinChallenge(); }, "win", "WinChallenge", "challenge"},
        {[](CSocialManager& s) { s.postUseFriendForMechanic(); }, "use", "UseFriendForMechanic", "friend"},
        {[](CSocialManager& s) { s.postAchievement(5); }, "earn", "cup_object&shopobjid=55", "achievement"},
        {[](CSocialManager& s) { s.postJoinTeam("Wolves & Co #1", 3); }, "join",
         "team_object&team_name=Wolves%20%26%20Co%20%231&shopobjid=3", "team"},
        // An unknown object falls back on the first record.
        {[](CSocialManager& s) { s.postFastestLap(61234, 9); }, "set",
         "car_object&shopobjid=9&lap_time=61234&use_vk=true", "fastest_lap"},
    };
    // Logged in before the loop, so that each row's action is sent when the requests settle and
    // the next row starts with an empty queue.
    LogInFacebook();
    for (const auto& c : cases)
    {
        c.post(social);
        ASSERT_EQ(social.getPendingOpenGraphPosts().size(), 1U) << c.action << ' ' << c.url;
        // A copy, since the queue is emptied below and a reference to its front would dangle.
        const PendingOpenGraphPost queued = social.getPendingOpenGraphPosts().front();
        EXPECT_EQ(queued.action, c.action);
        EXPECT_EQ(queued.objectUrl, page + c.url);
        EXPECT_EQ(queued.objectType, c.type);
        Settle();
        EXPECT_TRUE(social.getPendingOpenGraphPosts().empty());
        // The record grows with each row, so the last request is this row's.
        const socialtest::Asked sent = facebook->of(SNS_REQUEST_TYPE_POST_OPEN_GRAPH_ACTION).back();
        EXPECT_EQ(sent.texts, (std::vector<std::string>{"speedhall_ii", c.action, page + c.url, c.type}));
    }
    // An achievement without an object and any post without auto-share queue nothing.
    social.postAchievement(4);
    // With sharing switched off the event is dropped at once and not kept for later, so the queue
    // stays empty even though Facebook is logged in.
    GetCurrentProfile().settings.AutoShareFb = false;
    social.postBuyCar(42);
    social.postWinChallenge();
    social.postScore(1500);
    EXPECT_TRUE(social.getPendingOpenGraphPosts().empty());
}

TEST_F(SocialPosts, AChallengeThatRaisesTheRatingIsSharedWithTheNewRating)
{
    LogInFacebook();
    CChallengeManager& challenges = CChallengeManager::GetInstance();
    // Counts only the "win" actions, so that posts of other kinds in the queue can't disturb the
    // check.
    const auto winPosts = [&] {
        return std::ranges::count_if(social.getPendingOpenGraphPosts(),
                                     [](const PendingOpenGraphPost& post) { return post.action == "win"; });
    };
    // The reply is accepted, but with a change of 0 neither a win nor a score is shared.
    ASSERT_TRUE(challenges.handleResultsReply(R"({"new_rating":1480,"rating_change":0,"rank":3})"));
    EXPECT_EQ(winPosts(), 0);
    EXPECT_TRUE(facebook->of(SNS_REQUEST_TYPE_UPDATE_USER_SCORE).empty());

    ASSERT_TRUE(challenges.handleResultsReply(R"({"new_rating":1512,"rating_change":32,"rank":1})"));
    // Checked before the requests settle, because the action leaves the queue once it is sent.
    EXPECT_EQ(winPosts(), 1);
    Settle();
    const std::vector<socialtest::Asked> scores = facebook->of(SNS_REQUEST_TYPE_UPDATE_USER_SCORE);
    ASSERT_EQ(scores.size(), 1U);
    // The score sent is the new rating, 1512, not the change of 32.
    EXPECT_EQ(scores.front().number, 1512);
    CChallengeManager::DestroyInstance();
}

TEST_F(SocialPosts, ATeamCreatedOrJoinedIsShared)
{
    // Cuts each address down to its team part, so the checks don't depend on `base`. Nobody is
    // logged in to Facebook in this test, so the posts stay queued and the list grows from step to
    // step.
    const auto teamPosts = [&] {
        std::vector<std::string> urls;
        for (const PendingOpenGraphPost& post : social.getPendingOpenGraphPosts())
            if (post.action == "join" && post.objectType == "team")
                urls.push_back(post.objectUrl.substr(post.objectUrl.find("&team_name=")));
        return urls;
    };
    // The raw strings break off inside quoted values, where id, name and logo are spliced in. The
    // logo is written as text, "3", while the member count is a number.
    const auto group = [](const char* id, const char* name, int logo) {
        Json::Value element;
        EXPECT_TRUE(cvwebtools::json::Parse(std::string(R"({"id":")") + id + R"(","name":")" + name +
                                                R"(","owner":{"credential":"anonymous:b"},"membership":"open",)" +
                                                R"("_logo":")" + std::to_string(logo) + R"(","member_count":1})",
                                            element));
        return element;
    };
    CClanManager& clans = CClanManager::GetInstance();
    // Plays the service's answer to a clan request without sending one: the record says what was
    // asked, and the reply carries the result and the group.
    const auto finish = [&](uint32_t type, int32_t opCode, int32_t result, const Json::Value& element,
                            const boost::shared_ptr<CClan>& clan) {
        auto record = boost::shared_ptr<SClanRequest>(new SClanRequest);
        record->type = type;
        record->opCode = opCode;
        record->clan = clan;
        record->data = boost::shared_ptr<SClanCallbackData>(new SClanCallbackData);
        OnlineReply reply;
        reply.opCode = opCode;
        reply.result = result;
        reply.responses.push_back(element);
        clans.dispatchReply(record, result, &reply);
    };

    // The request has no clan of its own, so name and logo must come from the reply's group. Logo
    // 3 becomes `shopobjid=3`.
    finish(CLAN_REQUEST_CREATE_GROUP, OnlineOp::kCreateGroup, OnlineResult::kSuccess, group("g1", "Wolves", 3), {});
    EXPECT_EQ(teamPosts(), (std::vector<std::string>{"&team_name=Wolves&shopobjid=3"}));

    // A join is shared once it succeeds on a clan whose data has come.
    clans.forgetMyClan();
    auto joined = boost::shared_ptr<CClan>(new CClan("g7"));
    joined->readFromJson(group("g7", "Hawks", 3));
    ASSERT_TRUE(joined->isValid());
    // The clan is valid here and only the result is a failure, so the count staying at 1 shows
    // that the result is checked.
    finish(CLAN_REQUEST_JOIN, OnlineOp::kAddGroupMember, 500, Json::Value(), joined);
    EXPECT_EQ(teamPosts().size(), 1U);
    // The same record succeeds with an empty reply body, so "Hawks" comes from the clan object and
    // not from the answer.
    finish(CLAN_REQUEST_JOIN, OnlineOp::kAddGroupMember, OnlineResult::kSuccess, Json::Value(), joined);
    EXPECT_EQ(teamPosts(), (std::vector<std::string>{"&team_name=Wolves&shopobjid=3", "&team_name=Hawks&shopobjid=3"}));
    CClanManager::DestroyInstance();
}

TEST_F(SocialPosts, OnlyANewBestLapOfATrackIsPosted)
{
    COnlineManager& online = COnlineManager::GetInstance();
    // The first lap is a best one and is posted. 70000 is slower and 0 is no lap time, so neither
    // adds a post, and 64000 beats 65000. Without a log-in nothing is sent, so the counts add up.
    const struct
    {
        uint32_t lapMs;
        size_t queued;  ///< posts waiting after the race
    } races[] = {{65000, 1}, {70000, 1}, {0, 1}, {64000, 2}};
    for (const auto& race : races)
    {
        online.setMyBestLap(9, race.lapMs, 7, 300000);
        ASSERT_EQ(social.getPendingOpenGraphPosts().size(), race.queued) << race.lapMs << " ms";
        EXPECT_EQ(social.getPendingOpenGraphPosts().back().objectType, "fastest_lap");
    }
    EXPECT_NE(social.getPendingOpenGraphPosts().back().objectUrl.find("lap_time=64000"), std::string::npos);
}

TEST_F(SocialPosts, QueuedActionsWaitForFacebookAndGoOneAtATime)
{
    social.postLevelUp(2);
    social.postWinChallenge();
    // Settling changes nothing while Facebook is logged out: both actions stay in the queue.
    Settle();
    EXPECT_EQ(social.getPendingOpenGraphPosts().size(), 2U);
    EXPECT_TRUE(facebook->of(SNS_REQUEST_TYPE_POST_OPEN_GRAPH_ACTION).empty());

    // The log-in enables the queue again; each result lets the next one go, a failed post is dropped.
    facebook->failing.insert(SNS_REQUEST_TYPE_POST_OPEN_GRAPH_ACTION);
    LogInFacebook();
    const std::vector<socialtest::Asked> sent = facebook->of(SNS_REQUEST_TYPE_POST_OPEN_GRAPH_ACTION);
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].texts[0], "speedhall_ii");
    EXPECT_EQ(sent[0].texts[1], "reach");
    EXPECT_EQ(sent[0].texts[3], "new_level");
    EXPECT_EQ(sent[1].texts[1], "win");
    EXPECT_TRUE(social.getPendingOpenGraphPosts().empty());

    // A score goes out as its own kind of request, with the number in place of texts.
    social.postScore(1500);
    Settle();
    ASSERT_EQ(facebook->of(SNS_REQUEST_TYPE_UPDATE_USER_SCORE).size(), 1U);
    EXPECT_EQ(facebook->of(SNS_REQUEST_TYPE_UPDATE_USER_SCORE)[0].number, 1500);
}

TEST_F(SocialPosts, ARaceResultIsPostedWithItsTextsAndItsShareStatus)
{
    LogInFacebook();
    social.showLoggingIn(ESocialNetwork::Facebook, false);
    Settle();
    AchievementsManager& achievements = AchievementsManager::GetInstance();
    // The list must exist before the share, because the share's status is kept in its entries.
    EndRace();
    social.postRaceResult(0, 4);
    social.postRaceResult(0, 4);  // a second share while the first runs does nothing
    EXPECT_TRUE(social.isWallPostInProgress());
    // The status is read before the requests settle, while the post is still on its way.
    EXPECT_EQ(achievements.GetEndRaceValue(0), SharingStatus::InProgress);
    Settle();
    const std::vector<socialtest::Asked> posts = facebook->of(SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG);
    ASSERT_EQ(posts.size(), 1U);
    const std::vector<std::string>& texts = posts[0].texts;
    EXPECT_EQ(texts[0], "");
    // The picture's number follows the shared reward, 0.
    EXPECT_NE(texts[3].find("reward0.png"), std::string::npos);
    EXPECT_EQ(texts[2], "Race result");
    // Only the first "$name" is the player's.
    EXPECT_EQ(texts[4], "Alexandra Catherine Montgomery won 150 coins as 2nd, $name!");
    EXPECT_EQ(texts[5], "Play");
    EXPECT_EQ(texts[6], "Speedhall 2");
    EXPECT_FALSE(social.isWallPostInProgress());
    EXPECT_EQ(achievements.GetEndRaceValue(0), SharingStatus::Success);
}

TEST_F(SocialPosts, AWallPostWaitsForTheLogInAndIsSentOnce)
{
    social.postTimeLimitedEventReward(1);
    Settle();
    // The log-in has finished by now, yet the post is still held: it goes out only when
    // `sendPendingWallPost` is called.
    ASSERT_TRUE(social.getPendingWallPost().active);
    EXPECT_EQ(social.getPendingWallPost().name, "k_TLERewardType_CashPrize title");
    // The post started the log-in.
    EXPECT_TRUE(facebook->loggedIn);
    // Called twice before the answer and once after it, to show that neither a running nor a
    // finished post is sent again.
    social.sendPendingWallPost();
    social.sendPendingWallPost();
    Settle();
    social.sendPendingWallPost();
    Settle();
    ASSERT_EQ(facebook->of(SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG).size(), 1U);
    EXPECT_EQ(facebook->of(SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG)[0].texts[4],
              "k_TLERewardType_CashPrize description");
    EXPECT_FALSE(social.getPendingWallPost().active);

    // An unknown reward type posts empty texts.
    social.postTimeLimitedEventReward(5);
    Settle();
    EXPECT_EQ(facebook->of(SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG).back().texts[2], "");
}

TEST_F(SocialPosts, AFailedShareMarksTheAchievementFailed)
{
    AchievementsManager& achievements = AchievementsManager::GetInstance();
    LogInFacebook();
    // Fails one wall post, so only the share below is affected.
    facebook->failing.insert(SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG);
    EndRace();
    social.postRaceResult(RewardTopSpeed, 4);
    Settle();
    EXPECT_EQ(achievements.GetEndRaceValue(RewardTopSpeed), SharingStatus::Failed);
    EXPECT_EQ(menus.noInternet, std::vector<std::string>{"Sharing failed"});

    // Offline, with Facebook logged out: the share fails at once.
    social.logout(ESocialNetwork::Facebook);
    Settle();
    host::SetReachability(host::Reachability::NotReachable);
    // The online manager is made to forget the earlier state, so that the share meets the new one.
    COnlineManager::forgetReachability();
    social.postRaceResult(0, 4);
    // No requests are settled in between: the share is refused within the call itself, and its
    // entry is marked failed there too.
    EXPECT_FALSE(social.isWallPostInProgress());
    EXPECT_EQ(achievements.GetEndRaceValue(0), SharingStatus::Failed);
    EXPECT_EQ(menus.noInternet.back(), "Cannot share now");
}

TEST_F(SocialPosts, APhotoIsPostedAndItsOutcomeShown)
{
    LogInFacebook();
    // The length is given because the photo is binary data: two bytes and four letters make 6.
    social.onPhotoShared(std::string("\xFF\xD8jpeg", 6), "Look at this");
    Settle();
    // Set after the first photo has settled, so only the second one fails.
    facebook->failing.insert(SNS_REQUEST_TYPE_POST_PHOTO_TO_WALL_WITHOUT_DIALOG);
    social.onPhotoShared("second", "again");
    Settle();
    const std::vector<socialtest::Asked> photos = facebook->of(SNS_REQUEST_TYPE_POST_PHOTO_TO_WALL_WITHOUT_DIALOG);
    ASSERT_EQ(photos.size(), 2U);
    EXPECT_EQ(photos[0].texts[0], std::string("\xFF\xD8jpeg", 6));
    EXPECT_EQ(photos[0].texts[1], "Look at this");
    // 1 announces the photo that was posted, 0 the one that failed.
    EXPECT_EQ(menus.notifications, (std::vector<int32_t>{1, 0}));
}

// The share-photo screen, a page over the game: the player's message and the photo drawn 960 wide as JPEG go to the
// wall when he presses the page's share button; the page goes nowhere else, and cancelling sends nothing.
TEST_F(SocialPosts, TheSharedScreenshotIsPostedAsAJpeg960Wide)
{
    FakeWebViews views;
    LogInFacebook();
    GameCenterViewController& controller = GameCenterViewController::Instance();
    // Twice the width that is sent: 1920 by 1080 must come out as 960 by 540, with the proportions
    // kept.
    const ombrel::video::ImagePtr shot =
        ombrel::video::CImage::create(ombrel::video::E_PIXEL_FORMAT::R8G8B8, {1920, 1080});
    controller.showSharePhotoView("Lap <1> & \"more\"", "Cancel", "Share", shot);
    SharePhotoViewController* view = controller.sharePhotoView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_shareButton, "Share");
    ASSERT_EQ(views.views().size(), 1U);
    // A reference into the fake's list of views. It is used only until the events are pumped
    // below, since the view is gone after that.
    FakeWebViews::View& page = *views.last();
    EXPECT_FALSE(page.hidden);
    // The message stands inside a quoted attribute, so quotes, angle brackets and ampersands must
    // be escaped or they would end the value or open a tag.
    EXPECT_NE(page.html.find("value=\"Lap &lt;1&gt; &amp; &quot;more&quot;\""), std::string::npos);
    EXPECT_NE(page.html.find(">Cancel</button>"), std::string::npos);
    EXPECT_NE(page.html.find("src=\"data:image/jpeg;base64,/9j/"), std::string::npos);  // FF D8 FF, a JPEG
    // The answer tells whether the page may load the address: the blank start page may, a foreign
    // address may not.
    EXPECT_TRUE(page.navigate("about:blank"));
    EXPECT_FALSE(page.navigate("https://elsewhere.example/", true));

    // The share button's address is a command, so it is refused as a page and its message is read
    // instead, with %20 turned back into spaces.
    EXPECT_FALSE(page.navigate(std::string(SharePhotoViewController::kShareAddress) + "?message=My%20best%20lap"));
    // The view is taken down by the run loop after the page's callback has returned, so the events
    // must be pumped before it is gone.
    host::RunLoop::Main().PumpEvents();
    EXPECT_EQ(controller.sharePhotoView(), nullptr);
    EXPECT_TRUE(views.views().empty());
    Settle();
    const std::vector<socialtest::Asked> photos = facebook->of(SNS_REQUEST_TYPE_POST_PHOTO_TO_WALL_WITHOUT_DIALOG);
    ASSERT_EQ(photos.size(), 1U);
    EXPECT_EQ(photos[0].texts[1], "My best lap");
    const std::string& jpeg = photos[0].texts[0];
    ASSERT_GT(jpeg.size(), 4U);
    // A JPEG file starts with the bytes FF D8.
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    // The frame's size follows its start-of-frame marker: height, then width, each two bytes.
    const size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // The bytes are made unsigned first: 960 is 03 C0, and where `char` is signed, C0 would widen
    // to a negative number and spoil the result. 540 is 02 1C, or 2 * 256 + 28.
    const auto word = [&](size_t at) {
        return (static_cast<uint8_t>(jpeg[at]) << 8) | static_cast<uint8_t>(jpeg[at + 1]);
    };
    EXPECT_EQ(word(frame + 5), 540);
    EXPECT_EQ(word(frame + 7), 960);

    // Cancelled, nothing goes.
    controller.showSharePhotoView("", "Cancel", "Share", shot);
    // The cancel address is refused as a page like the share address, and it closes the view in
    // the same way.
    EXPECT_FALSE(views.last()->navigate(SharePhotoViewController::kCancelAddress));
    host::RunLoop::Main().PumpEvents();
    EXPECT_EQ(controller.sharePhotoView(), nullptr);
    Settle();
    // Still the one photo from before: cancelling added no request.
    EXPECT_EQ(facebook->of(SNS_REQUEST_TYPE_POST_PHOTO_TO_WALL_WITHOUT_DIALOG).size(), 1U);
}

}  // namespace
