/*
 * Runs Sina Weibo requests from the facade call to the reported result, against a fake client that
 * answers inside the call. The fixture installs the fake, and `Start` brings up a facade and uses
 * up its init request. A test then sets canned answers by REST path, makes a request and updates
 * until it is reported; successes are expected with status 2 and failures with 4. The fake and the
 * keychain outlive a facade, which lets a test restart over a stored log-in. The last test needs
 * no facade and hands an answer straight to the library.
 */
#include "Online/Social/SocialFixture.h"

#include "sociallib/SinaWeiboClient.h"
#include "sociallib/SinaWeiboSNSWrapper.h"
#include "sociallib/SinaWeiboiOSCVSocialLib.h"

#include "cvwebtools/Json.h"

#include "host/Clock.h"
#include "host/KeyValueStore.h"
#include "host/Reachability.h"

using sociallib::ClientSNSInterface;
using sociallib::SNSRequestState;
using test::Reported;

namespace
{

constexpr int kWeibo = sociallib::CLIENT_SNS_SINA_WEIBO;

Json::Value Parsed(const std::string& text)
{
    Json::Value value;
    cvwebtools::json::Parse(text, value);
    return value;
}

/// A Sina Weibo client whose log-in succeeds or is cancelled when told, and whose REST answers the test sets per
/// path.
class FakeWeibo : public sociallib::SinaWeiboClient
{
public:
    // The delegate is kept as a plain pointer and not owned. `logIn` and `logOut` call through it,
    // so `setUp` has to run before either.
    void setUp(const std::string& key, const std::string&, const std::string&,
               sociallib::SinaWeiboClientDelegate* delegate) override
    {
        appKey = key;
        m_delegate = delegate;
    }
    std::optional<std::string> accessToken() override { return token; }
    int64_t expirationDate() override { return expires; }
    std::optional<std::string> userID() override { return user; }
    std::optional<std::string> refreshToken() override { return std::string("refresh"); }
    // Sets the log-in values without telling the delegate; `logIn` makes that call itself once the
    // values are in place.
    void setLogIn(const std::string& accessToken, int64_t expiration, const std::string& id) override
    {
        token = accessToken;
        expires = expiration;
        user = id;
    }
    bool isLoggedIn() override { return token.has_value(); }
    void logIn() override
    {
        if (!allowLogIn)
            return m_delegate->sinaweiboLogInDidCancel();
        // The token is set before the delegate hears of the log-in, so a callback that reads it
        // finds it there. It expires an hour after the host's current time.
        setLogIn("weibo-token", host::CalendarSeconds() + 3600, "5001");
        m_delegate->sinaweiboDidLogIn();
    }
    void logOut() override
    {
        // Only the token is dropped. It alone decides `isLoggedIn`, while the user id and expiry
        // keep their old values.
        token.reset();
        m_delegate->sinaweiboDidLogOut();
    }
    bool handleOpenURL(const std::string&) override { return true; }
    void applicationDidBecomeActive() override {}
    // Calls `done` before returning, so the answer arrives while the caller is still inside its
    // own request call.
    void request(const std::string& path, const std::map<std::string, std::string>& parameters, const std::string&,
                 RestHandler done) override
    {
        // Recorded before the answer is looked up, so requests that fail are listed too. Of the
        // parameters only `uid` is kept.
        requests.push_back(path + (parameters.count("uid") ? "?uid=" + parameters.at("uid") : ""));
        const auto answer = answers.find(path);
        // A path with no canned answer fails like a lost connection, which is how the posting test
        // gets its error.
        if (answer == answers.end())
            return done(std::nullopt, RestError{"The network connection was lost.", "timeout"});
        done(Parsed(answer->second), std::nullopt);
    }

