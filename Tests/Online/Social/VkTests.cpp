#include "Online/Social/BrowserWebView.h"
#include "Online/Social/SocialFixture.h"
#include "Online/Support/ReferenceService.h"
#include "Online/Support/WebToolsServer.h"
#include "Support/VirtualDisplay.h"

#include "sociallib/CSingleton.h"
#include "sociallib/VKCVSocialLib.h"
#include "sociallib/VKiOSCVSocialLib.h"
#include "sociallib/VkSNSWrapper.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlResponse.h"

#include "host/KeyValueStore.h"
#include "host/Reachability.h"
#include "host/RunLoop.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

using sociallib::ClientSNSInterface;
using sociallib::SNSRequestState;
using test::BrowserWebView;
using test::Reported;

namespace
{

constexpr int kVk = sociallib::CLIENT_SNS_VK;

const std::filesystem::path kVkServer = std::filesystem::path(__FILE__).parent_path() / "vk_server.py";

/// What the stand-in's API requests carried, decoded.
Json::Value ServerLog(const test::WebToolsServer& server)
{
    cvwebtools::CvWebTools tools;
    tools.Initialize();
    cvwebtools::UrlConnection connection = tools.CreateUrlConnection();
    cvwebtools::UrlRequest request = tools.CreateUrlRequest();
    request.SetUrl(server.Url("/log"));
    connection.StartRequest(request);
    while (connection.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::string text;
    connection.GetUrlResponse().GetDataAsString(text);
    request.Release();
    connection.Release();
    tools.Terminate(500);
    Json::Value log;
    cvwebtools::json::Parse(text, log);
    return log;
}

class SocialVk : public test::SocialTest
{
protected:
    SocialVk()
    {
        m_oldCa = std::getenv("SPEEDHALL_CA_FILE") ? std::getenv("SPEEDHALL_CA_FILE") : "";
        setenv("SPEEDHALL_CA_FILE", m_server.CaFile().c_str(), 1);
        setenv("SPEEDHALL_VK_API_URL", m_server.Url("").c_str(), 1);
        setenv("SPEEDHALL_VK_OAUTH_URL", m_server.Url("").c_str(), 1);
        host::SetReachability(host::Reachability::WiFi);
        sociallib::vkClearStoredLogin();
    }

    ~SocialVk() override
    {
        sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
        sociallib::CSingleton<sociallib::VKCVSocialLib>::DestroyInstance();
        sociallib::vkClearStoredLogin();
        host::SetReachability(std::nullopt);
        unsetenv("SPEEDHALL_VK_API_URL");
        unsetenv("SPEEDHALL_VK_OAUTH_URL");
        m_oldCa.empty() ? unsetenv("SPEEDHALL_CA_FILE") : setenv("SPEEDHALL_CA_FILE", m_oldCa.c_str(), 1);
    }

    ClientSNSInterface& Start()
    {
        ClientSNSInterface& facade = MakeFacadeFor(R"("VK": {"appID": "5151"})");
        facade.initNetwork(kVk);
        EXPECT_EQ(Next().status, 2);
        return facade;
    }

    Reported Next(int seconds = 30)
    {
        ClientSNSInterface& facade = *ClientSNSInterface::getInstance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline)
        {
            BrowserWebView::PumpAll();
            if (facade.update() == 1)
            {
                const SNSRequestState* state = facade.getCurrentActiveRequestState();
                Reported reported{state->id, state->network, state->requestType, state->status,
                                  facade.retrieveErrorMessage()};
                m_list = facade.retrieveFriends();
                m_data = facade.retrieveAvatar();
                m_users = facade.retrieveUserData();
                m_names = state->resultNames;
                facade.removeCurrentRequest();
                return reported;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << "no request ended";
        return {};
    }

    /// A request of a slot that the facade has no method for.
    Reported RunSlot(int type, sociallib::SNSOperation operation, const std::function<void(SNSRequestState&)>& params)
    {
        auto state = std::make_unique<SNSRequestState>(kVk, operation, type, sociallib::SNS_RESULT_NONE);
        params(*state);
        ClientSNSInterface::getInstance()->pushRequestFront(std::move(state));
        return Next();
    }

    Reported LogIn()
    {
        ClientSNSInterface::getInstance()->login(kVk);
        return Next();
    }

    test::WebToolsServer m_server{true, kVkServer};
    BrowserWebView::Installed m_browser;
    std::string m_oldCa;
    std::vector<std::string> m_list;
    sociallib::DynamicDataBuffer m_data;
    std::map<std::string, sociallib::SNSUserData> m_users;
    std::map<std::string, std::string> m_names;
};

}  // namespace

// The OAuth page in the web view over https, the token out of its redirect, then the player and the friends.
TEST_F(SocialVk, SignsInThroughTheWebViewAndReadsThePlayerAndFriends)
{
    ClientSNSInterface& facade = Start();
    EXPECT_FALSE(facade.isLoggedIn(kVk));
    const Reported login = LogIn();
    EXPECT_EQ(login.status, 2) << login.text;
    ASSERT_FALSE(BrowserWebView::loaded().empty());
    EXPECT_EQ(BrowserWebView::loaded().front().rfind(m_server.Url("/oauth/authorize?client_id=5151&scope="), 0), 0u)
        << BrowserWebView::loaded().front();
    EXPECT_TRUE(facade.isLoggedIn(kVk));
    EXPECT_EQ(facade.getSessionToken(kVk), "");  // VK's token is its own: the facade hands out none
    EXPECT_EQ(sociallib::VKCVSocialLib::getInstance()->m_accessToken, "vk-token-1");

    facade.getUid(kVk);
    EXPECT_EQ(Next().text, "1001");
    facade.getName(kVk);
    EXPECT_EQ(Next().text, "Ivan Petrov");

    struct Case
    {
        int filter;
        std::vector<std::string> ids;
    };
    for (const Case& row : {Case{2, {"2001", "2002", "2003"}}, Case{0, {"2002"}}, Case{1, {"2001", "2003"}}})
    {
        facade.getFriends(kVk, row.filter, {});
        const Reported friends = Next();
        EXPECT_EQ(friends.status, 2) << row.filter << ": " << friends.text;
        EXPECT_EQ(m_list, row.ids) << row.filter;
    }

    facade.getAvatar(kVk, sociallib::SNS_AVATAR_LARGE);
    EXPECT_EQ(Next().status, 2);
    EXPECT_EQ(m_data.getLength(), 32);

    facade.getUserData(kVk, {"2001", "2003"}, true);
    EXPECT_EQ(Next().status, 2);
    ASSERT_EQ(m_users.size(), 2u);
    EXPECT_EQ(m_users.at("2001").getValue("gender"), "female");
    EXPECT_EQ(m_users.at("2003").getValue("gender"), "male");
    EXPECT_EQ(m_users.at("2003").getValue("name"), "Mila Orlova");
    EXPECT_TRUE(m_users.at("2003").hasAvatar);
    EXPECT_EQ(m_users.at("2003").avatar.getLength(), 32);

    const Reported names = RunSlot(sociallib::SNS_REQUEST_TYPE_USER_NAMES, &sociallib::SNSWrapperBase::getUserNames,
                                   [](SNSRequestState& state) {
                                       state.setParamCount(1);
                                       state.addParamStringList({"2001", "2002"});
                                   });
    EXPECT_EQ(names.status, 2);
    EXPECT_EQ(m_names.at("2002"), "Oleg Sokolov");
}

// A message with blanks, '&' and '#' arrives whole: values are percent-encoded.
TEST_F(SocialVk, PostsToTheWallWithTheMessageWhole)
{
    ClientSNSInterface& facade = Start();
    LogIn();
    const std::string message = "I won & set a record #1 = 1:02.5";
    facade.postMessageToWallWithoutDialog(kVk, message, "https://game.test/", "name", "photo1001_9", "d", "", "");
    const Reported post = Next();
    EXPECT_EQ(post.status, 2) << post.text;
    const Json::Value log = ServerLog(m_server);
    ASSERT_TRUE(log.isArray());
    const Json::Value& last = log[log.size() - 1];
    EXPECT_EQ(last["path"].asString(), "/method/wall.post");
    EXPECT_EQ(last["query"]["message"].asString(), message);
    EXPECT_EQ(last["query"]["attachments"].asString(), "photo1001_9,https://game.test/");
    EXPECT_EQ(last["query"]["owner_id"].asString(), "1001");
}

// Upload server, the multipart upload beside the game, the receipt, the save: the saved photo's id.
TEST_F(SocialVk, PutsAPhotoOnTheWallInFourSteps)
{
    ClientSNSInterface& facade = Start();
    LogIn();
    const std::filesystem::path photo = std::filesystem::temp_directory_path() / "vk-test-photo.png";
    {
        std::ofstream file(photo, std::ios::binary);
        const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0";
        file.write(png, 32);
    }
    (void)facade;
    const Reported saved = RunSlot(sociallib::SNS_REQUEST_TYPE_UPLOAD_PHOTO,
                                   &sociallib::SNSWrapperBase::uploadPhotoToWall, [&](SNSRequestState& state) {
                                       state.setParamCount(2);
                                       state.addParamString(photo.string());
                                       state.addParamString("1001");
                                   });
    EXPECT_EQ(saved.status, 2) << saved.text;
    EXPECT_EQ(saved.text, "photo1001_1") << cvwebtools::json::Write(ServerLog(m_server));
    std::filesystem::remove(photo);

    const Reported unreadable = RunSlot(sociallib::SNS_REQUEST_TYPE_UPLOAD_PHOTO,
                                        &sociallib::SNSWrapperBase::uploadPhotoToWall, [&](SNSRequestState& state) {
                                            state.setParamCount(2);
                                            state.addParamString("/no/such/photo.png");
                                            state.addParamString("1001");
                                        });
    EXPECT_EQ(unreadable.status, 4);
    EXPECT_EQ(unreadable.text, "VKUser::ProcessAvatarUrlFromJSON : Error parsing JSON");
}

TEST_F(SocialVk, KeepsTheLogInInTheKeychainUntilLogOut)
{
    Start();
    LogIn();
    EXPECT_EQ(host::Keychain().GetString("VKAccessToken").value_or(""), "vk-token-1");
    sociallib::CSingleton<sociallib::VKCVSocialLib>::DestroyInstance();
    ClientSNSInterface& facade = Start();
    EXPECT_TRUE(facade.isLoggedIn(kVk));
    EXPECT_EQ(BrowserWebView::loaded().size(), 2u);  // no second page
    facade.logout(kVk);
    EXPECT_EQ(Next().status, 2);
    EXPECT_FALSE(facade.isLoggedIn(kVk));
    EXPECT_FALSE(host::Keychain().GetString("VKAccessToken").has_value());
}

TEST_F(SocialVk, ACancelledOrUnconfiguredLogInFailsCleanly)
{
    Start();
    BrowserWebView::player().loginChoice = "cancel";
    const Reported cancelled = LogIn();
    EXPECT_EQ(cancelled.status, 4);
    EXPECT_NE(cancelled.text.find("error=access_denied"), std::string::npos) << cancelled.text;

    unsetenv("SPEEDHALL_VK_API_URL");
    sociallib::CSingleton<sociallib::VKCVSocialLib>::DestroyInstance();
    ClientSNSInterface& facade = Start();
    const size_t pages = BrowserWebView::loaded().size();
    EXPECT_EQ(LogIn().text, "no VK address is configured");
    EXPECT_EQ(BrowserWebView::loaded().size(), pages);
    facade.getFriends(kVk, 2, {});
    EXPECT_EQ(Next().text, "ERROR: User is not logged into CLIENT_SNS_VK SNS so they can't make request : "
                           "SNS_REQUEST_TYPE_FRIENDS!\n");
}

TEST(SocialVkScreen, FindsTextBetweenMarkers)
{
    using sociallib::VkScreen;
    EXPECT_EQ(VkScreen::stringBetweenString("a#access_token=T&x", "access_token=", "&"), "T");
    EXPECT_EQ(VkScreen::stringBetweenString("access_token=&x", "access_token=", "&"), "");
    EXPECT_EQ(VkScreen::stringBetweenString("access_token=T", "access_token=", "&"), std::nullopt);
    EXPECT_EQ(VkScreen::stringBetweenString("none", "access_token=", "&"), std::nullopt);
}

// The same log-in in the desktop's browser engine: the page, the player's "Allow", the redirect that the filter
// catches.
TEST_F(SocialVk, SignsInThroughTheBrowserEngine)
{
    host::SetWebViewFactory({});  // the desktop's engine, not the test's browser
    // A display that fails to start now and then on a loaded machine is tried again, twice at most.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        test::VirtualDisplay display{"1136x640x24"};
        if (display.Name().empty())
            continue;
        setenv("DISPLAY", display.Name().c_str(), 1);
        sociallib::CSingleton<sociallib::VKCVSocialLib>::DestroyInstance();
        ClientSNSInterface& facade = Start();
        facade.login(kVk);
        bool submitted = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::optional<Reported> login;
        int turns = 0;
        while (!login && std::chrono::steady_clock::now() < deadline)
        {
            host::RunLoop::Main().PumpEvents();
            if (!submitted && ++turns % 20 == 0)
                if (host::WebView* view = sociallib::VKiOSCVSocialLib::current()->m_VKController->view())
                    view->Evaluate("(function(){var b=document.querySelector('button[value=allow]');"
                                   "if(!b)return '';document.querySelector('input[name=user]').value='Ivan';"
                                   "b.click();return 'sent';})()",
                                   [&](std::optional<std::string> value) { submitted = value == std::string("sent"); });
            if (facade.update() == 1)
            {
                const SNSRequestState* state = facade.getCurrentActiveRequestState();
                login = Reported{state->id, state->network, state->requestType, state->status,
                                 facade.retrieveErrorMessage()};
                facade.removeCurrentRequest();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        host::RunLoop::Main().Reset();
        ASSERT_TRUE(login) << "the log-in page did not show";
        if (!submitted && login->status == 4)
            continue;  // the engine did not come up, and the log-in failed cleanly: once more
        EXPECT_EQ(login->status, 2) << login->text;
        EXPECT_TRUE(facade.isLoggedIn(kVk));
        EXPECT_EQ(sociallib::VKCVSocialLib::getInstance()->m_userId, "1001");
        return;
    }
    GTEST_SKIP() << "the browser engine could not show a page on a virtual display";
}

namespace
{

/// Runs Python over the reference service's state with its VK stand-in's helpers; answers what it prints.
std::string RunVkPython(const test::ReferenceService& service, const std::string& code)
{
    const std::string command =
        "/usr/bin/python3 -c \"import sys; sys.path.insert(0, '" + std::string(SPEEDHALL_SOURCE_DIR) +
        "'); from Service import vk, state; s = state.State('" + service.StateFile().string() + "'); " + code + "\"";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        while (const size_t got = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

}  // namespace

// The same client against the reference service's stand-in of the network.
TEST_F(SocialVk, SpeaksToTheServicesStandIn)
{
    test::ReferenceService service;
    service.ExportSettings();
    setenv("SPEEDHALL_VK_API_URL", service.VkUrl().c_str(), 1);
    setenv("SPEEDHALL_VK_OAUTH_URL", service.VkUrl().c_str(), 1);
    const std::string ids = RunVkPython(service, "me = vk.add_user(s, 'Ann Lee'); a = vk.add_user(s, 'Bo Kim', 1); "
                                                 "b = vk.add_user(s, 'Cy Park'); vk.befriend(s, me, [a, b]); "
                                                 "vk.uses_app(s, '5151', b); print(me, a, b)");
    std::istringstream words(ids);
    std::string me, a, b;
    words >> me >> a >> b;
    ASSERT_FALSE(b.empty()) << ids;

    ClientSNSInterface& facade = Start();
    EXPECT_EQ(LogIn().status, 2);
    facade.getUid(kVk);
    EXPECT_EQ(Next().text, me);
    facade.getName(kVk);
    EXPECT_EQ(Next().text, "Ann Lee");
    facade.getFriends(kVk, 2, {});
    EXPECT_EQ(Next().status, 2);
    EXPECT_EQ(std::set<std::string>(m_list.begin(), m_list.end()), (std::set<std::string>{a, b}));
    facade.getFriends(kVk, 1, {});
    EXPECT_EQ(Next().status, 2);
    EXPECT_EQ(m_list, std::vector<std::string>{a});
    facade.getAvatar(kVk, sociallib::SNS_AVATAR_MEDIUM);
    EXPECT_EQ(Next().status, 2);
    ASSERT_GT(m_data.getLength(), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_data.getData()), 4), "\x89PNG");

    facade.postMessageToWallWithoutDialog(kVk, "Won & on #1", "", "", "", "", "", "");
    const Reported post = Next();
    EXPECT_EQ(post.status, 2) << post.text;
    const std::string posts = RunVkPython(service, "print(vk.posts(s))");
    EXPECT_NE(posts.find("'Won & on #1'"), std::string::npos) << posts;
}
