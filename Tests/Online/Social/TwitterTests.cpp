/*
 * Runs Twitter requests through the facade against a fake client that calls its delegate at once.
 * The fixture installs the fake, and `Start` brings up a facade, uses up the init request and runs
 * a few more updates so that the log-in state has settled. Log-in is the one flow in several
 * steps: an update shows the view, the test feeds it a callback address, and the verifier in it
 * leads to stored credentials and a finished request. The fake and the keychain outlive a facade,
 * so a restart can meet earlier credentials. Successes are expected with status 2 and failures
 * with 4.
 */
#include "Online/Social/SocialFixture.h"

#include "sociallib/TwitterClient.h"
#include "sociallib/TwitterSNSWrapper.h"
#include "sociallib/TwitteriOSCVSocialLib.h"

#include "host/KeyValueStore.h"
#include "host/Reachability.h"

using sociallib::ClientSNSInterface;
using test::Reported;

namespace
{

constexpr int kTwitter = sociallib::CLIENT_SNS_TWITTER;

/// An OAuth client that answers at once, as Twitter would for the player "racer".
class FakeTwitterClient : public sociallib::TwitterClient
{
public:
    // The delegate is not owned, and it must be set before any call that answers, since those
    // calls use it unchecked.
    void setDelegate(sociallib::TwitterClientDelegate* delegate) override { m_delegate = delegate; }
    void setConsumerKey(const std::string& key) override { consumerKey = key; }
    void setConsumerSecret(const std::string&) override {}
    bool isAuthorized() override { return authorized; }
    bool isRequestTokenValid() override { return false; }
    std::string userName() override { return "racer"; }
    // The view is on offer only while the player is signed out.
    bool hasLoginView() override { return !authorized; }
    void showLoginView() override { viewShown = true; }
    void hideLoginView() override { viewShown = false; }
    // A fixed value, so that a test can build callback addresses that match it or differ from it.
    std::string pendingRequestToken() override { return "request-token-1"; }
    // Each verifier is recorded before it is judged, so a test can see what was handed over even
    // when it is refused. Only "good" signs in.
    void authorizeWithVerifier(const std::string& verifier) override
    {
        verifiers.push_back(verifier);
        if (verifier != "good")
            return m_delegate->authenticationFailed();
        authorized = true;
        // The credentials are handed over for storing before the log-in is announced, so they are
        // already kept when the request ends.
        m_delegate->storeCachedTwitterOAuthData("oauth_token=secret-access&oauth_token_secret=x", "racer");
        m_delegate->authenticated("racer");
    }
    void denyAuthorization() override
    {
        ++denials;
        m_delegate->authenticationCanceled();
    }
    // The delegate hears the outcome before the request's name is returned. A caller that pairs
    // answers with names must therefore accept an answer that comes first; the other requests of
    // this fake behave the same way.
    std::optional<std::string> checkUserCredentials() override
    {
        if (credentialsValid)
            m_delegate->requestSucceeded("verify");
        else
            m_delegate->requestFailed("verify", "Could not authenticate you.");
        return "verify";
    }
    std::optional<std::string> getUserInformationFor(const std::string& screenName) override
    {
        m_delegate->userInfoReceived(
            std::vector<sociallib::TwitterClientDelegate::UserRecord>{{{"id", "777"}, {"name", screenName}}},
            "profile");
        return "profile";
    }
    // Gives one record per id, repeats included, through the same callback as a single profile.
    std::optional<std::string> getBulkUserInformationFor(const std::vector<std::string>& ids) override
    {
        std::vector<sociallib::TwitterClientDelegate::UserRecord> users;
        for (const std::string& id : ids)
            users.push_back({{"id", id}, {"name", "user " + id}});
        m_delegate->userInfoReceived(users, "bulk");
        return "bulk";
    }
    // One request makes two callbacks: the JSON first, then the success that follows it.
    std::optional<std::string> getFriendIds(const std::string&, const std::string&) override
    {
        m_delegate->receivedJSON(friendIds, "friends");
        m_delegate->requestSucceeded("friends");
        return "friends";
    }
    std::optional<std::string> sendUpdate(const std::string& text) override
    {
        updates.push_back(text);
        m_delegate->statusesReceived("update");
        return "update";
    }
    void clearAccessToken() override { authorized = false; }
    void clearsCookies() override {}

