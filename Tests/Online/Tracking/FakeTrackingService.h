#pragma once

#include <trevik/TrackingServices.h>

#include <json/reader.h>
#include <json/value.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tracking_test
{

/// The online client as the library sees it: started, reachable, with the tracking service at a loopback URL
/// that is never contacted (the transport below stands in for it).
class FakeServices : public trevik::OnlineServices
{
public:
    bool IsInitialized() override { return true; }
    std::string GetServiceUrl(const std::string& name) override
    {
        return name == "ets" ? "http://127.0.0.1:9/ets" : std::string();
    }
    std::string GetAnonymousId() override { return "anonymous:42"; }
    bool IsReachable() override { return reachable; }
    /// The answer comes later, as from the client's thread: at the next `Deliver`.
    bool RequestServerTime(std::function<void(int32_t error, int64_t seconds)> done) override
    {
        m_pendingTime = std::move(done);
        return true;
    }
    void Deliver()
    {
        if (auto done = std::exchange(m_pendingTime, nullptr))
            done(0, serverTime);
    }

    bool reachable = true;
    int64_t serverTime = 1'400'000'000;

private:
    std::function<void(int32_t, int64_t)> m_pendingTime;
};

/// One request as the transport received it.
struct PostedRequest
{
    std::string url;
    std::string body;
    std::string contentType;
};

/// What the tracking service does with one request: answer it, or keep the answer (the client never hears back).
using Responder = std::function<std::optional<trevik::HttpTransport::Reply>(const PostedRequest&)>;

/// A transport that hands every request to a responder; the test keeps the shared state.
struct FakeTransportState
{
    std::vector<PostedRequest> posted;
    Responder responder;
    std::optional<trevik::HttpTransport::Reply> pending;
    bool outstanding = false;
};

class FakeTransport : public trevik::HttpTransport
{
public:
    explicit FakeTransport(std::shared_ptr<FakeTransportState> state) : m_state(std::move(state)) {}

    bool Post(const std::string& url, const std::string& body, const std::string& contentType) override
    {
        if (m_state->outstanding)
            return false;
        m_state->posted.push_back({url, body, contentType});
        m_state->outstanding = true;
        m_state->pending = m_state->responder ? m_state->responder(m_state->posted.back()) : std::nullopt;
        return true;
    }
    void Pump() override {}
    std::optional<Reply> TakeReply() override
    {
        if (!m_state->outstanding || !m_state->pending)
            return std::nullopt;
        m_state->outstanding = false;
        return std::exchange(m_state->pending, std::nullopt);
    }

private:
    std::shared_ptr<FakeTransportState> m_state;
};

/// A tracking service that stores what it accepts: every event by its token, and the last package id.
class FakeTrackingStore
{
public:
    std::optional<trevik::HttpTransport::Reply> Answer(const PostedRequest& request)
    {
        Json::Value body;
        if (!Json::Reader().parse(request.body, body) || !body.isObject())
            return trevik::HttpTransport::Reply{400, "400"};
        if (request.url.ends_with("/get_last_sent_package_id.php"))
            return trevik::HttpTransport::Reply{200, "200|" + (lastPackageId.empty() ? "0" : lastPackageId)};
        for (const Json::Value& event : body["events"])
            ++deliveries[event["token"].asInt()];
        lastPackageId = body["pkg_id"].asString();
        ++packages;
        return trevik::HttpTransport::Reply{200, "200"};
    }

    std::map<int, int> deliveries;  ///< token → times received
    std::string lastPackageId;
    int packages = 0;
};

}  // namespace tracking_test
