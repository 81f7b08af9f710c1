/*
 * Checks the Kakao network behind the social facade with a client that answers inside the call.
 * The fixture installs that client, and Start initialises the network from a small JSON
 * configuration. A test then changes the client's fields, makes a request, and reads the report or
 * the values the client recorded. Posting a story is the exception in timing: it is awaited in
 * real time and not by a fixed number of updates.
 */
#include "Online/Social/SocialFixture.h"

#include "sociallib/KakaoCVSocialLib.h"
#include "sociallib/KakaoClient.h"
#include "sociallib/KakaoSNSWrapper.h"

#include "cvwebtools/Json.h"

#include "host/Reachability.h"

#include <chrono>
#include <thread>

using sociallib::ClientSNSInterface;
using test::Reported;

namespace
{

constexpr int kKakao = sociallib::CLIENT_SNS_KAKAO;

// The result of Parse is not looked at, so a malformed text in a test shows up just as an
// unexpected answer.
Json::Value Parsed(const std::string& text)
{
    Json::Value value;
    cvwebtools::json::Parse(text, value);
    return value;
}

/// A Kakao client whose answers the test sets; the story view answers twice, as a careless view might.
class FakeKakao : public sociallib::KakaoClient
{
public:
    void setUpAuthentication(const std::string& clientId, const std::string&, const std::string& redirectUrl,
                             std::function<void()> changed) override
    {
        this->clientId = clientId;
        redirect = redirectUrl;
        m_changed = std::move(changed);
    }
    // Holds once setUpAuthentication has stored a callback: an empty std::function converts to
    // false.
    bool hasAuthentication() override { return static_cast<bool>(m_changed); }
    bool isAuthenticated() override { return authenticated; }
    std::optional<std::string> accessToken() override
    {
        return authenticated ? std::optional<std::string>("kk-token") : std::nullopt;
    }
    std::optional<std::string> refreshToken() override { return std::string("kk-refresh"); }
    // Needs setUpAuthentication first, since calling an empty std::function throws. The new state
    // is set and announced before the log-in completes, so whoever listens can already read the
    // token. The first argument of done is true when the log-in did not succeed.
    void login(std::function<void(bool, ErrorText)> done) override
    {
        authenticated = allowLogIn;
        m_changed();
        done(!allowLogIn, allowLogIn ? ErrorText() : ErrorText("The user cancelled."));
    }
    bool handleOpenURL(const std::string&) override { return true; }
    bool hasLocalUser() override { return true; }
    // The text is parsed anew at each call, so a test can replace it between two requests.
    void loadProfile(AnswerHandler done) override { done(Parsed(profile), false, std::nullopt); }
    void loadFriends(AnswerHandler done) override { done(Parsed(friends), false, std::nullopt); }
    void logoutUser(DoneHandler done) override { done(true, std::nullopt); }
    void sendLinkMessage(const std::string& receiverId, const std::string& message, DoneHandler done) override
    {
        sent.push_back(receiverId + ":" + message);
        done(true, std::nullopt);
    }
    bool hasStoryPosting() override { return true; }
    void showStoryView(const std::optional<std::string>& image, const Json::Value& metaInfo, DoneHandler done) override
    {
        // Keeps just whether a picture was passed, not the picture itself.
        storyImage = image.has_value();
        storyMeta = metaInfo;
        done(true, std::nullopt);
        done(false, std::string("a second answer"));
    }

    bool authenticated = false;
    bool allowLogIn = true;
    std::string clientId;
    std::string redirect;
    std::string profile = R"({"status": 0, "user_id": "k1", "nickname": "Min", "profile_image_url": ""})";
    // The data holds two traps on purpose for the list checks: k2 stands in both lists, and the
    // last entry has a number where an id string is expected.
    std::string friends = R"({"app_friends_info": [{"user_id": "k2", "nickname": "Ara", "profile_image_url": "u2"}],
        "friends_info": [{"user_id": "k3", "nickname": "Bo", "profile_image_url": "u3"},
                         {"user_id": "k2", "nickname": "Ara", "profile_image_url": "u2"}, {"user_id": 7}]})";
    std::vector<std::string> sent;
    // Starts as true, so that finding false later shows the view was really called without a
    // picture.
    bool storyImage = true;
    Json::Value storyMeta;

private:
    std::function<void()> m_changed;
};

class SocialKakao : public test::SocialTest
{
protected:
    SocialKakao()
    {
        sociallib::setKakaoClient(m_client);
        host::SetReachability(host::Reachability::WiFi);
    }
    ~SocialKakao() override
    {
        // The facade is destroyed while the client is still installed; the client is withdrawn
        // afterwards.
        sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
        sociallib::setKakaoClient(nullptr);
        host::SetReachability(std::nullopt);
    }

    ClientSNSInterface& Start()
    {
        ClientSNSInterface& facade = MakeFacadeFor(R"("Kakao": {"appID": "1234", "appSecret": "ks"})");
        facade.initNetwork(kKakao);
        // The initialisation ends well without a signed-in player, so a test that needs one must
        // log in itself.
        EXPECT_EQ(NextReported(facade)->status, 2);
        return facade;
    }