    bool authorized = false;
    bool credentialsValid = true;
    bool viewShown = false;
    int denials = 0;
    std::string consumerKey;
    // The first id is odd and above 2^53 (9,007,199,254,740,992), so a double could not hold it
    // exactly. Reading it back digit for digit shows that it was not passed through one.
    std::string friendIds = R"({"ids": [10153678901234567, 2, 3], "next_cursor": 0})";
    std::vector<std::string> verifiers;
    std::vector<std::string> updates;

private:
    sociallib::TwitterClientDelegate* m_delegate = nullptr;
};

class SocialTwitter : public test::SocialTest
{
protected:
    // The stored credentials are removed from both stores, because a start with old ones could
    // sign in by itself.
    SocialTwitter()
    {
        sociallib::setTwitterClient(m_client);
        host::SetReachability(host::Reachability::WiFi);
        host::Keychain().Remove("twitterOAuthData");
        host::UserDefaults().Remove("twitterOAuthData");
    }
    // The facade goes first, while the library and the client it works with are still there.
    ~SocialTwitter() override
    {
        sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
        sociallib::TwitteriOSCVSocialLib::reset();
        sociallib::setTwitterClient(nullptr);
        host::SetReachability(std::nullopt);
        host::Keychain().Remove("twitterOAuthData");
    }

    ClientSNSInterface& Start()
    {
        ClientSNSInterface& facade =
            MakeFacadeFor(R"("Twitter": {"apiKey": "a", "consumerKey": "ck", "consumerSecret": "cs"})");
        facade.initNetwork(kTwitter);
        EXPECT_EQ(NextReported(facade)->status, 2);
        // Runs on past the init report so that work the start leaves for later updates is done
        // before a test looks at the log-in state.
        for (int update = 0; update < 3; ++update)
            facade.update();
        return facade;
    }

    std::shared_ptr<FakeTwitterClient> m_client = std::make_shared<FakeTwitterClient>();
};

}  // namespace

// Signed out at start; the log-in view's callback with this view's request token and its verifier signs in, and
// the credentials go to the keychain, not the user defaults.
TEST_F(SocialTwitter, SignsInThroughTheLogInViewAndKeepsTheCredentialsInTheKeychain)
{
    ClientSNSInterface& facade = Start();
    EXPECT_TRUE(facade.isInitialized(kTwitter));
    EXPECT_FALSE(facade.isLoggedIn(kTwitter));
    EXPECT_EQ(m_client->consumerKey, "ck");

    facade.login(kTwitter);
    // One update is enough to show the view. The request stays open until the callback address
    // arrives, so waiting for a report here would only use up the updates.
    facade.update();
    EXPECT_TRUE(m_client->viewShown);
    // False tells the view not to load the address: it is a callback to be handled, not a page.
    EXPECT_FALSE(sociallib::TwitteriOSCVSocialLib::instance()->shouldStartLoadWithRequest(
        "cvsociallibiOSTwitter://success?oauth_token=request-token-1&oauth_verifier=good", ""));
    const auto login = NextReported(facade);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 2);
    EXPECT_TRUE(facade.isLoggedIn(kTwitter));
    EXPECT_FALSE(m_client->viewShown);
    // What is stored is the credentials text alone, without the user name that came with it.
    EXPECT_EQ(host::Keychain().GetString("twitterOAuthData").value_or(""),
              "oauth_token=secret-access&oauth_token_secret=x");
    EXPECT_FALSE(host::UserDefaults().GetString("twitterOAuthData").has_value());

    facade.logout(kTwitter);
    EXPECT_EQ(NextReported(facade)->status, 2);
    EXPECT_FALSE(host::Keychain().GetString("twitterOAuthData").has_value());
}

// The callback's verifier counts only with the request token that this view asked for, and only its own value.
TEST_F(SocialTwitter, DecidesEachPageOfTheLogInView)
{
    // The facade itself is not used, but starting it connects the library to the fake, whose
    // records the rows check.
    Start();
    struct Case
    {
        const char* url;
        const char* body;
        bool loads;
        const char* verifier;  ///< handed to the verifier step; null: the denial step ran
    };
    // The first row's verifier ends at the next "&", giving "v1" and not "v1&more=x". A callback
    // with another request token, or with no verifier, is denied, as is a page whose body says
    // cancel. Any other page loads and triggers neither step.
    const Case cases[] = {
        {"cvsociallibiOSTwitter://success?oauth_token=request-token-1&oauth_verifier=v1&more=x", "", false, "v1"},
        {"cvsociallibiOSTwitter://success?oauth_token=another&oauth_verifier=v1", "", false, nullptr},
        {"cvsociallibiOSTwitter://success?oauth_token=request-token-1", "", false, nullptr},
        {"https://twitter.test/oauth/authorize", "cancel=Cancel", false, nullptr},
        {"https://twitter.test/oauth/authorize", "session=1", true, nullptr},
    };
    for (const Case& row : cases)
    {
        // All rows share one fake, so the verifiers are cleared and the denials are compared with
        // the count before the row.
        m_client->verifiers.clear();
        const int denials = m_client->denials;
        EXPECT_EQ(sociallib::TwitteriOSCVSocialLib::instance()->shouldStartLoadWithRequest(row.url, row.body),
                  row.loads)
            << row.url;
        if (row.verifier)
            EXPECT_EQ(m_client->verifiers, std::vector<std::string>{row.verifier}) << row.url;
        else
        {
            EXPECT_TRUE(m_client->verifiers.empty()) << row.url;
            // A page that loads must leave the count alone; a refused one without a verifier must
            // add exactly one.
            EXPECT_EQ(m_client->denials, denials + (row.loads ? 0 : 1)) << row.url;
        }
    }
}