    std::optional<std::string> token;
    int64_t expires = 0;
    std::optional<std::string> user;
    bool allowLogIn = true;
    std::string appKey;
    std::map<std::string, std::string> answers;
    std::vector<std::string> requests;

private:
    sociallib::SinaWeiboClientDelegate* m_delegate = nullptr;
};

class SocialSinaWeibo : public test::SocialTest
{
protected:
    // The client has to be in place before a test makes its facade. Both stores are cleared so
    // that no log-in left by an earlier test is restored.
    SocialSinaWeibo()
    {
        sociallib::setSinaWeiboClient(m_client);
        host::SetReachability(host::Reachability::WiFi);
        host::Keychain().Remove("SinaWeiboAuthData");
        host::UserDefaults().Remove("SinaWeiboAuthData");
    }
    // Takes things down from the top: the facade first, then the library state, then the client
    // they work with.
    ~SocialSinaWeibo() override
    {
        sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
        sociallib::SinaWeiboiOSCVSocialLib::reset();
        sociallib::setSinaWeiboClient(nullptr);
        host::SetReachability(std::nullopt);
        host::Keychain().Remove("SinaWeiboAuthData");
    }

    // Destroys any facade made before, so a reference from an earlier `Start` must not be used
    // afterwards. The init request is read here, which leaves the next report to the test's own
    // call.
    ClientSNSInterface& Start()
    {
        ClientSNSInterface& facade =
            MakeFacadeFor(R"("SinaWeibo": {"appID": "weibo-app", "appSecret": "shared-secret"})");
        facade.initNetwork(kWeibo);
        EXPECT_EQ(NextReported(facade)->status, 2);
        return facade;
    }

    std::shared_ptr<FakeWeibo> m_client = std::make_shared<FakeWeibo>();
};

}  // namespace

// The log-in is kept in the keychain, restored at the next start, and the token (never the application's shared
// secret) is what the game signs in online with.
TEST_F(SocialSinaWeibo, SignsInAndKeepsTheLogInInTheKeychain)
{
    ClientSNSInterface& facade = Start();
    EXPECT_EQ(m_client->appKey, "weibo-app");
    facade.login(kWeibo);
    EXPECT_EQ(NextReported(facade)->status, 2);
    EXPECT_TRUE(facade.isLoggedIn(kWeibo));
    EXPECT_EQ(facade.getSessionToken(kWeibo), "weibo-token");
    const Json::Value stored = Parsed(host::Keychain().GetString("SinaWeiboAuthData").value_or(""));
    EXPECT_EQ(stored["AccessTokenKey"].asString(), "weibo-token");
    EXPECT_EQ(stored["UserIDKey"].asString(), "5001");

    sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
    // The fake survives the restart, so its token is cleared by hand. Being logged in after the
    // next `Start` then has to come from the stored entry.
    m_client->token.reset();
    ClientSNSInterface& again = Start();
    EXPECT_TRUE(again.isLoggedIn(kWeibo));
    again.getUid(kWeibo);
    m_client->answers["users/show.json"] = R"({"idstr": "5001", "name": "Li"})";
    EXPECT_EQ(NextReported(again)->text, "5001");

    again.logout(kWeibo);
    EXPECT_EQ(NextReported(again)->status, 2);
    EXPECT_FALSE(host::Keychain().GetString("SinaWeiboAuthData").has_value());
}

TEST_F(SocialSinaWeibo, ACancelledLogInFails)
{
    ClientSNSInterface& facade = Start();
    m_client->allowLogIn = false;
    facade.login(kWeibo);
    const auto login = NextReported(facade);
    EXPECT_EQ(login->status, 4);
    EXPECT_EQ(login->text, "Sina Weibo iOS SNS Error: User canceled the login dialog!");
}

