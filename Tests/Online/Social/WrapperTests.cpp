#include "Online/Social/SocialFixture.h"

#include "sociallib/GameAPISNSWrapper.h"
#include "sociallib/LdapWrapper.h"
#include "sociallib/TestSNSWrapper.h"

using sociallib::SNSRequestState;
using sociallib::SNSWrapperBase;

namespace
{

SNSRequestState Request(int network, int type)
{
    return SNSRequestState(network, &SNSWrapperBase::noOperation, type, sociallib::SNS_RESULT_NONE);
}

std::unique_ptr<SNSRequestState> FriendsRequest(int network, int filter)
{
    auto state = std::make_unique<SNSRequestState>(network, &SNSWrapperBase::noOperation,
                                                   sociallib::SNS_REQUEST_TYPE_FRIENDS, sociallib::SNS_RESULT_LIST);
    state->setParamCount(2);
    state->addParamInt(filter);
    state->addParamStringList({"ignored"});
    return state;
}

std::unique_ptr<SNSRequestState> IdsRequest(int network, int type, const std::vector<std::string>& ids)
{
    auto state = std::make_unique<SNSRequestState>(network, &SNSWrapperBase::noOperation, type, 0);
    state->setParamCount(1);
    state->addParamStringList(ids);
    return state;
}

}  // namespace

TEST(SocialWrapperBase, RefusesWithTheNetworksAndTheRequestsNames)
{
    SNSWrapperBase base;
    SNSRequestState twitter = Request(sociallib::CLIENT_SNS_TWITTER, sociallib::SNS_REQUEST_TYPE_GOT_ACHIEVEMENT);
    base.unlockAchievement(twitter);
    EXPECT_EQ(twitter.status, 4);
    EXPECT_EQ(twitter.resultKind, 1);
    EXPECT_EQ(twitter.resultString, "ERROR: CLIENT_SNS_TWITTER does not support request or it hasn't been implemented "
                                    "yet: SNS_REQUEST_TYPE_GOT_ACHIEVEMENT!\n");

    // The test network's name is empty: two blanks after the colon.
    SNSRequestState test = Request(sociallib::CLIENT_SNS_TEST, sociallib::SNS_REQUEST_TYPE_GOT_ACHIEVEMENT);
    base.unlockAchievement(test);
    EXPECT_EQ(test.resultString.rfind("ERROR:  does not support request", 0), 0u);

    SNSRequestState notLoggedIn = Request(sociallib::CLIENT_SNS_VK, sociallib::SNS_REQUEST_TYPE_UID);
    base.userNotLoggedIn(notLoggedIn);
    EXPECT_EQ(notLoggedIn.resultString,
              "ERROR: User is not logged into CLIENT_SNS_VK SNS so they can't make request : SNS_REQUEST_TYPE_UID!\n");
    SNSRequestState html = Request(sociallib::CLIENT_SNS_VK, sociallib::SNS_REQUEST_TYPE_UID);
    base.htmlNotSupported(html);
    EXPECT_EQ(html.resultString,
              "ERROR: CLIENT_SNS_VK SNS doesn't support the isHtml flag for request: SNS_REQUEST_TYPE_UID!\n");
}

TEST(SocialWrapperBase, TextQueriesAnswerEmptyByDefault)
{
    SNSWrapperBase base;
    for (auto slot : {&SNSWrapperBase::getName, &SNSWrapperBase::getAvatar, &SNSWrapperBase::getUserAvatar,
                      &SNSWrapperBase::getAppId, &SNSWrapperBase::getCountry})
    {
        SNSRequestState state = Request(sociallib::CLIENT_SNS_FACEBOOK, sociallib::SNS_REQUEST_TYPE_NAME);
        state.resultString = "stale";
        (base.*slot)(state);
        EXPECT_EQ(state.status, 2);
        EXPECT_EQ(state.resultString, "");
    }
    EXPECT_FALSE(base.isLoggedIn());
    EXPECT_FALSE(base.handleOpenUrl("any://thing"));
    EXPECT_EQ(base.getAccessToken(), "");
    EXPECT_EQ(base.getSessionToken(), "");
}

TEST(SocialStubNetworks, AnswerFriendsByFilter)
{
    struct Case
    {
        int filter;
        std::vector<std::string> test;
    };
    const std::vector<std::string> playing = {"playing_a", "playing_b", "playing_c", "playing_d"};
    const std::vector<std::string> notPlaying = {"not_playing_a", "not_playing_b", "not_playing_c", "not_playing_d"};
    std::vector<std::string> all = playing;
    all.insert(all.end(), notPlaying.begin(), notPlaying.end());
    for (const Case& row : {Case{0, playing}, Case{1, notPlaying}, Case{2, all}, Case{7, all}})
    {
        sociallib::TestSNSWrapper test;
        const auto testState = FriendsRequest(sociallib::CLIENT_SNS_TEST, row.filter);
        test.getFriends(*testState);
        EXPECT_EQ(testState->resultList, row.test) << row.filter;

        sociallib::LdapWrapper ldap;
        const auto ldapState = FriendsRequest(sociallib::CLIENT_SNS_LDAP, row.filter);
        ldap.getFriends(*ldapState);
        ASSERT_EQ(ldapState->resultList.size(), row.test.size());
        for (size_t index = 0; index < row.test.size(); ++index)
            EXPECT_EQ(ldapState->resultList[index], "ldap_" + row.test[index]);
        EXPECT_EQ(ldapState->status, 2);
    }
}

