#include "nimbar/core/BaseServiceManager.h"

#include "nimbar/core/Nimbar.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/ServiceRequest.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlConnection.h"
#include "cvwebtools/UrlEncoding.h"
#include "cvwebtools/UrlRequest.h"
#include "cvwebtools/UrlResponse.h"

#include <json/reader.h>

#include <cstdlib>
#include <cstring>

namespace nimbar
{

namespace
{

constexpr const char* kCredentialNames[] = {
    "facebook", "google", "msnlive", "xboxlive",   "kakao",  "tango",     "cvlive", "kestrin", "gree",    "twitter",
    "game",     "ldap",   "weibo",   "gamecenter", "renren", "vkontakte", "iPhone", "android", "kestrin", "dev",
};
constexpr const char* kAnonymousName = "anonymous";
constexpr int kHttpOk = 200;
constexpr int kHttpAccepted = 202;
constexpr int kFirstHttpError = 400;
/// JSON nested deeper than this is refused rather than parsed.
constexpr int kJsonDepthLimit = 256;

enum ConnectionState
{
    kTransferRunning = 1,
    kTransferFinished = 2,
    kConnectionUnusable = 3,
};

int ToWebToolsMethod(HttpMethod method)
{
    switch (method)
    {
    case HttpMethod::Get: return cvwebtools::UrlRequest::Get;
    case HttpMethod::Post: return cvwebtools::UrlRequest::Post;
    case HttpMethod::Delete: return cvwebtools::UrlRequest::Delete;
    case HttpMethod::Head: return cvwebtools::UrlRequest::Head;
    }
    return 0;
}

int32_t LeadingNumber(const std::string& text)
{
    int64_t number = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9' || number > INT32_MAX / 10)
            break;
        number = number * 10 + (c - '0');
    }
    return static_cast<int32_t>(number);
}

}  // namespace

/// The manager's web-tools connections and the request running on each; a null entry is a free connection.
struct BaseServiceManager::Connections
{
    std::vector<cvwebtools::UrlConnection> connections;
    std::vector<ServiceRequest*> running;
    size_t count = 1;  ///< connections in use
};

namespace
{

cvwebtools::UrlConnection MakeConnection(cvwebtools::CvWebTools* webTools, const ConnectionSettings& wanted)
{
    if (!webTools)
        return {};
    cvwebtools::UrlConnectionSettings settings;
    settings.m_followRedirects = wanted.followRedirects;
    settings.m_streaming = wanted.streaming;
    return webTools->CreateUrlConnection(settings);
}

}  // namespace

bool ConnectionSettings::ConnectionIsCompatible(const cvwebtools::UrlConnection& connection) const
{
    cvwebtools::UrlConnectionSettings settings;
    if (connection.GetSettings(settings) != cvwebtools::Result::Ok)
        return false;
    return settings.m_followRedirects == followRedirects && connection.GetOptionFlag() == streaming;
}

BaseServiceManager::BaseServiceManager(const std::string& clientId, int32_t maxConnections)
    : m_refreshTime(GetTimeSeconds()), m_webTools(Nimbar::GetWebTools()), m_clientId(clientId),
      m_maxConnections(std::max(maxConnections, 1)), m_connections(std::make_unique<Connections>())
{
    m_connections->connections.resize(static_cast<size_t>(m_maxConnections));
    m_connections->running.resize(static_cast<size_t>(m_maxConnections), nullptr);
    m_connections->connections[0] = MakeConnection(m_webTools, ConnectionSettings());
}

BaseServiceManager::~BaseServiceManager()
{
    std::lock_guard lock(m_lock);
    Connections& slots = *m_connections;
    for (size_t index = 0; index < slots.count; ++index)
    {
        if (ServiceRequest* request = slots.running[index])
        {
            slots.running[index] = nullptr;
            FailCancelled(request);
            request->Release();
        }
        if (slots.connections[index].IsValid())
        {
            slots.connections[index].CancelRequest();
            slots.connections[index].Release();
        }
    }
    while (!m_queue.empty())
    {
        ServiceRequest* request = m_queue.front();
        m_queue.pop_front();
        FailCancelled(request);
        request->Release();
    }
}

void BaseServiceManager::FailCancelled(ServiceRequest* request)
{
    request->Complete(result::kCancelled, std::to_string(result::kCancelled));
}

void BaseServiceManager::Update()
{
    std::lock_guard lock(m_lock);
    RefreshLinkState();
    FinishTransfers();
    if (!m_queue.empty())
        StartQueued();
    CompactConnections();
}

