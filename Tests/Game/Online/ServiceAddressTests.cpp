#include "Online/GameIdentification.h"
#include "Online/GameWebService.h"
#include "Online/Support/ServiceConfiguration.h"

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
    const std::vector<test::LoggedRequest> logged = service.RequestsSince(before);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].path, "/ios/" + std::string(GetGameCode()) + "/public/sph2.wsgi");
    EXPECT_EQ(logged[0].listener, "tls");
    unsetenv("SPEEDHALL_SERVER");
    unsetenv("SPEEDHALL_CA_FILE");
}

}  // namespace
