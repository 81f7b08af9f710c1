// The round trip of one request through the web tools on loopback, on one kept connection, polled as a caller
// polls: plain HTTP and HTTPS (checked against the server's CA), against the reference service and against the web
// tools' own test server. The update thread's pause (100 ms by default) decides when a started request reaches a
// worker, so each figure is given for the default pause and for a pause of 2 ms.

#include "Online/Support/ReferenceService.h"
#include "Online/Support/WebToolsServer.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlResponse.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace
{

struct Target
{
    std::string url;
    std::string caFile;
};

test::ReferenceService& Service()
{
    static auto service = std::make_unique<test::ReferenceService>();
    return *service;
}

test::WebToolsServer& OwnServer(bool tls)
{
    static auto plain = std::make_unique<test::WebToolsServer>(false);
    static auto secure = std::make_unique<test::WebToolsServer>(true);
    return tls ? *secure : *plain;
}

/// Starts the request and polls every 100 µs until it has ended; false unless it ended with status 200.
bool RoundTrip(cvwebtools::UrlConnection& connection, cvwebtools::UrlRequest& request, const std::string& url)
{
    request.SetUrl(url);
    if (connection.StartRequest(request) != cvwebtools::Result::Ok)
        return false;
    while (connection.IsRunning())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    return connection.GetUrlResponse().GetResponseCode() == 200;
}

/// The bootstrap's configuration over plain HTTP, or a locate on the TLS listener that the configuration names.
Target ServiceTarget(bool tls)
{
    const std::string configUrl = "http://" + Service().Server() + "/config/2002%3A20020%3A1.0.0v%3Aios%3Aappstore";
    if (!tls)
        return {configUrl, {}};
    cvwebtools::CvWebTools tools;
    tools.Initialize();
    cvwebtools::UrlConnection connection = tools.CreateUrlConnection();
    cvwebtools::UrlRequest request = tools.CreateUrlRequest();
    RoundTrip(connection, request, configUrl);
    std::string body;
    connection.GetUrlResponse().GetDataAsString(body);
    Json::Value config;
    cvwebtools::json::Parse(body, config);
    const std::string lumeth = cvwebtools::json::AsString(cvwebtools::json::Member(config, "lumeth"));
    return {lumeth + "/locate?service=auth", Service().CaFile().string()};
}

Target OwnTarget(bool tls)
{
    test::WebToolsServer& server = OwnServer(tls);
    return {server.Url("/echo"), tls ? server.CaFile().string() : std::string()};
}

void RunRoundTrips(benchmark::State& state, const Target& target)
{
    cvwebtools::CvWebTools::CreationSettings settings;
    settings.threadSleepMs = static_cast<uint32_t>(state.range(0));
    cvwebtools::CvWebTools tools;
    tools.Initialize(settings);
    cvwebtools::UrlConnectionSettings connectionSettings;
    connectionSettings.m_caCertificatePath = target.caFile;
    cvwebtools::UrlConnection connection = tools.CreateUrlConnection(connectionSettings);
    cvwebtools::UrlRequest request = tools.CreateUrlRequest();
    if (!RoundTrip(connection, request, target.url))  // also opens the kept network connection
    {
        state.SkipWithError("the server does not answer");
        return;
    }
    for (auto _ : state)
    {
        if (!RoundTrip(connection, request, target.url))
        {
            state.SkipWithError("a request failed");
            return;
        }
    }
}

void BM_ServicePlain(benchmark::State& state)
{
    RunRoundTrips(state, ServiceTarget(false));
}

void BM_ServiceTls(benchmark::State& state)
{
    RunRoundTrips(state, ServiceTarget(true));
}

void BM_TestServerPlain(benchmark::State& state)
{
    RunRoundTrips(state, OwnTarget(false));
}

void BM_TestServerTls(benchmark::State& state)
{
    RunRoundTrips(state, OwnTarget(true));
}

}  // namespace

BENCHMARK(BM_ServicePlain)->ArgName("pause_ms")->Arg(100)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServiceTls)->ArgName("pause_ms")->Arg(100)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestServerPlain)->ArgName("pause_ms")->Arg(100)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestServerTls)->ArgName("pause_ms")->Arg(100)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
