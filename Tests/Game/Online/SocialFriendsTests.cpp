/*
 * Drives the social manager's handling of friends against fake networks that record what they are
 * asked: friends lists, user data in pages of at most 100 ids, pictures and invitations. A test
 * fills a network's lists, names the kinds of request that shall fail, starts an operation and
 * lets it settle. It then compares the recorded requests with the files, friends, notifications
 * and callbacks that came of them. Two listeners in the fixture collect the ends of friends passes
 * and of invite lists in the order they arrive. Logging in through the fixture clears the
 * network's record, so expectations count from there.
 */
#include "Game/Online/SocialTest.h"

#include "Online/CImageDownloadQueue.h"
#include "Online/CLeaderboardManager.h"
#include "Online/OnlineClient.h"
#include "Online/SocialNetwork.h"
#include "Profile/PlayerProfile.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Json.h"

#include <gmock/gmock.h>

namespace
{

using sociallib::SNS_REQUEST_TYPE_FRIENDS;
using sociallib::SNS_REQUEST_TYPE_GAME_REQUEST;
using sociallib::SNS_REQUEST_TYPE_LOGIN;
using sociallib::SNS_REQUEST_TYPE_USER_AVATAR;
using sociallib::SNS_REQUEST_TYPE_USER_DATA;
using socialtest::SocialTest;
using testing::ElementsAre;

// The number is appended to the prefix as text: `Ids("1000", 250)` runs from "10000" to "1000249".
std::vector<std::string> Ids(const char* prefix, int count)
{
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(prefix + std::to_string(i));
    return ids;
}

// A file that can't be read answers "(none)", which keeps it apart from an empty file.
std::string FileText(const std::string& path)
{
    std::vector<uint8_t> bytes;
    return IOManager::ReadFile(path, bytes) ? std::string(bytes.begin(), bytes.end()) : std::string("(none)");
}

class SocialFriends : public SocialTest
{
protected:
    SocialFriends()
    {
        MakeNetworks();
        // Other codes are ignored, so the tests see only the ends of passes. The value tells the
        // networks apart: 0 after a Facebook pass, 1 after a Game Center pass.
        COnlineManager::GetInstance().setListener([this](int32_t code, int32_t value) {
            if (code == 0x12000F)
                passesEnded.push_back(value);
        });
        // The value is 1 for an invite list that ended well and 0 for one that failed.
        social.setThirdListener([this](int32_t code, int32_t value) {
            if (code == 0x90000)
                inviteLists.push_back(value);
        });
    }

    void LogIn(socialtest::FakeNetwork& network, ESocialNetwork id)
    {
        social.login(id);
        Settle();
        ASSERT_TRUE(network.loggedIn);
        // Drops the requests that the log-in itself made, so that page counts and indexes such as
        // `[0]` start with the operation under test.
        network.asked.clear();
    }

    /// The number of ids of each user-data request, in order.
    std::vector<size_t> Pages(const socialtest::FakeNetwork& network) const
    {
        std::vector<size_t> sizes;
        for (const socialtest::Asked& request : network.of(SNS_REQUEST_TYPE_USER_DATA))
            sizes.push_back(request.ids.size());
        return sizes;
    }