void BaseServiceManager::RefreshLinkState()
{
    if (m_requestCounter >= kRequestsPerLink)
        m_needsRefresh = true;
    else if (static_cast<uint64_t>(GetTimeSeconds() - m_refreshTime) >= static_cast<uint64_t>(kLinkLifetimeSeconds) &&
             m_requestCounter != 0)
        m_needsRefresh = true;
}

void BaseServiceManager::FinishTransfers()
{
    Connections& slots = *m_connections;
    for (size_t index = 0; index < slots.count; ++index)
    {
        ServiceRequest* request = slots.running[index];
        if (!request)
            continue;
        cvwebtools::UrlConnection& connection = slots.connections[index];
        if (request->IsCancelled())
        {
            // A request that its owner cancelled ends with 606 like every other cancelled one.
            {
                std::lock_guard requestLock(request->GetLock());
                request->result = result::kCancelled;
            }
            connection.CancelRequest();
        }
        const int32_t state = GetConnectionState(connection);
        if (state == kTransferFinished || state == kConnectionUnusable)
        {
            ProcessResponse(index, request);
            request->finishTimeMs = GetTimeMilliseconds();
            slots.running[index] = nullptr;
            request->Release();
        }
        else if (request->connectionSettings.streaming && state == kTransferRunning)
        {
            bool collected = false;
            {
                std::lock_guard requestLock(request->GetLock());
                collected = request->collected;
            }
            if (collected)
                OnStreamingUpdate(connection);
            else
                request->Complete(0, std::string());
        }
    }
}

void BaseServiceManager::StartQueued()
{
    Connections& slots = *m_connections;
    for (size_t index = 0; index < slots.count && !m_queue.empty(); ++index)
    {
        if (slots.running[index])
            continue;
        ServiceRequest* request = NextQueuedRequest();
        if (!request)
            return;
        if (!request->connectionSettings.ConnectionIsCompatible(slots.connections[index]))
        {
            slots.connections[index].Release();
            slots.connections[index] = MakeConnection(m_webTools, request->connectionSettings);
        }
        if (!StartTransfer(index, request))
            return;
    }
    while (!m_queue.empty() && slots.count < static_cast<size_t>(m_maxConnections))
    {
        ServiceRequest* request = NextQueuedRequest();
        if (!request)
            return;
        const size_t index = slots.count++;
        slots.connections[index] = MakeConnection(m_webTools, request->connectionSettings);
        if (!StartTransfer(index, request))
            return;
    }
}

ServiceRequest* BaseServiceManager::NextQueuedRequest()
{
    while (!m_queue.empty())
    {
        ServiceRequest* request = m_queue.front();
        if (!request->IsCancelled())
            return request;
        m_queue.pop_front();
        FailCancelled(request);
        request->Release();
    }
    return nullptr;
}

bool BaseServiceManager::StartTransfer(size_t index, ServiceRequest* request)
{
    cvwebtools::UrlConnection& connection = m_connections->connections[index];
    if (!connection.IsValid() || !connection.IsReady())
    {
        connection.Release();
        connection = MakeConnection(m_webTools, request->connectionSettings);
        if (!connection.IsValid() || !connection.IsReady())
            return false;
    }
    if (!m_webTools)
        return false;
    cvwebtools::UrlRequest transfer = m_webTools->CreateUrlRequest();
    if (!transfer.IsValid())
        return false;

    transfer.SetMethod(ToWebToolsMethod(request->method));
    for (const auto& [name, value] : request->requestHeaders)
        transfer.AddHeader(name, value);
    transfer.SetUrl(request->url, 0);
    if (!request->data.empty())
        transfer.SetData(request->data);
    // A start that fails leaves the connection failed, and the next finish pass completes the request with its code.
    connection.StartRequest(transfer);
    ++m_requestCounter;
    transfer.Release();

    request->startTimeMs = GetTimeMilliseconds();
    request->SetState(ServiceRequest::State::Sent);
    m_connections->running[index] = request;
    m_queue.pop_front();
    return true;
}

