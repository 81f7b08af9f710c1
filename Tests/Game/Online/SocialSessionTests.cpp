/*
 * Checks how network ids, credentials and user names are translated, then how a social session
 * behaves through log-in, refusal, ban, pause and reset. The plain tests run inputs through free
 * functions and compare the results. The session tests install fake networks, call the social
 * manager and then Settle, because log-in and log-out work through queued requests that have to be
 * handled before the outcome can be seen. They look at both ends: what the manager reports, and
 * the state or recorded requests of the fake network.
 */
#include "Game/Online/SocialTest.h"
#include "Online/SocialNetwork.h"
#include "Profile/PlayerProfile.h"
#include "Profile/Storage/FilePaths.h"

namespace
{

using socialtest::FakeNetwork;

class SocialSession : public socialtest::SocialTest
{
protected:
    /// Facebook served by a fake network, which has started.
    FakeNetwork& MakeFacebook()
    {
        // MakeNetworks has to run first, because facebook is null until then. It also settles the
        // start of the session, so a test begins with no request waiting.
        MakeNetworks();
        return *facebook;
    }
};

TEST(SocialNetworkIds, TranslateBetweenTheGameAndTheLibrary)
{
    const struct
    {
        int32_t network;
        int32_t library;
    } rows[] = {{1, 5}, {2, 4}, {3, 10}, {4, 11}};
    // Both directions are checked for each pair, so the four ids must map one to one.
    for (const auto& row : rows)
    {
        EXPECT_EQ(ToSnsLibraryNetwork(row.network), row.library);
        EXPECT_EQ(FromSnsLibraryNetwork(row.library), row.network);
    }
    // The game's 0 still has a library value, 1, while library values without a counterpart in the
    // game come back as 0.
    EXPECT_EQ(ToSnsLibraryNetwork(0), 1);
    EXPECT_EQ(FromSnsLibraryNetwork(12), 0);  // VK is none of the game's own
    EXPECT_EQ(FromSnsLibraryNetwork(15), 0);
    EXPECT_EQ(MakeCredential(1, "G:1"), "gamecenter:G:1");
    EXPECT_EQ(GetSocialNetworkFromName("FaceBook"), 2);
    EXPECT_EQ(GetSocialNetworkFromName("anonymous"), 0);
    EXPECT_EQ(GetSocialNetworkOfCredential("GameCenter:G:1"), 1);
    // The first colon alone separates the network from the user id, which may hold a colon itself:
    // "gamecenter:G:1" gives "G:1". A text without a colon is taken whole as the id, and serves as
    // both halves of the avatar file name.
    EXPECT_EQ(GetCredentialUserId("gamecenter:G:1"), "G:1");
    EXPECT_EQ(GetCredentialUserId("abc"), "abc");
    EXPECT_EQ(GetAvatarFileName("gamecenter:G:1"), "gamecenter_G:1.tga");
    EXPECT_EQ(GetAvatarFileName("abc"), "abc_abc.tga");
    // An id with a step to the parent directory gives an empty path.
    EXPECT_EQ(GetAvatarFilePath("facebook:../x"), "");
}

TEST(SocialUserName, ShortensLongNamesWithoutSplittingACharacter)
{
    // Up to 20 bytes a name stays as it is. A longer one becomes its first word and the initial of
    // its last: the 21 bytes of "Exactly twenty one b." give "Exactly b.". A last word that starts
    // with a digit leaves the name whole, even at 23 bytes. A single long word, or a name that
    // starts with a bracket, is cut to 17 bytes plus three dots, which makes 20 again. Trailing
    // blanks of a long name are dropped and do not count as a word.
    const struct
    {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Jean-Philippe Alexandre Dupont", "Jean-Philippe D."},
        {"Alexandra Catherine 3rd", "Alexandra Catherine 3rd"},
        {"Maximiliansupercalifragilistic", "Maximiliansuperca..."},
        {"[Team] Alexander Montgomery", "[Team] Alexander ..."},
        {"Exactly twenty bytes", "Exactly twenty bytes"},
        {"Exactly twenty-one b", "Exactly twenty-one b"},
        {"Exactly twenty one b.", "Exactly b."},
        {"Name ending in blanks   ", "Name b."},
        {"Word                    ", "Word"},
        // The 17th byte is inside the Cyrillic letter: the cut keeps only whole letters.
        {"\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99\xD0\x9A",
         "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97..."},
        // An initial outside ASCII is the whole letter.
        {"Ivan Petrovich \xD0\xA1idorovvvvv", "Ivan \xD0\xA1."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortenNetworkUserName(c.name), c.shown) << c.name;
}

TEST(SocialUserName, GivesTheProfileAFirstNameAndAnInitial)
{
    // Length plays no part here: the 12 bytes of "Red Fast Car" already become "Red C.". The name
    // stays whole when its last word starts with a digit, when it is a single word, or when a
    // blank stands at either end.
    const struct
    {
        const char* name;
        const char* profileName;
    } cases[] = {
        {"Red Fast Car", "Red C."},
        {"Red 2fast", "Red 2fast"},
        {"", ""},
        {"Solo", "Solo"},
        {" Leading blank", " Leading blank"},
        {"Trailing blank ", "Trailing blank "},
        {"Ivan \xD0\xA1idorov", "Ivan \xD0\xA1."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeProfileName(c.name), c.profileName) << c.name;
}

// Without a configuration every social request fails, the social start ends, and the online log-in is untouched.
TEST_F(SocialSession, AFailedStartLeavesTheOnlineLogInAlone)
{
    MakeLibrary("");
    // Set beforehand, so that the check after Settle can tell whether the failing start touched
    // it.
    COnlineManager::GetInstance().setLoginState(COnlineManager::LoginState::Ready);
    social.startSocialSession(true);
    EXPECT_TRUE(social.isSocialLoginInProgress());
    Settle();
    EXPECT_FALSE(social.isSocialLoginInProgress());
    EXPECT_EQ(COnlineManager::GetInstance().getLoginState(), COnlineManager::LoginState::Ready);
    EXPECT_FALSE(social.isLoggedIn(ESocialNetwork::Facebook));
    // The 1 says that an attempt was started, not that it succeeded; the missing user after Settle
    // shows the failure.
    EXPECT_EQ(social.login(ESocialNetwork::Facebook), 1);
    Settle();
    EXPECT_EQ(social.getNetworkUser(ESocialNetwork::Facebook), nullptr);
    EXPECT_FALSE(social.handleOpenURL("fb1://authorize#access_token=x"));
    COnlineManager::DestroyInstance();
}

TEST_F(SocialSession, LogInRecordsTheUserAndLogOutDropsIt)
{
    FakeNetwork& facebook = MakeFacebook();
    EXPECT_FALSE(social.isSocialLoginInProgress());
    ASSERT_EQ(social.login(ESocialNetwork::Facebook), 1);
    Settle();
    const CSNSUserInfo* user = social.getNetworkUser(ESocialNetwork::Facebook);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userId, "1234");
    // With the user logged in already, no new attempt is started and the result is 0.
    EXPECT_EQ(social.login(ESocialNetwork::Facebook), 0);

    // The name, then the picture, then the friends. The new name is for the online profile at once.
    COnlineManager::GetInstance().setSyncNeeded(false, false);
    // The fake network's default name has 30 bytes, so it is shortened to "Alexandra M." for the
    // user name; the player profile gets the same text.
    social.showLoggingIn(ESocialNetwork::Facebook, false);
    Settle();
    EXPECT_EQ(social.getNetworkUserName(ESocialNetwork::Facebook), "Alexandra M.");
    EXPECT_EQ(GetCurrentProfile().GetName(), "Alexandra M.");
    EXPECT_TRUE(COnlineManager::GetInstance().isProfileChanged());
    EXPECT_EQ(menus.barRefreshes, 1);
    EXPECT_EQ(facebook.of(sociallib::SNS_REQUEST_TYPE_FRIENDS).size(), 1U);
    EXPECT_EQ(social.getMyAvatarPath(), GetDocumentFilePath("my_avatar_facebook.tga"));

    int32_t logoutEvents = 0;
    // Counts an event only when both code and value match, so other events leave the total alone.
    social.setLoginListener([&](int32_t code, int32_t value) { logoutEvents += code == 0x60001 && value == 1; });
    social.logout(ESocialNetwork::Facebook);
    Settle();
    EXPECT_FALSE(facebook.loggedIn);
    EXPECT_EQ(logoutEvents, 1);
    EXPECT_EQ(social.getNetworkUser(ESocialNetwork::Facebook), nullptr);
    EXPECT_EQ(social.getNetworkUserName(ESocialNetwork::Facebook), "");

    // Logged out already: nothing more is asked.
    social.logout(ESocialNetwork::Facebook);
    Settle();
    EXPECT_EQ(logoutEvents, 1);
    COnlineManager::DestroyInstance();
}

TEST_F(SocialSession, ARefusedLogInLeavesNoUser)
{
    FakeNetwork& facebook = MakeFacebook();
    // One entry refuses one request, so a second log-in would go through.
    facebook.failing.insert(sociallib::SNS_REQUEST_TYPE_LOGIN);
    EXPECT_EQ(social.login(ESocialNetwork::Facebook), 1);
    Settle();
    EXPECT_EQ(social.getNetworkUser(ESocialNetwork::Facebook), nullptr);
    EXPECT_FALSE(social.isSocialLoginInProgress());
    COnlineManager::DestroyInstance();
}

// A player banned from the social features is logged out again as soon as a log-in succeeds.
TEST_F(SocialSession, ABannedPlayerIsLoggedOutAgain)
{
    FakeNetwork& facebook = MakeFacebook();
    Json::Value document(Json::objectValue);
    document["banned_from_social"] = true;
    social.getMyProfile().setDocument(document);
    ASSERT_TRUE(social.getMyProfile().isBannedFromSocial());
    social.login(ESocialNetwork::Facebook);
    Settle();
    EXPECT_FALSE(facebook.loggedIn);
    EXPECT_EQ(social.getNetworkUser(ESocialNetwork::Facebook), nullptr);
}

// A network lost while the game was away drops the friends but for the local player.
TEST_F(SocialSession, ANetworkLostDuringAPauseDropsTheFriends)
{
    FakeNetwork& facebook = MakeFacebook();
    Json::Value document(Json::objectValue);
    document["name"] = "Me";
    social.getMyProfile().setDocument(document);
    social.login(ESocialNetwork::Facebook);
    Settle();
    social.onPause();
    social.onResume();
    EXPECT_EQ(social.getFriendCount(), 0);  // still logged in: nothing changes

    social.onPause();
    // Changed directly instead of through logout, so no log-out request tells the manager of the
    // loss; it has to notice the change by itself.
    facebook.loggedIn = false;
    social.onResume();
    ASSERT_EQ(social.getFriendCount(), 1);
    EXPECT_TRUE(social.isLocalPlayerAt(0));
    COnlineManager::DestroyInstance();
}

}  // namespace

// A new player profile: the last player's online profile is forgotten, the crew holds the three built-in entries
// again, and the networks are logged out.
TEST_F(SocialSession, AResetStartsANewPlayersSession)
{
    FakeNetwork& facebook = MakeFacebook();
    ASSERT_EQ(social.login(ESocialNetwork::Facebook), 1);
    Settle();
    Json::Value document(Json::objectValue);
    document["_display_name"] = "Last Player";
    document["banned_from_social"] = true;
    social.getMyProfile().setDocument(document);
    social.reset();
    // The log-out goes through the request queue, so the network's flag is checked after the queue
    // is empty.
    Settle();
    EXPECT_FALSE(facebook.loggedIn);
    EXPECT_FALSE(social.getMyProfile().isBannedFromSocial());
    EXPECT_EQ(social.getMyProfile().getDisplayName(), "");
    EXPECT_EQ(social.getCrewPlayerCount(false), 3);
    COnlineManager::DestroyInstance();
}
