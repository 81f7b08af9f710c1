/*
 * Checks that addresses taken from the service's configuration lead to requests that the reference
 * service logs. A test fetches a configuration member, turns it into an address or host, sends
 * something there through a plain POST or the game's own online code, and compares the log entries
 * added since a count taken just before. Requests run in the background, so the tests poll or run
 * frames until the sending has ended. Settings travel in environment variables, which belong to
 * the whole process and are therefore cleared again. The redirect link's template is checked on
 * its own, without a service.
 */
#include "Game/Online/OnlineTest.h"
#include "Online/CRedirectLink.h"
#include "Online/GameIdentification.h"
#include "Online/GameWebService.h"
#include "Online/Support/ServiceConfiguration.h"
#include "host/Device.h"

#include <gmock/gmock.h>

namespace
{

/// Posts a body to `url` and answers the HTTP status.
int Post(const std::string& url, const std::string& body)
{
    cvwebtools::CvWebTools tools;
    tools.Initialize();
    cvwebtools::UrlConnection connection = tools.CreateUrlConnection();
    cvwebtools::UrlRequest request = tools.CreateUrlRequest();
    request.SetUrl(url);
    request.SetMethod(cvwebtools::UrlRequest::Post);
    request.SetData(body);
    connection.StartRequest(request);
    // The response code is read only after the connection has stopped running; the sleep keeps
    // this poll from taking a whole core.
    while (connection.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return connection.GetUrlResponse().GetResponseCode();
}

TEST(GamePortal, TheLocatedAddressReachesTheWebServiceScript)
{
    test::ReferenceService service;
    service.ExportSettings();
    const Json::Value located =
        cvwebtools::json::Member(test::FetchServiceConfiguration(service, GetClientId()), "game_portal");
    const std::string base = GetLocatedServiceUrl(cvwebtools::json::AsString(located), "/");
    ASSERT_TRUE(base.starts_with("https://")) << base;

    // The script answers the envelope: an unknown token is refused there, not left unrouted.
    const size_t before = service.Requests().size();
    const std::string script = GameWebService::GetScriptUrl(base);
    EXPECT_EQ(Post(script, GameWebService::MakeBody(GameWebService::MakeRequest("lb_entry", "no-such-token"))), 401);
    // The count was taken after the configuration was fetched, so this slice holds only what the
    // POST caused, and a size of 1 also rules out a second attempt.
    const std::vector<test::LoggedRequest> logged = service.RequestsSince(before);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].path, "/ios/" + std::string(GetGameCode()) + "/public/sph2.wsgi");
    EXPECT_EQ(logged[0].listener, "tls");
    unsetenv("SPEEDHALL_SERVER");
    unsetenv("SPEEDHALL_CA_FILE");
}

/// The game's reports against the reference service, whose configuration names its tracker.
class StatusReportTest : public OnlineTest
{
protected:
    // The member `service` is built before this body runs, so there is a service to export; the
    // base class's constructor has already run by then.
    StatusReportTest() { service.ExportSettings(); }
    ~StatusReportTest() override { unsetenv("SPEEDHALL_CA_FILE"); }

    /// Runs frames until no report runs and none waits.
    void SendAll()
    {
        // Both conditions are needed: a report that has started no longer counts as queued, so an
        // empty queue alone would end the loop while the last report still runs. The deadline ends
        // the loop without an error, so the caller must check the state afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((Online().isStatusRequestRunning() || Online().getQueuedStatusCount() > 0) &&
               std::chrono::steady_clock::now() < deadline)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Each test gets its own fixture and so its own service, which lives until that test ends.
    test::ReferenceService service;
};

