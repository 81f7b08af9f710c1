#include "nimbar/services/ServiceManager.h"

#include "nimbar/core/ServiceRequest.h"
#include "nimbar/core/ThreadManager.h"

#include <algorithm>

namespace nimbar
{
namespace
{

constexpr int kLogMinor = 3;

}  // namespace

ServiceManager::ServiceManager(const std::string& url, const std::string& clientId)
    : BaseServiceManager(clientId, GetMaxConnections())
{
    SetServiceUrl(url);
}

int32_t ServiceManager::Send(const WireRow& row, Json::Value args, const NimbarRequest* request, Reply* reply,
                             std::initializer_list<const char*> wantedHeaders)
{
    args["client_id"] = GetClientId();
    WireRequest wire;
    if (const int32_t refused = BuildWireRequest(row, GetServiceUrl(), args, wire); refused != 0)
    {
        Log(kLogMinor, "%s: not sent: a kind outside its table or an empty identifier in its path", row.name);
        return refused;
    }

    ServiceRequest* sent = new ServiceRequest(request);
    sent->opCode = wire.opcode;
    sent->method = wire.method;
    sent->url = std::move(wire.url);
    sent->data = std::move(wire.data);
    sent->requestHeaders = std::move(wire.headers);
    sent->connectionSettings.followRedirects = wire.followRedirects;
    for (const char* name : wantedHeaders)
        sent->wantedReplyHeaders[name] = "";

    QueueAndWait(sent);
    if (reply != nullptr)
    {
        const std::lock_guard lock(sent->GetLock());
        reply->body = sent->replyText;
        if (row.send == ReplySend::Text)
            reply->body.resize(std::min(reply->body.find('\0'), reply->body.size()));
        for (const auto& [name, value] : sent->wantedReplyHeaders)
        {
            if (!value.empty())
                reply->headers[name] = value;
        }
    }
    return Collect(sent);
}

}  // namespace nimbar
