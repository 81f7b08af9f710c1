/*
 * Drives the Facebook side of the social facade against a reference service, then checks the
 * answer parsers on their own. A fixture test calls Start for a fresh facade, makes a request and
 * calls Next, which turns the web views and the facade until a request ends, copies its result
 * into the fixture and takes it off the queue. Each report must therefore be checked before the
 * next call to Next overwrites it. The shared client, keychain, reachability override and address
 * variable are process-wide, so the fixture puts them in a known state before each test. The
 * SocialFacebookAnswers tests need none of this and pass literal JSON and query strings to static
 * functions.
 */
#include "Online/Social/BrowserWebView.h"
#include "Online/Social/SocialFixture.h"
#include "Online/Support/ReferenceService.h"

#include "sociallib/FacebookClient.h"
#include "sociallib/FacebookSNSWrapper.h"
#include "sociallib/FacebookiOSCVSocialLib.h"

#include "cvwebtools/Json.h"

#include "host/KeyValueStore.h"
#include "host/Reachability.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

using sociallib::ClientSNSInterface;
using test::BrowserWebView;
using test::Reported;

namespace
{

constexpr int kFacebook = sociallib::CLIENT_SNS_FACEBOOK;
// The same id shows up in the keychain entry's name, the settings and, as fb424242, the redirect
// address of the log-in page.
constexpr const char* kAppId = "424242";

/// Runs Python over the service's state (the stand-in's own helpers make users and friends); answers its output.
std::string RunPython(const test::ReferenceService& service, const std::string& code)
{
    // The script ends up inside double quotes on a shell command line, so `code` must keep to
    // single-quoted Python strings; a double quote, dollar sign or backtick would be taken by the
    // shell.
    const std::string script = "import sys; sys.path.insert(0, '" + std::string(SPEEDHALL_SOURCE_DIR) +
                               "'); from Service import facebook, state; s = state.State('" +
                               service.StateFile().string() + "'); " + code;
    const std::string command = "/usr/bin/python3 -c \"" + script + "\"";
    std::string output;
    // A pipe that does not open, or a script that fails, is not reported here: the output is just
    // empty or short, and the caller's own expectations have to notice.
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        while (const size_t got = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

// The service is a member, so it exists before the constructor body asks for its address, and it
// outlives the destructor body that drops the library's objects.
class SocialFacebook : public test::SocialTest
{
protected:
    SocialFacebook()
    {
        m_service.ExportSettings();
        setenv("SPEEDHALL_FACEBOOK_URL", m_service.FacebookUrl().c_str(), 1);
        host::SetReachability(host::Reachability::WiFi);
        // A session left by an earlier test would log the player in at start, and the log-in page
        // would never be shown.
        host::Keychain().Remove(std::string("facebook.session.") + kAppId);
        sociallib::setFacebookClient(nullptr);
    }

    ~SocialFacebook() override
    {
        // Runs while the service and the installed browser still exist, since members are
        // destroyed after this body.
        sociallib::FacebookiOSCVSocialLib::reset();
        sociallib::setFacebookClient(nullptr);
        host::SetReachability(std::nullopt);
        unsetenv("SPEEDHALL_FACEBOOK_URL");
    }

    /// A facade with Facebook configured and initialised.
    ClientSNSInterface& Start(const std::string& appId = kAppId)
    {
        // Dropping the library object and the client imitates a restart of the application within
        // one process. A stored session survives this, which
        // KeepsTheSessionAcrossStartsUntilLogOut relies on.
        sociallib::FacebookiOSCVSocialLib::reset();
        sociallib::setFacebookClient(nullptr);
        // The pieces join into "Facebook": {"appID": "424242"} for the default id.
        ClientSNSInterface& facade = MakeFacadeFor(R"("Facebook": {"appID": ")" + appId + R"("})");
        facade.initNetwork(kFacebook);
        // Initialising is itself a reported request. Taking its report here leaves the following
        // Next free for the caller's own request; status 2 is success, and 4 is what failures and
        // cancels give.
        EXPECT_EQ(Next().status, 2);
        return facade;
    }

    /// The next report, turning the run loop (the views' pages) and waiting for the network's threads.
    Reported Next(int seconds = 30)
    {
        ClientSNSInterface& facade = *ClientSNSInterface::getInstance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline)
        {
            BrowserWebView::PumpAll();
            if (facade.update() == 1)
            {
                // The state belongs to the request at the head of the queue, so everything wanted
                // from it is copied before removeCurrentRequest.
                const sociallib::SNSRequestState* state = facade.getCurrentActiveRequestState();
                Reported reported{state->id, state->network, state->requestType, state->status,
                                  facade.retrieveErrorMessage()};
                m_userCancelled = state->userCancelled;
                m_list = facade.retrieveFriends();
                m_data = facade.retrieveAvatar();
                facade.removeCurrentRequest();
                return reported;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // ADD_FAILURE marks the test as failed but does not leave it, so the caller goes on with a
        // default report.
        ADD_FAILURE() << "no request ended";
        return {};
    }

    // The page is answered according to BrowserWebView::player(), so a test that wants another
    // choice sets loginChoice before this call.
    Reported LogIn()
    {
        ClientSNSInterface::getInstance()->login(kFacebook);
        return Next();
    }

    test::ReferenceService m_service;
    BrowserWebView::Installed m_browser;
    // These three hold the extra results of the latest report alone; Next replaces them each time.
    bool m_userCancelled = false;
    std::vector<std::string> m_list;
    sociallib::DynamicDataBuffer m_data;
};

}  // namespace

// The log-in page in the web view, its redirect caught by the navigation filter, then the player's id, name,
// picture, friends in pages of 100, and a wall post, against the network's stand-in.
TEST_F(SocialFacebook, SignsInThroughTheWebViewAndReadsThePlayer)
{
    // Seeds the service before the log-in with one player and 150 friends; the friends' ids come
    // back as a single comma-separated line.
    const std::string friendIds = RunPython(
        m_service, "me = facebook.add_user(s, 'Ann Lee'); ids = [facebook.add_user(s, 'Friend %03d' % i) for i in "
                   "range(150)]; facebook.befriend(s, me, ids); print(','.join(ids))");
    ClientSNSInterface& facade = Start();
    EXPECT_FALSE(facade.isLoggedIn(kFacebook));
    const Reported login = LogIn();
    EXPECT_EQ(login.type, sociallib::SNS_REQUEST_TYPE_LOGIN);
    EXPECT_EQ(login.status, 2) << login.text;
    EXPECT_TRUE(facade.isLoggedIn(kFacebook));
    EXPECT_FALSE(facade.getSessionToken(kFacebook).empty());
    ASSERT_FALSE(BrowserWebView::loaded().empty());
    EXPECT_NE(BrowserWebView::loaded().front().find("/dialog/oauth?client_id=424242&redirect_uri=fb424242%3A%2F%2F"
                                                    "authorize&response_type=token&scope=publish_actions%2Cemail%2C"
                                                    "user_birthday"),
              std::string::npos)
        << BrowserWebView::loaded().front();

    facade.getUid(kFacebook);
    const Reported uid = Next();
    EXPECT_TRUE(std::regex_match(uid.text, std::regex("[0-9]{17}"))) << uid.text;
    facade.getName(kFacebook);
    EXPECT_EQ(Next().text, "Ann Lee");

    facade.getAvatar(kFacebook, sociallib::SNS_AVATAR_LARGE);
    EXPECT_EQ(Next().status, 2);
    // Fatal on purpose: the next line reads four bytes from the buffer, which must be there.
    ASSERT_GT(m_data.getLength(), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_data.getData()), 4), "\x89PNG");

    facade.getFriends(kFacebook, 2, {});
    EXPECT_EQ(Next().status, 2);
    std::set<std::string> expected;
    // Python's print ends the line with a newline, which would otherwise stick to the last id and
    // spoil the comparison.
    std::stringstream ids(friendIds.substr(0, friendIds.find('\n')));
    for (std::string id; std::getline(ids, id, ',');)
        expected.insert(id);
    // Guards the comparison below: if the seeding had failed, an empty expected set would match an
    // empty answer. Sets are used because the order of friends does not matter.
    EXPECT_EQ(expected.size(), 150u);
    EXPECT_EQ(std::set<std::string>(m_list.begin(), m_list.end()), expected);  // ids exact, all pages

    facade.postMessageToWallWithoutDialog(kFacebook, "I won", "https://game.test/", "Speedhall",
                                          "https://game.test/win.png", "A race", "Play", "");
    const Reported post = Next();
    EXPECT_EQ(post.status, 2) << post.text;
    const std::string posts = RunPython(m_service, "print(facebook.writes(s, 'post'))");
    EXPECT_NE(posts.find("'message': 'I won'"), std::string::npos) << posts;
    // The caption is not among the arguments above; the library adds it, as feedParameters shows
    // further down.
    EXPECT_NE(posts.find("by Corvanti"), std::string::npos) << posts;

    // A photo's bytes hold zero bytes: they go up whole.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 29);
    // The 29 bytes are the 8-byte PNG signature, a 4-byte length, the name IHDR and 13 bytes of
    // header. The length is given explicitly because a plain C string would end at the first zero,
    // after 8 bytes.
    facade.postPhotoToWall(kFacebook, png, "My car");
    const Reported photo = Next();
    EXPECT_EQ(photo.status, 2) << photo.text;
    const std::string photos = RunPython(m_service, "print(facebook.writes(s, 'photo'))");
    EXPECT_NE(photos.find("'bytes': 29"), std::string::npos) << photos;
    // A shared screenshot is a JPEG, and goes as one.
    const std::string jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11);
    facade.postPhotoToWall(kFacebook, jpeg, "My lap");
    const Reported shot = Next();
    EXPECT_EQ(shot.status, 2) << shot.text;
    const std::string shots = RunPython(m_service, "print(facebook.writes(s, 'photo'))");
    EXPECT_NE(shots.find("'message': 'My lap'"), std::string::npos) << shots;
    // Cut at its first zero byte, this picture would count 4 bytes instead of 11.
    EXPECT_NE(shots.find("'bytes': 11"), std::string::npos) << shots;

