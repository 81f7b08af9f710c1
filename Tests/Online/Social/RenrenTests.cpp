/*
 * Checks the Renren network behind the social facade with a client that has two ways to answer:
 * its screens report to the delegate, and its API calls return a text stored per method name.
 * StartSignedIn takes a facade through the initialisation and the log-in, which most requests here
 * build on. A test then sets answers or refusals in the client, makes a request, and reads the
 * report or the returned list. Both ways answer inside the call, so a few updates are enough.
 */
#include "Online/Social/SocialFixture.h"

#include "sociallib/RenrenClient.h"
#include "sociallib/RenrenSNSWrapper.h"
#include "sociallib/RenreniOSCVSocialLib.h"

#include "cvwebtools/Json.h"

#include "host/Reachability.h"

using sociallib::ClientSNSInterface;
using test::Reported;

namespace
{

constexpr int kRenren = sociallib::CLIENT_SNS_RENREN;

/// A Renren client whose screens answer as told and whose API calls answer the text the test sets per method.
class FakeRenren : public sociallib::RenrenClient
{
public:
    void setUp(const std::string& apiKey, const std::string&, const std::string&,
               sociallib::RenrenClientDelegate* delegate) override
    {
        // The delegate is kept as a plain pointer that is not owned; it must be set before either
        // screen is shown.
        this->apiKey = apiKey;
        m_delegate = delegate;
    }
    bool isLoggedIn() override { return signedIn; }
    std::optional<std::string> accessToken() override
    {
        return signedIn ? std::optional<std::string>("renren-token") : std::nullopt;
    }
    std::optional<User> currentUser() override
    {
        return signedIn
                   ? std::optional(User{"90001", "Zhang", "https://renren.test/l.png", "https://renren.test/s.png"})
                   : std::nullopt;
    }
    void logout() override { signedIn = false; }
    void showLogin(const std::string& scope) override
    {
        this->scope = scope;
        // Refusing leaves signedIn as it was, so a player already signed in would stay so.
        if (!allowLogIn)
            return m_delegate->renrenLoginCancelled();
        // Set before the delegate is told, so that a delegate asking for the token or the user at
        // once gets them.
        signedIn = true;
        m_delegate->renrenLoginSucceeded();
    }
    void showShare(const std::string&, const std::string&, const std::string&, const std::string&,
                   const std::string&) override
    {
        shareAccepted ? m_delegate->renrenShareSucceeded() : m_delegate->renrenShareCancelled();
    }
    void call(const std::map<std::string, std::string>& parameters, ApiHandler done) override
    {
        // at throws when the parameter is missing, so a call without a method name cannot pass
        // unnoticed.
        const std::string method = parameters.at("method");
        calls.push_back(method);
        const auto answer = answers.find(method);
        // A method without a stored answer fails, so a test has to set one for each method that
        // should succeed. The call is already in the list by then.
        if (answer == answers.end())
            return done(std::nullopt, ApiError{"No such method", std::nullopt});
        Json::Value value;
        cvwebtools::json::Parse(answer->second, value);
        done(value, std::nullopt);
    }

    bool signedIn = false;
    bool allowLogIn = true;
    bool shareAccepted = true;
    std::string apiKey;
    std::string scope;
    std::map<std::string, std::string> answers;
    std::vector<std::string> calls;

private:
    sociallib::RenrenClientDelegate* m_delegate = nullptr;
};

class SocialRenren : public test::SocialTest
{
protected:
    SocialRenren()
    {
        sociallib::setRenrenClient(m_client);
        host::SetReachability(host::Reachability::WiFi);
    }
    ~SocialRenren() override
    {
        // The facade goes first, then the library object it works through, and the client last, so
        // neither is left without what it uses.
        sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
        sociallib::RenreniOSCVSocialLib::reset();
        sociallib::setRenrenClient(nullptr);
        host::SetReachability(std::nullopt);
    }

    // The two steps each give a report, and both are read here, so the next report a test sees
    // belongs to its own request.
    ClientSNSInterface& StartSignedIn()
    {
        ClientSNSInterface& facade =
            MakeFacadeFor(R"("Renren": {"apiKey": "rk", "secretKey": "shared-secret", "appID": "r-app"})");
        facade.initNetwork(kRenren);
        EXPECT_EQ(NextReported(facade)->status, 2);
        facade.login(kRenren);
        EXPECT_EQ(NextReported(facade)->status, 2);
        return facade;
    }

    std::shared_ptr<FakeRenren> m_client = std::make_shared<FakeRenren>();
};

std::vector<std::string> Friends(ClientSNSInterface& facade, int kind)
{
    facade.getFriends(kRenren, kind, {});
    // Allows a few updates instead of a fixed number. The list and the status are read before the
    // request is removed, since both belong to the current request.
    for (int update = 0; update < 5; ++update)
        if (facade.update() == 1)
        {
            std::vector<std::string> list = facade.retrieveFriends();
            EXPECT_EQ(facade.getCurrentActiveRequestState()->status, 2) << facade.retrieveErrorMessage();
            facade.removeCurrentRequest();
            return list;
        }
    // Marks the test failed but lets it go on; the fatal assertions cannot be used in a function
    // that returns a value.
    ADD_FAILURE() << "no answer";
    return {};
}

}  // namespace