    std::vector<int32_t> passesEnded;
    std::vector<int32_t> inviteLists;
};

TEST_F(SocialFriends, FacebookFriendsComeInPagesAndAFailedPageCostsOnlyItself)
{
    LogIn(*facebook, ESocialNetwork::Facebook);
    facebook->friends = Ids("1000", 250);
    // An id that would climb out of the avatar folder if it were used as a file name. It is still
    // asked for like the others, which makes 251 ids and pages of 100, 100 and 51.
    facebook->friends.push_back("../escape");
    facebook->withBytes = {"10000", "../escape"};
    facebook->pictures = {{"10001", "https://pictures.test/1.png"}, {"10002", "http://pictures.test/2.png"}};
    // Each entry fails one request and is then used up, so the type is inserted twice to fail two
    // pages.
    facebook->failing.insert(SNS_REQUEST_TYPE_USER_DATA);
    facebook->failing.insert(SNS_REQUEST_TYPE_USER_DATA);  // the first two pages
    social.requestFriends(sociallib::CLIENT_SNS_FACEBOOK);
    Settle();
    EXPECT_THAT(Pages(*facebook), ElementsAre(100, 100, 51));
    EXPECT_THAT(passesEnded, ElementsAre(0));
    // The ids come from the friends list itself, so all 251 are kept although two pages of user
    // data failed.
    EXPECT_EQ(social.m_networkFriendIds[2].size(), 251U);
    // Only the third page's users have credentials.
    EXPECT_EQ(social.m_avatarCredentials.size(), 51U);
    // "1000249" is the 250th id and falls in the third page, while "10000" is the first id of the
    // failed first page.
    EXPECT_THAT(social.m_avatarCredentials, testing::Contains("facebook:1000249"));
    EXPECT_THAT(social.m_avatarCredentials, testing::Not(testing::Contains("facebook:10000")));

    // Nothing is set to fail any more, so this pass gets the pages that the first one lost, and
    // with them the picture bytes.
    facebook->asked.clear();
    social.requestFriends(sociallib::CLIENT_SNS_FACEBOOK);
    Settle();
    EXPECT_EQ(FileText(GetAvatarFilePath("facebook:10000")), "BYTES-10000");
    EXPECT_EQ(FileText(GetAvatarFilePath("facebook:10001")), "(none)");  // queued for download, over https
    // No path is given for such an id, so its bytes have no file to go to.
    EXPECT_EQ(GetAvatarFilePath("facebook:../escape"), "");
}

TEST_F(SocialFriends, AnEmptyListStillAsksOncePerPass)
{
    LogIn(*facebook, ESocialNetwork::Facebook);
    social.requestFriends(sociallib::CLIENT_SNS_FACEBOOK);
    Settle();
    // The empty list still makes one request, with no ids in it, and the pass ends after it.
    EXPECT_THAT(Pages(*facebook), ElementsAre(0));
    EXPECT_THAT(passesEnded, ElementsAre(0));

    // A failed friends list asks for no user data.
    facebook->failing.insert(SNS_REQUEST_TYPE_FRIENDS);
    social.requestFriends(sociallib::CLIENT_SNS_FACEBOOK);
    Settle();
    // The record was not cleared, so the single 0 is still the first pass's request and the second
    // pass added none. It ends all the same, as the second value below shows.
    EXPECT_THAT(Pages(*facebook), ElementsAre(0));
    EXPECT_THAT(passesEnded, ElementsAre(0, 0));
}

TEST_F(SocialFriends, GameCenterFriendsGetTheirPicturesAfterTheLastPage)
{
    LogIn(*gameCenter, ESocialNetwork::GameCenter);
    gameCenter->friends = Ids("G:", 101);
    menus.openPopUps = {"sns_logging"};
    social.requestFriends(sociallib::CLIENT_SNS_GAME_CENTER);
    Settle();
    // The request for friends who play carries 2; the one for friends to invite carries 1 in a
    // later test.
    EXPECT_EQ(gameCenter->of(SNS_REQUEST_TYPE_FRIENDS)[0].number, 2);
    EXPECT_THAT(Pages(*gameCenter), ElementsAre(100, 1));
    const std::vector<socialtest::Asked> pictures = gameCenter->of(SNS_REQUEST_TYPE_USER_AVATAR);
    // Game Center's pictures take one request for each friend, after both pages. They follow the
    // list here: sorted as text, "G:99" and not "G:100" would come last.
    ASSERT_EQ(pictures.size(), 101U);
    EXPECT_EQ(pictures[0].texts[0], "G:0");
    EXPECT_EQ(pictures[100].texts[0], "G:100");
    EXPECT_THAT(passesEnded, ElementsAre(1));
    EXPECT_EQ(FileText(GetAvatarFilePath("gamecenter:G:7")), "PICTURE-G:7");
}

TEST_F(SocialFriends, AnotherManagersUserDataBringsItsPictures)
{
    LogIn(*gameCenter, ESocialNetwork::GameCenter);
    social.queueUserDataRequest(ESocialNetwork::GameCenter, {"G:5", "G:3"});
    Settle();
    const std::vector<socialtest::Asked> pictures = gameCenter->of(SNS_REQUEST_TYPE_USER_AVATAR);
    ASSERT_EQ(pictures.size(), 2U);
    EXPECT_EQ(pictures[0].texts[0], "G:3");  // in the order of the ids' text
    // User data queued from outside belongs to no friends pass, so no end is announced.
    EXPECT_TRUE(passesEnded.empty());
    EXPECT_EQ(FileText(GetAvatarFilePath("gamecenter:G:5")), "PICTURE-G:5");

    LogIn(*facebook, ESocialNetwork::Facebook);
    facebook->withBytes = {"77"};
    social.queueUserDataRequest(ESocialNetwork::Facebook, {"77"});
    Settle();
    EXPECT_EQ(FileText(GetAvatarFilePath("facebook:77")), "BYTES-77");
    // Facebook's bytes came with the user data, so no picture request follows as it does for Game
    // Center.
    EXPECT_TRUE(facebook->of(SNS_REQUEST_TYPE_USER_AVATAR).empty());
}

TEST_F(SocialFriends, TheFriendsToInviteComeInPagesAndEndOnce)
{
    LogIn(*facebook, ESocialNetwork::Facebook);
    facebook->nonPlayingFriends = Ids("5", 120);
    // Replaces "50", the first id that `Ids` made, so "1234" lies in the page that fails.
    facebook->nonPlayingFriends[0] = "1234";
    facebook->failing.insert(SNS_REQUEST_TYPE_USER_DATA);
    social.requestNonPlayingFriends();
    EXPECT_FALSE(social.isNonPlayingFriendsDataLoaded());
    Settle();
    EXPECT_EQ(facebook->of(SNS_REQUEST_TYPE_FRIENDS)[0].number, 1);
    EXPECT_THAT(Pages(*facebook), ElementsAre(100, 20));
    EXPECT_TRUE(social.isNonPlayingFriendsDataLoaded());
    // The first page failed, the last arrived: 20 friends, and the list ends well.
    EXPECT_EQ(social.getNonPlayingFriendCount(), 20);
    EXPECT_THAT(inviteLists, ElementsAre(1));
    EXPECT_EQ(social.getNonPlayingFriendName(0), "Friend");
    // An index past the end or below zero answers an empty name.
    EXPECT_EQ(social.getNonPlayingFriendName(20), "");
    EXPECT_EQ(social.getNonPlayingFriendName(-1), "");

    social.clearNonPlayingFriendNames();
    facebook->failing.insert(SNS_REQUEST_TYPE_FRIENDS);
    social.requestNonPlayingFriends();
    Settle();
    EXPECT_THAT(inviteLists, ElementsAre(1, 0));
    // Loaded means that the asking has ended, not that it went well: the failed list reports 0 and
    // still counts as loaded.
    EXPECT_TRUE(social.isNonPlayingFriendsDataLoaded());

    facebook->failing.insert(SNS_REQUEST_TYPE_USER_DATA);
    // With one friend the only page is also the last, so its failure decides the list's outcome.
    // Above, a failed first page did not.
    facebook->nonPlayingFriends = {"1234"};
    social.requestNonPlayingFriends();
    Settle();
    EXPECT_THAT(inviteLists, ElementsAre(1, 0, 0));  // its last page failed
}

TEST_F(SocialFriends, AnInvitationReachesTheProfileOnceItIsSent)
{
    LogIn(*facebook, ESocialNetwork::Facebook);
    facebook->nonPlayingFriends = {"1234", "42", "7"};
    social.requestNonPlayingFriends();
    Settle();
    ASSERT_EQ(social.getNonPlayingFriendCount(), 3);
    // The path is made from the bare id, without a network prefix, and the id appears twice in the
    // file name.
    EXPECT_EQ(social.getNonPlayingFriendAvatarPath(0), GetAvatarFilePath("1234"));
    EXPECT_TRUE(social.getNonPlayingFriendAvatarPath(0).ends_with("/1234_1234.tga"));

    PlayerProfile& profile = GetCurrentProfile();
    // The profile already lists "1234", so that inviting this friend again can show that no
    // duplicate is added.
    profile.invsend = Json::Value(Json::arrayValue);
    profile.invsend.append("1234");
    // Only index 0 exists among the valid choices here: with three friends, 7 lies past the end
    // and -1 below the start. Both are dropped, and one request goes out with the single id
    // "1234".
    social.inviteFriends({0, 7, -1});
    Settle();
    const std::vector<socialtest::Asked> sent = facebook->of(SNS_REQUEST_TYPE_GAME_REQUEST);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_THAT(sent[0].ids, ElementsAre("1234"));
    EXPECT_EQ(sent[0].texts[0], "Come and race with me");
    EXPECT_EQ(cvwebtools::json::ArraySize(profile.invsend), 1U);  // invited again, listed once
    // 3 announces an invitation that was sent, 2 one that failed.
    EXPECT_THAT(menus.notifications, ElementsAre(3));

    // A failed invitation leaves the list; one sent after the list was closed still reaches the profile.
    facebook->failing.insert(SNS_REQUEST_TYPE_GAME_REQUEST);
    social.inviteFriends({1});
    Settle();
    EXPECT_EQ(cvwebtools::json::ArraySize(profile.invsend), 1U);
    EXPECT_THAT(menus.notifications, ElementsAre(3, 2));
    social.inviteFriends({1, 2});
    // The list is emptied before the answer comes, so the ids must have been taken when the
    // invitation was made. "42" and "7" join "1234", which makes three.
    social.clearNonPlayingFriendNames();
    Settle();
    EXPECT_EQ(cvwebtools::json::ArraySize(profile.invsend), 3U);
    EXPECT_EQ(GetInvitedFriendCount(), 3);
}

TEST_F(SocialFriends, WantingTheFriendsToInviteLogsFacebookIn)
{
    facebook->nonPlayingFriends = {"9"};
    social.requestNonPlayingFriends();
    // Facebook is still logged out, so the wish is kept as a pending action while the log-in that
    // it started runs.
    EXPECT_EQ(social.getPendingLoginAction(), 52016);
    Settle();
    EXPECT_TRUE(facebook->loggedIn);
    // After the log-in, the refresh asks for them.
    social.refreshFriends();
    Settle();
    EXPECT_EQ(social.getNonPlayingFriendCount(), 1);
}

TEST_F(SocialFriends, FacebookFriendsAreAskedForAgainOnlyOutsideALogIn)
{
    // Runs a fixed five updates, whether or not anything was asked.
    const auto frames = [this] {
        for (int frame = 0; frame < 5; ++frame)
            social.update(33);
    };
    social.requestFacebookFriends();  // logged out: nothing
    frames();
    EXPECT_TRUE(facebook->asked.empty());

    LogIn(*facebook, ESocialNetwork::Facebook);
    social.requestFacebookFriends();
    frames();
    EXPECT_EQ(facebook->of(sociallib::SNS_REQUEST_TYPE_UID).size(), 1U);

    social.startSocialSession(false);  // a log-in runs again
    social.requestFacebookFriends();
    frames();
    // The record was not cleared, so a count that is still 1 means that the second call asked
    // nothing.
    EXPECT_EQ(facebook->of(sociallib::SNS_REQUEST_TYPE_UID).size(), 1U);
}

TEST_F(SocialFriends, LeaderboardPlayersAreAskedOfTheirNetworksWithEveryIdGathered)
{
    LogIn(*facebook, ESocialNetwork::Facebook);
    LogIn(*gameCenter, ESocialNetwork::GameCenter);
    CLeaderboardManager boards;
    // Hands the leaderboard manager a successful reply directly, with no server involved. The
    // profile is parsed straight into the reply's new last response.
    const auto answerProfiles = [&](const char* profile) {
        OnlineReply reply;
        reply.opCode = OnlineOp::kReadProfiles;
        reply.params["reply"] = "profiles";
        ASSERT_TRUE(cvwebtools::json::Parse(profile, reply.responses.emplace_back()));
        boards.onRequestFinished(reply);
        Settle();
    };
    // Answers the ids of each user-data request in order. The record keeps growing between
    // replies, so the second reply's lists follow the first's.
    const auto asked = [](const socialtest::FakeNetwork& network) {
        std::vector<std::vector<std::string>> lists;
        for (const socialtest::Asked& request : network.of(SNS_REQUEST_TYPE_USER_DATA))
            lists.push_back(request.ids);
        return lists;
    };

    answerProfiles(
        R"({"credential":"anonymous:a","_linked_credential_list":["facebook:11","gamecenter:G:22","twitter:5"]})");
    answerProfiles(R"({"credential":"anonymous:b","_linked_credential_list":["facebook:12"]})");
    using Ids = std::vector<std::string>;
    // Ids gather over the replies: Facebook is asked for "11", then for "11" and "12". Game Center
    // is asked again for "G:22" although the second profile names no player of it. The local alias
    // `Ids` hides the function of that name in this scope.
    EXPECT_THAT(asked(*facebook), ElementsAre(Ids{"11"}, Ids{"11", "12"}));
    EXPECT_THAT(asked(*gameCenter), ElementsAre(Ids{"G:22"}, Ids{"G:22"}));

    // A failed profile reply asks nothing.
    facebook->asked.clear();
    OnlineReply failed;
    failed.opCode = OnlineOp::kReadProfiles;
    failed.result = 500;
    failed.params["reply"] = "profiles";
    // The ids gathered above are still known to `boards`, but a failed reply must not send them
    // out again.
    boards.onRequestFinished(failed);
    Settle();
    EXPECT_TRUE(asked(*facebook).empty());
}

}  // namespace