    size_t friendPages = 0;
    for (const test::LoggedRequest& request : m_service.Requests())
        if (request.path == "/facebook/me/friends")
            ++friendPages;
    // 150 friends make one page of 100 and one of 50, so a third request would mean fetching past
    // the end.
    EXPECT_EQ(friendPages, 2u);
}

TEST_F(SocialFacebook, ACancelledLogInFailsAndForgetsTheSession)
{
    ClientSNSInterface& facade = Start();
    BrowserWebView::player().loginChoice = "cancel";
    const Reported login = LogIn();
    EXPECT_EQ(login.status, 4);
    EXPECT_TRUE(m_userCancelled);
    EXPECT_FALSE(facade.isLoggedIn(kFacebook));
    facade.getUid(kFacebook);
    // The refusal is reported through the queue like other failures, so it too has to be collected
    // with Next.
    EXPECT_EQ(
        Next().text,
        "ERROR: User is not logged into CLIENT_SNS_FACEBOOK SNS so they can't make request : SNS_REQUEST_TYPE_UID!\n");
}

// A token from an earlier log-in opens the session at start without any page; logging out forgets it.
TEST_F(SocialFacebook, KeepsTheSessionAcrossStartsUntilLogOut)
{
    Start();
    EXPECT_EQ(LogIn().status, 2);
    ClientSNSInterface& facade = Start();
    // No request is pending, so Next would run into its time limit and record a failure; plain
    // updates are enough for the stored session to open.
    for (int update = 0; update < 5; ++update)
        facade.update();
    EXPECT_TRUE(facade.isLoggedIn(kFacebook));
    EXPECT_EQ(BrowserWebView::loaded().size(), 2u);  // the one log-in page and its redirect
    facade.logout(kFacebook);
    EXPECT_EQ(Next().status, 2);
    EXPECT_FALSE(facade.isLoggedIn(kFacebook));
    // A third start shows that logging out removed the stored session too, not just the one in
    // memory.
    Start();
    EXPECT_FALSE(ClientSNSInterface::getInstance()->isLoggedIn(kFacebook));
}