    /// Updates until a report comes, for a few seconds of real time (the story picture is fetched beside).
    std::optional<Reported> Next(ClientSNSInterface& facade)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (const auto next = NextReported(facade, 1))
                return next;
            // A short sleep leaves time to the work running beside and keeps the loop from
            // spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::nullopt;
    }

    // Copies the ids out before the request is removed, because they are read from the request
    // that is current. The second update is the one expected to report.
    std::vector<std::string> FriendIds(ClientSNSInterface& facade, int kind)
    {
        facade.getFriends(kKakao, kind, {});
        facade.update();
        EXPECT_EQ(facade.update(), 1);
        const std::vector<std::string> ids = facade.retrieveFriends();
        facade.removeCurrentRequest();
        return ids;
    }

    std::shared_ptr<FakeKakao> m_client = std::make_shared<FakeKakao>();
};

}  // namespace

TEST_F(SocialKakao, SignsInAndMirrorsTheTokens)
{
    ClientSNSInterface& facade = Start();
    // The redirect address is built from the configured appID, here 1234.
    EXPECT_EQ(m_client->redirect, "kakao1234://exec");
    EXPECT_FALSE(facade.isLoggedIn(kKakao));
    facade.login(kKakao);
    EXPECT_EQ(NextReported(facade)->status, 2);
    EXPECT_TRUE(facade.isLoggedIn(kKakao));
    EXPECT_EQ(facade.getSessionToken(kKakao), "kk-token");

    m_client->allowLogIn = false;
    facade.login(kKakao);
    // The client's own text is passed on behind a fixed prefix.
    EXPECT_EQ(NextReported(facade)->text, "Kakao error: The user cancelled.");
}

TEST_F(SocialKakao, AnswersForThePlayerAndTheFriends)
{
    ClientSNSInterface& facade = Start();
    facade.getUid(kKakao);
    EXPECT_EQ(NextReported(facade)->text, "k1");
    m_client->profile = R"({"user_id": "k1", "nickname": "Min"})";  // no "status": fails, with no text
    facade.getName(kKakao);
    const auto name = NextReported(facade);
    EXPECT_EQ(name->status, 4);
    EXPECT_EQ(name->text, "");

    // Kind 0 reads the list of friends who use the app. Kind 2 takes friends_info first and the
    // app's friends after it, so k2 appears twice: duplicates stay in, while the entry with the
    // numeric id is left out.
    EXPECT_EQ(FriendIds(facade, 0), std::vector<std::string>{"k2"});
    EXPECT_EQ(FriendIds(facade, 2), (std::vector<std::string>{"k3", "k2", "k2"}));
    EXPECT_TRUE(FriendIds(facade, 3).empty());

    facade.getUserData(kKakao, {"k2", "k9"}, false);
    facade.update();
    ASSERT_EQ(facade.update(), 1);
    const auto users = facade.retrieveUserData();
    // An id that is in neither list, such as k9, is left out of the result without failing the
    // request.
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users.at("k2").getValue("id"), "k2");
    facade.removeCurrentRequest();

    // Valid JSON but an array, where the code expects an object with the two lists.
    m_client->friends = "[]";
    facade.getFriends(kKakao, 2, {});
    EXPECT_EQ(NextReported(facade)->text, "Kakao error: friendsInfo is null or it's not a dictionary");
}

TEST_F(SocialKakao, PostsAStoryOnceAndInvitesTheFirstReceiver)
{
    ClientSNSInterface& facade = Start();
    facade.unlockAchievement(kKakao, "x");  // not served: ends at once
    EXPECT_EQ(NextReported(facade)->status, 4);

    auto story = std::make_unique<sociallib::SNSRequestState>(kKakao, &sociallib::SNSWrapperBase::postMessageToWall,
                                                              sociallib::SNS_REQUEST_TYPE_POST_TO_WALL, 0);
    story->setParamCount(7);
    // The fourth text is the picture's address. It is plain http, and the story is expected to go
    // out without a picture, not to fail.
    for (const char* text : {"m", "l", "n", "http://not-https.test/p.png", "d", "a", "c"})
        story->addParamString(text);
    facade.pushRequestFront(std::move(story));
    const auto posted = Next(facade);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 2);  // the view's second answer changed nothing
    EXPECT_FALSE(m_client->storyImage);
    EXPECT_EQ(m_client->storyMeta[1]["executeurl"].asString(), "custum_var=2");

    facade.sendGameRequestToFriends(kKakao, {"k2", "k3"}, "Race me", "");
    EXPECT_EQ(NextReported(facade)->status, 2);
    // Two receivers were given but one message is sent, to the first of them.
    EXPECT_EQ(m_client->sent, std::vector<std::string>{"k2:Race me"});
    // With no receiver at all the request fails with its own text.
    facade.sendGameRequestToFriends(kKakao, {}, "Race me", "");
    EXPECT_EQ(NextReported(facade)->text, "Kakao error: you didn't set any user to be invited!");
}