TEST_F(SocialRenren, SignsInAndAnswersThePlayer)
{
    ClientSNSInterface& facade = StartSignedIn();
    EXPECT_EQ(m_client->apiKey, "rk");
    EXPECT_EQ(m_client->scope, "feed.publishFeed,app.getAppList");
    EXPECT_TRUE(facade.isLoggedIn(kRenren));
    EXPECT_EQ(facade.getSessionToken(kRenren), "renren-token");  // never the application's secret key
    facade.getUid(kRenren);
    EXPECT_EQ(NextReported(facade)->text, "90001");
    facade.getName(kRenren);
    EXPECT_EQ(NextReported(facade)->text, "Zhang");
}

TEST_F(SocialRenren, ListsFriendsByKind)
{
    ClientSNSInterface& facade = StartSignedIn();
    // The first id is an odd number above 2^53, which a double could not hold exactly, so it must
    // reach the text without passing through one. The second entry has its id under another key
    // and as a string. The last two have no usable id and are skipped.
    m_client->answers["friends.getFriends"] =
        R"({"friend_list": [{"user_id": 10153678901234567}, {"id": "22"}, {"user_id": {}}, 5]})";
    m_client->answers["app.getFriendsInApp"] = R"({"friends_in_apps_list": [{"user_id": 22}]})";
    // Kind 2 reads friends.getFriends and kind 0 app.getFriendsInApp; kind 1 is refused below.
    EXPECT_EQ(Friends(facade, 2), (std::vector<std::string>{"10153678901234567", "22"}));
    EXPECT_EQ(Friends(facade, 0), std::vector<std::string>{"22"});
    facade.getFriends(kRenren, 1, {});
    EXPECT_EQ(NextReported(facade)->status, 4);

    // The client answers by method alone, so it returns the data of 22 whichever id is asked for.
    m_client->answers["profile.getInfo"] = R"({"user_id": 22, "user_name": "Li", "head_url": "https://r.test/h.png"})";
    facade.getUserData(kRenren, {"22", "23"}, false);
    ASSERT_EQ(facade.update(), 0);
    ASSERT_EQ(facade.update(), 1);
    EXPECT_EQ(facade.retrieveUserData().at("22").getValue("picture"), "https://r.test/h.png");
    facade.removeCurrentRequest();

    // A name that is a number and not a string fails the request, and the text says which field
    // was at fault.
    m_client->answers["profile.getInfo"] = R"({"user_id": 22, "user_name": 7})";
    facade.getUserData(kRenren, {"22"}, false);
    EXPECT_EQ(NextReported(facade)->text, "Renren iOS SNS Error on parsing 'name' field!");
}

// A share the player cancels is dropped without a report; one that fails reports its error.
TEST_F(SocialRenren, SharesThroughItsScreenOrTheApi)
{
    ClientSNSInterface& facade = StartSignedIn();
    m_client->shareAccepted = false;
    auto state = std::make_unique<sociallib::SNSRequestState>(kRenren, &sociallib::SNSWrapperBase::postMessageToWall,
                                                              sociallib::SNS_REQUEST_TYPE_POST_TO_WALL, 0);
    state->setParamCount(7);
    for (int text = 0; text < 7; ++text)
        state->addParamString("t");
    facade.pushRequestFront(std::move(state));
    EXPECT_FALSE(NextReported(facade, 5));
    // An empty queue shows that the cancelled request was removed and is not merely still waiting.
    EXPECT_EQ(facade.getRequestCount(), 0u);

    // This way goes through the API and not the screen. No answer is stored yet, so the client's
    // error comes back unchanged as the text; with one stored, the same call succeeds.
    facade.postMessageToWallWithoutDialog(kRenren, "m", "l", "n", "p", "d", "", "");
    EXPECT_EQ(NextReported(facade)->text, "No such method");
    m_client->answers["share.publishLink"] = R"({"result": 1})";
    facade.postMessageToWallWithoutDialog(kRenren, "m", "l", "n", "p", "d", "", "");
    EXPECT_EQ(NextReported(facade)->status, 2);
}

TEST_F(SocialRenren, ACancelledLogInFails)
{
    ClientSNSInterface& facade = MakeFacadeFor(R"("Renren": {})");
    facade.initNetwork(kRenren);
    // The report of the initialisation is taken out and dropped, so that the next one read is the
    // log-in's.
    NextReported(facade);
    m_client->allowLogIn = false;
    facade.login(kRenren);
    const auto login = NextReported(facade);
    EXPECT_EQ(login->status, 4);
    EXPECT_EQ(login->text, "Renren iOS SNS Error: Authentication failed!");
}