TEST_F(SocialFacebook, UpdatesScoresAndAchievementsWithThePublishPermission)
{
    ClientSNSInterface& facade = Start();
    LogIn();
    facade.updateScore(kFacebook, 1234);
    EXPECT_EQ(Next().status, 2);
    facade.unlockAchievement(kFacebook, "https://game.test/achievements/first-win");
    EXPECT_EQ(Next().status, 2);
    bool scored = false;
    // The score is looked up in the service's log, where it arrives as the text "1234"; `scored`
    // keeps its value once true, so later requests cannot clear it.
    for (const test::LoggedRequest& request : m_service.Requests())
        for (const test::LoggedKey& key : request.body)
            scored = scored || (request.path == "/facebook/me/scores" && key.name == "score" && key.value == "1234");
    EXPECT_TRUE(scored);
}

TEST_F(SocialFacebook, SendsAGameRequestThroughItsDialog)
{
    ClientSNSInterface& facade = Start();
    LogIn();
    facade.sendGameRequestToFriends(kFacebook, {"10000000000000001", "10000000000000002"}, "Race me", "");
    EXPECT_EQ(Next().status, 2);
    // The recipients come back as the request's list result, and their order is compared as well.
    EXPECT_EQ(m_list, (std::vector<std::string>{"10000000000000001", "10000000000000002"}));

    BrowserWebView::player().dialogChoice = "cancel";
    facade.sendGameRequestToFriends(kFacebook, {"10000000000000001"}, "Race me", "");
    const Reported cancelled = Next();
    EXPECT_EQ(cancelled.status, 4);
    EXPECT_EQ(cancelled.text, "Facebook iOS SNS ERROR: User canceled the post dialog.\n");
    // Status 4 alone does not tell a cancel from a failure; this flag does.
    EXPECT_TRUE(m_userCancelled);
}