void BaseServiceManager::ProcessResponse(size_t index, ServiceRequest* request)
{
    cvwebtools::UrlConnection& connection = m_connections->connections[index];
    bool cancelled = false;
    {
        std::lock_guard requestLock(request->GetLock());
        cancelled = request->result == result::kCancelled;
        if (cancelled)
            request->replyText = std::to_string(result::kCancelled);
    }
    if (cancelled)
    {
        request->SetState(ServiceRequest::State::Done);
        return;
    }

    std::string body;
    const cvwebtools::UrlResponse response = connection.GetUrlResponse();
    response.GetDataAsString(body);

    {
        std::lock_guard requestLock(request->GetLock());
        if (!connection.IsValid())
        {
            request->result = LeadingNumber(body);
            request->replyText += body;
        }
        else if (connection.IsIdleOrFailed())
        {
            request->result = cvwebtools::ToCode(connection.GetLastError());
        }
        else if (response.IsValid())
        {
            for (auto& [name, value] : request->wantedReplyHeaders)
            {
                if (const char* found = response.GetHeaderField(name.c_str()))
                    value = found;
            }
            const int status = response.GetResponseCode();
            if (response.IsHTTPError() || status >= kFirstHttpError)
            {
                request->result = status != 0 ? status : result::kErrorWithoutStatus;
                request->replyText += std::to_string(status);
            }
            else
            {
                request->httpStatus = status;
                request->result = (status == kHttpOk || status == kHttpAccepted) ? 0 : status;
                request->replyText = body;
            }
        }
    }
    if (response.IsValid() && !response.IsHTTPError())
    {
        if (const char* date = response.GetHeaderField("Date"))
            SetServerDate(date);
    }
    OnResponseReceived(body.c_str(), *request);
    request->SetState(ServiceRequest::State::Done);
}

void BaseServiceManager::CompactConnections()
{
    Connections& slots = *m_connections;
    size_t busy = 0;
    for (size_t index = 0; index < slots.count; ++index)
    {
        if (!slots.running[index])
            continue;
        if (index != busy)
        {
            std::swap(slots.connections[index], slots.connections[busy]);
            std::swap(slots.running[index], slots.running[busy]);
        }
        ++busy;
    }
    const size_t kept = std::max<size_t>(busy, 1);
    for (size_t index = kept; index < slots.count; ++index)
        slots.connections[index].Release();
    slots.count = kept;
}

int32_t BaseServiceManager::GetConnectionState(const cvwebtools::UrlConnection& connection)
{
    if (!connection.IsValid() || connection.IsIdleOrFailed())
        return kConnectionUnusable;
    if (connection.IsRunning())
        return kTransferRunning;
    return kTransferFinished;
}

bool BaseServiceManager::NeedsLinkRefreshing()
{
    std::lock_guard lock(m_lock);
    return m_needsRefresh;
}

void BaseServiceManager::SetServerDate(const std::string&) {}

std::string BaseServiceManager::GetServerDate()
{
    return {};
}

void BaseServiceManager::OnResponseReceived(const char*, ServiceRequest&) {}

void BaseServiceManager::OnStreamingUpdate(cvwebtools::UrlConnection&) {}

namespace
{

/// Sleeps until the background thread, or the manager's deletion, completes the request.
void AwaitCompletion(ServiceRequest* request)
{
    request->WaitUntilDone();
    std::lock_guard requestLock(request->GetLock());
    request->collected = true;
}

}  // namespace

void BaseServiceManager::QueueAndWait(ServiceRequest* request)
{
    {
        std::lock_guard lock(m_lock);
        request->AddRef();
        m_queue.push_back(request);
    }
    AwaitCompletion(request);
}

int32_t BaseServiceManager::Collect(ServiceRequest* request)
{
    // Only the request is touched: the manager may be gone already, since deleting it wakes its callers with 606.
    request->SetState(ServiceRequest::State::Collected);
    int32_t code = 0;
    {
        std::lock_guard requestLock(request->GetLock());
        code = request->result;
    }
    request->Release();
    return code;
}

int32_t BaseServiceManager::SendRequest(ServiceRequest* request)
{
    QueueAndWait(request);
    return Collect(request);
}

int32_t BaseServiceManager::SendRequestForData(ServiceRequest* request, char** data, int32_t* size)
{
    QueueAndWait(request);
    {
        std::lock_guard requestLock(request->GetLock());
        const std::string& text = request->replyText;
        char* copy = nullptr;
        if (!text.empty())
        {
            copy = static_cast<char*>(std::malloc(text.size()));
            if (copy)
                std::memcpy(copy, text.data(), text.size());
        }
        if (data)
            *data = copy;
        else
            std::free(copy);
        if (size)
            *size = copy ? static_cast<int32_t>(text.size()) : 0;
    }
    return Collect(request);
}