TEST(SocialStubNetworks, MakeUpUserDataAndNames)
{
    sociallib::LdapWrapper ldap;
    const auto data = IdsRequest(sociallib::CLIENT_SNS_LDAP, 7, {"x", "y", "x"});
    ldap.getUserData(*data);
    ASSERT_EQ(data->resultUserData.size(), 2u);
    EXPECT_EQ(data->resultUserData.at("x").getValue("name"), "x_first_name");
    EXPECT_EQ(data->resultUserData.at("y").getValue("picture"), "y_picture");
    EXPECT_EQ(data->resultUserData.at("y").getValue("hometown"), "y_hometown");
    EXPECT_EQ(data->resultUserData.at("y").getValue("absent"), "");
    EXPECT_FALSE(data->resultUserData.at("y").hasAvatar);

    const auto names = IdsRequest(sociallib::CLIENT_SNS_LDAP, 8, {"x"});
    ldap.getUserNames(*names);
    EXPECT_EQ(names->resultNames.at("x"), "name_x");

    const auto empty = IdsRequest(sociallib::CLIENT_SNS_TEST, 7, {});
    sociallib::TestSNSWrapper().getUserData(*empty);
    EXPECT_EQ(empty->status, 2);
    EXPECT_TRUE(empty->resultUserData.empty());
}

TEST(SocialStubNetworks, LdapSignsInAndOut)
{
    sociallib::LdapWrapper ldap;
    SNSRequestState state = Request(sociallib::CLIENT_SNS_LDAP, sociallib::SNS_REQUEST_TYPE_LOGIN);
    EXPECT_FALSE(ldap.isLoggedIn());
    ldap.login(state);
    EXPECT_TRUE(ldap.isLoggedIn());
    ldap.logout(state);
    EXPECT_FALSE(ldap.isLoggedIn());
    SNSRequestState name = Request(sociallib::CLIENT_SNS_LDAP, sociallib::SNS_REQUEST_TYPE_NAME);
    ldap.getName(name);
    EXPECT_EQ(name.resultString, "<your name>");
}

TEST(SocialStubNetworks, GameApiRefusesEverything)
{
    sociallib::GameAPISNSWrapper gameApi;
    const int network = sociallib::CLIENT_SNS_GAME_API;
    for (auto slot :
         {&SNSWrapperBase::init, &SNSWrapperBase::getUid, &SNSWrapperBase::getName, &SNSWrapperBase::getAvatar,
          &SNSWrapperBase::getAppId, &SNSWrapperBase::login, &SNSWrapperBase::getAppData})
    {
        SNSRequestState state = Request(network, sociallib::SNS_REQUEST_TYPE_UID);
        (gameApi.*slot)(state);
        EXPECT_EQ(state.status, 4);
        EXPECT_EQ(state.resultString.rfind("ERROR: CLIENT_SNS_GAME_API does not support request", 0), 0u);
    }
    for (auto slot :
         {&SNSWrapperBase::unlockAchievement, &SNSWrapperBase::postLeaderboardScore, &SNSWrapperBase::showAchievements,
          &SNSWrapperBase::showLeaderboard, &SNSWrapperBase::resetAchievements, &SNSWrapperBase::incrementAchievement})
    {
        SNSRequestState state = Request(network, sociallib::SNS_REQUEST_TYPE_GOT_ACHIEVEMENT);
        (gameApi.*slot)(state);
        EXPECT_EQ(state.status, 4);
        EXPECT_EQ(state.resultString.rfind("ERROR: User is not logged into CLIENT_SNS_GAME_API", 0), 0u);
    }
    EXPECT_EQ(gameApi.getSessionToken(), "");
}

class SocialGameApiResume : public test::SocialTest
{
};

// The resume hook fails a Facebook log-in that the player left by switching applications, and nothing else.
TEST_F(SocialGameApiResume, FailsAnUnfinishedFacebookLogin)
{
    sociallib::ClientSNSInterface& facade = MakeFacade("");
    sociallib::GameAPISNSWrapper gameApi;
    for (const int status : {0, 1, 2})
    {
        auto login = std::make_unique<SNSRequestState>(sociallib::CLIENT_SNS_FACEBOOK, &SNSWrapperBase::noOperation,
                                                       sociallib::SNS_REQUEST_TYPE_LOGIN, 0);
        login->status = status;
        SNSRequestState& state = *login;
        facade.pushRequestFront(std::move(login));
        gameApi.onResume();
        EXPECT_EQ(state.status, status == 2 ? 2 : 4) << status;
        if (status != 2)
        {
            EXPECT_EQ(state.resultString, "Facebook iOS SNS ERROR: User bypassed login with multi-tasking.\n");
        }
        state.status = 2;
        facade.removeCurrentRequest();
    }
}