// Without an address or an application id nothing is contacted and every request fails cleanly.
TEST_F(SocialFacebook, WithoutAnAddressEveryRequestFails)
{
    // Must come after the fixture's constructor, which sets the variable, and before Start.
    // Initialising still succeeds without an address, so the log-in is the first request to fail.
    unsetenv("SPEEDHALL_FACEBOOK_URL");
    ClientSNSInterface& facade = Start();
    const Reported login = LogIn();
    EXPECT_EQ(login.status, 4);
    EXPECT_EQ(login.text, "No Facebook address is configured.");
    facade.getUid(kFacebook);
    EXPECT_EQ(Next().status, 4);
    EXPECT_TRUE(BrowserWebView::loaded().empty());
}

TEST(SocialFacebookAnswers, ReadsIdsAsExactText)
{
    // The parser is called directly, so the request's own function is a no-op and the state serves
    // only to receive the list.
    sociallib::SNSRequestState state(kFacebook, &sociallib::SNSWrapperBase::noOperation,
                                     sociallib::SNS_REQUEST_TYPE_FRIENDS, sociallib::SNS_RESULT_LIST);
    Json::Value rows(Json::arrayValue);
    rows.append(Json::Value(Json::objectValue));
    // This odd number lies above 2^53, where doubles step by 2. Read through a double it would
    // become 10153678901234568, the very id in the next row.
    rows[0]["uid"] = Json::UInt64(10153678901234567ull);
    rows.append(Json::Value(Json::objectValue));
    rows[1]["id"] = "10153678901234568";
    rows.append(Json::Value(Json::objectValue));
    rows[2]["uid"] = "not";
    rows[2]["uid"] = Json::Value(Json::objectValue);  // not an id: skipped
    rows.append("not an object");
    // Rows without a usable id do not fail the answer: four rows go in, two ids come out.
    EXPECT_TRUE(sociallib::FacebookiOSCVSocialLib::ParseFriendsResponse(rows, state));
    EXPECT_EQ(state.resultList, (std::vector<std::string>{"10153678901234567", "10153678901234568"}));
}

