#include "nimbar/config/Quorra.h"

#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ServiceRequest.h"

#include "cvwebtools/UrlEncoding.h"

#include <cstdlib>
#include <cstring>

namespace nimbar
{

namespace
{

constexpr const char* kEtagHeader = "Etag";
constexpr int32_t kNotModified = 304;

}  // namespace

Quorra::Quorra(const std::string& serviceHost, const std::string& clientId)
    : BaseServiceManager(clientId, GetMaxConnections(kSlotConfig))
{
    m_serviceUrl = serviceHost;
}

Quorra::~Quorra() = default;

int32_t Quorra::GetConfig(char** body, int32_t* bodyLength, const std::string& etag, const std::string& accessToken,
                          const std::string& profileName, const std::string& clustersSpace, const std::string& selector,
                          const std::string& now)
{
    auto* request = new ServiceRequest();
    request->opCode = kOpGetConfig;
    request->method = HttpMethod::Get;
    request->url = "https://" + GetServiceUrl() + "/configs/users/me";
    if (!selector.empty())
    {
        request->url += "/";
        cvwebtools::UrlEncode(selector, request->url);
    }
    AppendEncoded(request->data, "access_token=", accessToken);
    AppendEncoded(request->data, "&profile_name=", profileName);
    AppendEncoded(request->data, "&clusters_space=", clustersSpace);
    AppendEncoded(request->data, "&now=", now);
    request->wantedReplyHeaders[kEtagHeader] = "";
    if (!etag.empty())
        request->requestHeaders["If-None-Match"] = etag;

    QueueAndWait(request);
    int32_t code = 0;
    std::string replyEtag;
    {
        std::lock_guard requestLock(request->GetLock());
        const std::string& reply = request->replyText;
        if (bodyLength)
            *bodyLength = static_cast<int32_t>(reply.size());
        if (body && !reply.empty())
        {
            *body = static_cast<char*>(std::malloc(reply.size()));
            if (*body)
                std::memcpy(*body, reply.data(), reply.size());
        }
        code = request->result;
        replyEtag = request->wantedReplyHeaders[kEtagHeader];
    }
    if (code == 0 || code == kNotModified)
    {
        std::lock_guard lock(m_lock);
        m_lastEtag = replyEtag;
    }
    return Collect(request);
}

std::string Quorra::GetLastEtag()
{
    std::lock_guard lock(m_lock);
    return m_lastEtag;
}

}  // namespace nimbar
