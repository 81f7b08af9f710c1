#include "Online/Support/ReferenceService.h"
#include "Online/Support/WebToolsServer.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlResponse.h"

#include "host/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using cvwebtools::Result;
using cvwebtools::UrlConnection;

namespace
{

/// Sets or clears `SPEEDHALL_CA_FILE` for the life of the object; no transfer may run meanwhile.
class CaSetting
{
public:
    explicit CaSetting(const char* path)
    {
        if (const char* old = std::getenv("SPEEDHALL_CA_FILE"))
            m_old = old;
        path ? setenv("SPEEDHALL_CA_FILE", path, 1) : unsetenv("SPEEDHALL_CA_FILE");
    }
    ~CaSetting() { m_old.empty() ? unsetenv("SPEEDHALL_CA_FILE") : setenv("SPEEDHALL_CA_FILE", m_old.c_str(), 1); }

private:
    std::string m_old;
};

/// The status, or 0 with the connection's last error in `error`.
int Fetch(cvwebtools::CvWebTools& tools, const std::string& url, Result& error)
{
    UrlConnection connection = tools.CreateUrlConnection();
    cvwebtools::UrlRequest request = tools.CreateUrlRequest();
    request.SetUrl(url);
    EXPECT_EQ(connection.StartRequest(request), Result::Ok);
    while (connection.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    error = connection.GetLastError();
    return connection.GetUrlResponse().GetResponseCode();
}

}  // namespace

// The server's certificate comes from a CA made for this run, which no system store knows: the transfer fails
// until the setting names that CA. Peers are never left unchecked.
TEST(WebToolsTls, TrustsAServerOnlyThroughTheConfiguredCa)
{
    test::WebToolsServer server(/*tls=*/true);
    cvwebtools::CvWebTools tools;
    ASSERT_EQ(tools.Initialize(), Result::Ok);
    Result error = Result::Ok;
    {
        CaSetting none(nullptr);
        host::LogCapture log;
        EXPECT_EQ(Fetch(tools, server.Url("/echo"), error), 0);
        EXPECT_EQ(error, Result::Failed);
        EXPECT_TRUE(log.Contains("libcurl 60")) << "not the certificate check: " << log.Text();
    }
    {
        CaSetting ours(server.CaFile().c_str());
        EXPECT_EQ(cvwebtools::UrlConnectionSettings().m_caCertificatePath, server.CaFile().string());
        EXPECT_EQ(Fetch(tools, server.Url("/echo"), error), 200);
        EXPECT_EQ(error, Result::Ok);

        // A secure URL is "https://" host "/" path.
        UrlConnection connection = tools.CreateUrlConnection();
        cvwebtools::UrlRequest request = tools.CreateUrlRequest();
        EXPECT_EQ(request.SetSecureUrl(nullptr, "echo"), Result::InvalidArgument);
        request.SetSecureUrl("127.0.0.1", "status/203", server.Port());
        ASSERT_EQ(connection.StartRequest(request), Result::Ok);
        while (connection.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(connection.GetUrlResponse().GetResponseCode(), 203);
    }
}

// The reference service's bootstrap over plain HTTP names its TLS listener, which answers once its CA is the setting.
TEST(WebToolsTls, ReachesBothListenersOfTheReferenceService)
{
    test::ReferenceService service;
    cvwebtools::CvWebTools tools;
    ASSERT_EQ(tools.Initialize(), Result::Ok);
    CaSetting ours(service.CaFile().c_str());

    UrlConnection connection = tools.CreateUrlConnection();
    cvwebtools::UrlRequest request = tools.CreateUrlRequest();
    request.SetUrl("http://" + service.Server() + "/config/2002%3A20020%3A1.0.0v%3Aios%3Aappstore");
    ASSERT_EQ(connection.StartRequest(request), Result::Ok);
    while (connection.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(connection.GetUrlResponse().GetResponseCode(), 200);
    std::string body;
    connection.GetUrlResponse().GetDataAsString(body);
    Json::Value config;
    ASSERT_TRUE(cvwebtools::json::Parse(body, config));
    const std::string lumeth = cvwebtools::json::AsString(cvwebtools::json::Member(config, "lumeth"));
    ASSERT_EQ(lumeth.rfind("https://", 0), 0u) << lumeth;

    Result error = Result::Failed;
    EXPECT_EQ(Fetch(tools, lumeth + "/locate?service=auth", error), 200);
    EXPECT_EQ(error, Result::Ok);
    EXPECT_EQ(Fetch(tools, lumeth + "/no/such/route", error), 404) << "an error status still travels over TLS";
}