TEST_F(StatusReportTest, ReportsReachTheTrackerOneAfterAnother)
{
    const Json::Value located =
        cvwebtools::json::Member(test::FetchServiceConfiguration(service, GetClientId()), "statetrackers");
    Json::Value config(Json::objectValue);
    // The slash comes with "/connectivity" here, so the second argument is empty, where the portal
    // test passes "/".
    config["connectivity_tracker_url"] =
        GetLocatedServiceUrl(cvwebtools::json::AsString(located), "") + "/connectivity";
    Online().parseOnlineConfig(config);

    const size_t before = service.Requests().size();
    Online().queueConnectionStatus("auth", "HLV_AUTH_SUCCESS");
    Online().queueConnectionStatus("Matchmaking ", "PROGRESS_SUCCESS_NO_DATA");
    // One frame starts the first report and leaves the second waiting: of two queued, one runs and
    // one is still counted.
    Frame();
    EXPECT_TRUE(Online().isStatusRequestRunning());
    EXPECT_EQ(Online().getQueuedStatusCount(), 1u) << "one report at a time";
    SendAll();
    ASSERT_FALSE(Online().isStatusRequestRunning());

    std::vector<std::string> sent;
    for (const test::LoggedRequest& request : service.RequestsSince(before))
    {
        EXPECT_EQ(request.status, 200) << request.error;
        for (const test::LoggedKey& key : request.query)
            if (key.name == "type" || key.name == "connectionstatus")
                sent.push_back(key.value);
    }
    // Each report adds two values in the order of its query keys, the second argument of
    // `queueConnectionStatus` before the first, so two reports make four entries. The space at the
    // end of "Matchmaking " must survive the trip through the address.
    EXPECT_THAT(sent, testing::ElementsAre("HLV_AUTH_SUCCESS", "auth", "PROGRESS_SUCCESS_NO_DATA", "Matchmaking "));
}

}  // namespace

TEST(RedirectLink, FillsItsTemplateOnceAndOnlyWhenItIsOne)
{
    CRedirectLink link;
    // `SOURCEGAMECODE` stands here twice to show that every occurrence is replaced, and the
    // destination gets the same product code as the source.
    link.setLink("https://redirect.invalid/redir",
                 "game=DESTINATIONGAMECODE&a=SOURCEGAMECODE&b=SOURCEGAMECODE&op=OPERATOR");
    link.fillTemplate();
    const std::string code = GetProductCode();
    EXPECT_EQ(link.getQuery(), "game=" + code + "&a=" + code + "&b=" + code + "&op=IPHO");

    link.setLink("https://redirect.invalid/redir", "ver=GAMEVERSION");
    link.fillTemplate();
    EXPECT_EQ(link.getQuery(), "ver=GAMEVERSION") << "without the game code it is no template";
}

TEST_F(StatusReportTest, AHitReachesTheRedirectHostWithTheFilledFacebookLink)
{
    const Json::Value located =
        cvwebtools::json::Member(test::FetchServiceConfiguration(service, GetClientId()), "statetrackers");
    // Set before the link is built and sent, and cleared once the wait is over. `setenv` copies
    // the text, so the temporary string behind `c_str()` need not outlive this statement.
    setenv("SPEEDHALL_REDIRECT_HOST", cvwebtools::json::AsString(located).c_str(), 1);
    CRedirectLink& link = social.getRedirectLink();
    link.initFacebookLink();
    const size_t before = service.Requests().size();
    link.send();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (link.isSending() && std::chrono::steady_clock::now() < deadline)
    {
        // The link's request moves on with the social manager's updates, so the wait has to run
        // them and not merely sleep.
        social.update(kFrameMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    unsetenv("SPEEDHALL_REDIRECT_HOST");
    ASSERT_FALSE(link.isSending());
    const std::vector<test::LoggedRequest> logged = service.RequestsSince(before);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].path, "/redir/");
    // A map makes the checks independent of the order of the keys. A key that is absent reads as
    // an empty string, so it fails its comparison instead of stopping the test.
    std::map<std::string, std::string> query;
    for (const test::LoggedKey& key : logged[0].query)
        query[key.name] = key.value;
    EXPECT_EQ(query["from"], GetProductCode());
    EXPECT_EQ(query["op"], "IPHO");
    EXPECT_EQ(query["udid"], host::MacAddress());
    EXPECT_EQ(query["country"], "XX");
}