int32_t BaseServiceManager::SendRequestForString(ServiceRequest* request, std::string& text)
{
    QueueAndWait(request);
    {
        std::lock_guard requestLock(request->GetLock());
        text.assign(request->replyText.c_str());
    }
    return Collect(request);
}

int32_t BaseServiceManager::ParseJsonResponses(const char* data, size_t length,
                                               std::vector<BaseJSONServiceResponse>& list, int32_t responseType)
{
    if (!data || length == 0)
        return result::kNotJson;
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder.settings_["stackLimit"] = kJsonDepthLimit;
    Json::Value document;
    try
    {
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        if (!reader->parse(data, data + length, &document, &errors))
            return result::kNotJson;
    }
    catch (const std::exception&)
    {
        return result::kNotJson;
    }
    if (document.isArray())
    {
        for (const Json::Value& element : document)
            list.emplace_back(element, responseType);
        return 0;
    }
    if (!document.isObject())
        return result::kNotJson;
    list.emplace_back(document, responseType);
    return 0;
}

void BaseServiceManager::AppendEncoded(std::string& target, const std::string& key, const std::string& value)
{
    if (key.empty() || value.empty())
        return;
    target += key;
    cvwebtools::UrlEncode(value, target);
}

void BaseServiceManager::AppendEncodedInt(std::string& target, const std::string& key, const int32_t* value,
                                          bool allowZero)
{
    if (key.empty() || !value || *value < 0 || (*value == 0 && !allowZero))
        return;
    target += key;
    cvwebtools::UrlEncode(std::to_string(*value), target);
}

void BaseServiceManager::AppendEncodedUnsigned(std::string& target, const std::string& key, const uint32_t* value,
                                               bool allowZero)
{
    if (key.empty() || !value || (*value == 0 && !allowZero))
        return;
    target += key;
    cvwebtools::UrlEncode(std::to_string(*value), target);
}

int32_t BaseServiceManager::CancelRequestsByOpCode(int32_t code)
{
    std::lock_guard lock(m_lock);
    std::deque<ServiceRequest*> kept;
    for (ServiceRequest* request : m_queue)
    {
        if (request->opCode == code)
        {
            FailCancelled(request);
            request->Release();
        }
        else
        {
            kept.push_back(request);
        }
    }
    m_queue = std::move(kept);
    Connections& slots = *m_connections;
    for (size_t index = 0; index < slots.count; ++index)
    {
        ServiceRequest* request = slots.running[index];
        if (!request || request->opCode != code)
            continue;
        {
            std::lock_guard requestLock(request->GetLock());
            request->result = result::kCancelled;
        }
        slots.connections[index].CancelRequest();
    }
    return 0;
}

int32_t BaseServiceManager::CancelAllRequests(int32_t mode)
{
    if (mode >= 2)
        return 0;
    std::lock_guard lock(m_lock);
    if (mode == 1)
    {
        while (!m_queue.empty())
        {
            ServiceRequest* request = m_queue.front();
            m_queue.pop_front();
            FailCancelled(request);
            request->Release();
        }
    }
    Connections& slots = *m_connections;
    for (size_t index = 0; index < slots.count; ++index)
    {
        ServiceRequest* request = slots.running[index];
        if (!request)
            continue;
        {
            std::lock_guard requestLock(request->GetLock());
            request->result = result::kCancelled;
        }
        slots.connections[index].CancelRequest();
    }
    return 0;
}

void BaseServiceManager::SetServiceUrl(const std::string& url)
{
    std::lock_guard lock(m_lock);
    m_serviceUrl = url;
    m_requestCounter = 0;
    m_refreshTime = GetTimeSeconds();
    m_needsRefresh = false;
}

void BaseServiceManager::ResetLinkRefreshing()
{
    std::lock_guard lock(m_lock);
    m_requestCounter = 0;
    m_refreshTime = GetTimeSeconds();
    m_needsRefresh = false;
}

std::string BaseServiceManager::GetServiceUrl()
{
    std::lock_guard lock(m_lock);
    return m_serviceUrl;
}

std::string BaseServiceManager::GetCredentialName(int32_t type)
{
    if (type == kIPhone)
        return kAnonymousName;
    if (type < 0 || type >= static_cast<int32_t>(std::size(kCredentialNames)))
        return {};
    return kCredentialNames[type];
}

int32_t BaseServiceManager::GetMaxConnections(int32_t)
{
    return 1;
}

}  // namespace nimbar