TEST_F(SocialSinaWeibo, ReadsItsAnswersIntoTheRequests)
{
    ClientSNSInterface& facade = Start();
    facade.login(kWeibo);
    NextReported(facade);
    // The middle id is a string among numbers and is left out of the result, which is expected to
    // be 1 and 3.
    m_client->answers["friendships/friends/ids.json"] = R"({"ids": [1, "2", 3]})";
    m_client->answers["users/show.json"] =
        R"({"idstr": "7", "name": "Wei", "profile_image_url": "http://not-fetched.test/p.png", "avatar_large": 5})";

    facade.getFriends(kWeibo, 2, {});
    // Updates are made by hand here because `NextReported` removes the request before its list
    // could be read. The first update reports nothing yet, the second reports the finished
    // request.
    ASSERT_EQ(facade.update(), 0);
    ASSERT_EQ(facade.update(), 1);
    EXPECT_EQ(facade.retrieveFriends(), (std::vector<std::string>{"1", "3"}));
    facade.removeCurrentRequest();

    facade.getFriends(kWeibo, 0, {});
    EXPECT_EQ(NextReported(facade)->status, 4);

    facade.getUserData(kWeibo, {"7", "8"}, false);
    ASSERT_EQ(facade.update(), 0);
    ASSERT_EQ(facade.update(), 1);
    const auto users = facade.retrieveUserData();
    // Two ids are asked for, but the canned answer describes one user, so one entry comes back,
    // keyed by its `idstr`.
    ASSERT_EQ(users.size(), 1u);
    // The answer has no gender, which reads as an empty text and does not fail the request.
    EXPECT_EQ(users.at("7").getValue("gender"), "");
    EXPECT_EQ(users.at("7").getValue("picture"), "http://not-fetched.test/p.png");
    facade.removeCurrentRequest();
    // Both ids travel in one `uid` parameter, joined by a comma.
    EXPECT_EQ(m_client->requests.back(), "users/show.json?uid=7,8");

    facade.getName(kWeibo);
    EXPECT_EQ(NextReported(facade)->text, "Wei");
    facade.getAvatar(kWeibo, sociallib::SNS_AVATAR_LARGE);
    // `avatar_large` is the number 5 in the canned answer, so it is refused where a text is
    // needed.
    EXPECT_EQ(NextReported(facade)->text, "Sina Weibo iOS SNS Error: The avatar url is null or it's not a string!");

    facade.postMessageToWallWithoutDialog(kWeibo, "m", "https://game.test/", "n", "https://game.test/p.png", "Won", "",
                                          "");
    const auto post = NextReported(facade);
    EXPECT_EQ(post->status, 4);
    // The client's message and detail are joined by a space, without the prefix that the library's
    // own errors carry.
    EXPECT_EQ(post->text, "The network connection was lost. timeout");

    // A picture address that is no text at all (not UTF-8) is not sent.
    const size_t sent = m_client->requests.size();
    facade.postMessageToWallWithoutDialog(kWeibo, "m", "https://game.test/", "n", "\xC0\xAF", "Won", "", "");
    EXPECT_EQ(NextReported(facade)->text, "Sina Weibo iOS SNS Error: The image or message is null!");
    EXPECT_EQ(m_client->requests.size(), sent);
}

TEST(SocialSinaWeiboAnswers, FiltersAPageOfFriendsWhoDoNotPlay)
{
    SNSRequestState state(kWeibo, &sociallib::SNSWrapperBase::noOperation,
                          sociallib::SNS_REQUEST_TYPE_FRIENDS_NOT_PLAYING_DATA, 0);
    state.setParamCount(3);
    state.addParamInt(1);
    state.addParamInt(2);
    state.addParamInt(2);
    // The friends have to be in the result beforehand: the answer names those to take out and adds
    // nobody.
    for (const char* key : {"a", "b", "c", "d", "e"})
        state.resultUserData.emplace(key, sociallib::SNSUserData());
    sociallib::SinaWeiboiOSCVSocialLib::requestDidFinish(state, Parsed(R"(["b"])"), {}, "");
    // "b" is not a number: nothing is skipped for it, so page 2 of a, b, c, d, e is c, d.
    std::vector<std::string> kept;
    for (const auto& [key, user] : state.resultUserData)
        kept.push_back(key);
    // At two per page, page 2 passes over (2 - 1) × 2 = 2 entries, a and b, and keeps the next
    // two; e would fall on page 3.
    EXPECT_EQ(kept, (std::vector<std::string>{"c", "d"}));
    // Once filtered, the request counts as ordinary friends data.
    EXPECT_EQ(state.requestType, sociallib::SNS_REQUEST_TYPE_FRIENDS_DATA);
}