TEST_F(SocialTwitter, SignsInAtStartWithStoredCredentialsAndForgetsRejectedOnes)
{
    // Set before `Start`, because the stored log-in is checked while the network starts.
    m_client->authorized = true;
    ClientSNSInterface& facade = Start();
    EXPECT_TRUE(facade.isLoggedIn(kTwitter));

    host::Keychain().SetString("twitterOAuthData", "stale");
    sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
    // Set again so that the second start finds an authorized client whatever the tear-down did to
    // it; only the credentials check then fails.
    m_client->authorized = true;
    m_client->credentialsValid = false;
    ClientSNSInterface& again = Start();
    // Rejected credentials do not fail the start: the network is ready, but the player is signed
    // out.
    EXPECT_TRUE(again.isInitialized(kTwitter));
    EXPECT_FALSE(again.isLoggedIn(kTwitter));
    // The rejected entry is removed, so a later start does not try it again.
    EXPECT_FALSE(host::Keychain().GetString("twitterOAuthData").has_value());
}

TEST_F(SocialTwitter, AnswersFriendsNamesAndPosts)
{
    m_client->authorized = true;
    ClientSNSInterface& facade = Start();
    facade.getFriends(kTwitter, 2, {});
    // The list has to be read while the request is current, so the updates are made by hand
    // instead of through `NextReported`, which removes it.
    ASSERT_EQ(facade.update(), 0);
    ASSERT_EQ(facade.update(), 1);
    EXPECT_EQ(facade.retrieveFriends(), (std::vector<std::string>{"10153678901234567", "2", "3"}));
    facade.removeCurrentRequest();

    facade.getFriends(kTwitter, 0, {});
    EXPECT_EQ(NextReported(facade)->status, 4);
    facade.getName(kTwitter);
    EXPECT_EQ(NextReported(facade)->text, "racer");
    facade.getUid(kTwitter);
    // The id comes from the profile record that the fake returns for the screen name.
    EXPECT_EQ(NextReported(facade)->text, "777");

    facade.postMessageToWallWithoutDialog(kTwitter, "Fastest lap", "https://game.test/", "", "", "", "", "");
    EXPECT_EQ(NextReported(facade)->status, 2);
    facade.postMessageToWallWithoutDialog(kTwitter, "", "https://game.test/", "", "", "", "", "");
    EXPECT_EQ(NextReported(facade)->text, "Twitter iOS SNS Error: No message for publish message!");
    // The message is followed by a fixed tag and the link. The list holds one update because the
    // empty message failed before reaching the client.
    EXPECT_EQ(m_client->updates, std::vector<std::string>{"Fastest lap #Corvanti. App Store: https://game.test/"});

    m_client->friendIds = "not json";
    facade.getFriends(kTwitter, 2, {});
    ASSERT_EQ(facade.update(), 0);
    // An answer that does not parse still ends the request, with no friends, and does not leave it
    // open.
    ASSERT_EQ(facade.update(), 1);
    EXPECT_TRUE(facade.retrieveFriends().empty());
    facade.removeCurrentRequest();
}

TEST_F(SocialTwitter, CapsUserNamesAtAHundred)
{
    m_client->authorized = true;
    Start();
    // A separate wrapper is called directly, so the limit is tested without going through the
    // facade's own call.
    sociallib::TwitterSNSWrapper wrapper;
    for (const size_t count : {100u, 101u})
    {
        auto state = std::make_unique<sociallib::SNSRequestState>(kTwitter, &sociallib::SNSWrapperBase::getUserNames,
                                                                  sociallib::SNS_REQUEST_TYPE_USER_NAMES, 0);
        state->setParamCount(1);
        // The entries are all the same id, so the limit is on the length of the list, not on
        // distinct users.
        state->addParamStringList(std::vector<std::string>(count, "id"));
        // Taken before the move below. The facade's queue then owns the state, but the object
        // stays where it is, so the reference holds until the request is removed.
        sociallib::SNSRequestState& request = *state;
        ClientSNSInterface::getInstance()->pushRequestFront(std::move(state));
        // Marked by hand because the wrapper is called directly; a request left queued would still
        // be waiting for the facade to start it.
        request.status = sociallib::SNS_REQUEST_STATUS_IN_PROGRESS;
        wrapper.getUserNames(request);
        // Also removes the request, so the second round does not meet the first one's state.
        const auto reported = NextReported(*ClientSNSInterface::getInstance());
        ASSERT_TRUE(reported);
        EXPECT_EQ(reported->status, count == 100 ? 2 : 4) << count;
    }
}