TEST(SocialFacebookAnswers, ChecksThePermissionsAnswer)
{
    // No reason means the permission is granted; otherwise the text must match exactly.
    struct Case
    {
        const char* answer;
        std::optional<std::string> reason;
    };
    // After the granted case, the rows break the expected shape at one level at a time: the value,
    // its type, the key, the single dictionary, the data array and the outer object. Two
    // dictionaries are refused even though the first grants the permission.
    const Case cases[] = {
        {R"({"data": [{"publish_actions": 1}]})", std::nullopt},
        {R"({"data": [{"publish_actions": 0}]})", "publish_actions permission has 0 value"},
        {R"({"data": [{"publish_actions": "yes"}]})", "publish_actions permission does not have an int value"},
        {R"({"data": [{"email": 1}]})", "user does not have publish_actions permission"},
        {R"({"data": [{"publish_actions": 1}, {"email": 1}]})",
         "result of list of permissions doesn't have a dictionary with all permissions"},
        {R"({"data": {}})", "result of list of permissions doesn't have data field or it's not an array"},
        {R"([1])", "result of list of permissions is nil or it's not a dictionary"},
    };
    for (const Case& row : cases)
    {
        Json::Value answer;
        ASSERT_TRUE(cvwebtools::json::Parse(row.answer, answer));
        EXPECT_EQ(sociallib::FacebookiOSCVSocialLib::HasPermission("publish_actions", answer, std::nullopt), row.reason)
            << row.answer;
    }
}

TEST(SocialFacebookAnswers, ParsesDialogResultAddresses)
{
    // Decoded, the keys to%5B0%5D and to%5B1%5D are to[0] and to[1], and their values are gathered
    // in `to`. Of a=b=c only "b" is kept, while a pair without "=" or with a broken escape such as
    // %ZZ is dropped.
    const auto params = sociallib::FacebookiOSCVSocialLib::parseURLParams(
        std::string("request=77&to%5B0%5D=1001&to%5B1%5D=1002&a=b=c&bad&x=%ZZ"));
    EXPECT_EQ(params.values.at("request"), "77");
    EXPECT_EQ(params.to, (std::vector<std::string>{"1001", "1002"}));
    EXPECT_EQ(params.values.at("a"), "b");
    EXPECT_FALSE(params.values.contains("bad"));
    EXPECT_FALSE(params.values.contains("x"));
    EXPECT_TRUE(sociallib::FacebookiOSCVSocialLib::parseURLParams(std::nullopt).to.empty());

    // With the last two fields empty there is no actions entry. Giving "Go" as the sixth field
    // adds one as JSON text, whose link is the post's own "l".
    const auto feed = sociallib::FacebookiOSCVSocialLib::feedParameters({"m", "l", "n", "p", "d", "", ""}, "9");
    EXPECT_EQ(feed.texts.at("caption"), "by Corvanti");
    EXPECT_FALSE(feed.texts.contains("actions"));
    const auto withAction =
        sociallib::FacebookiOSCVSocialLib::feedParameters({"m", "l", "n", "p", "d", "Go", "c"}, "9");
    Json::Value action;
    ASSERT_TRUE(cvwebtools::json::Parse(withAction.texts.at("actions"), action));
    EXPECT_EQ(action["name"].asString(), "Go");
    EXPECT_EQ(action["link"].asString(), "l");
}

// With the network down every request fails, and the queue goes on.
TEST_F(SocialFacebook, WithTheNetworkDownRequestsFail)
{
    ClientSNSInterface& facade = Start();
    EXPECT_EQ(LogIn().status, 2);
    // Stopped only after the log-in, so the requests get past the logged-in check and fail on the
    // connection itself; reachability still says WiFi. Both are queued before the first Next, to
    // show that one failure does not hold up the other.
    m_service.Stop();
    facade.getUid(kFacebook);
    facade.getFriends(kFacebook, 2, {});
    const Reported uid = Next();
    EXPECT_EQ(uid.status, 4);
    EXPECT_EQ(uid.text, "The network connection was lost.");
    EXPECT_EQ(Next().status, 4);
}
