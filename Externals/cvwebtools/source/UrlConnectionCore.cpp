#include "UrlConnectionCore.h"

#include "UrlRequestCore.h"

#include "cvwebtools/TaskGroup.h"

#include <curl/curl.h>

namespace cvwebtools
{

UrlConnectionCore::UrlConnectionCore(const UrlConnectionSettings& settings, TaskGroup& group, std::string instanceName)
    : m_settings(settings), m_instanceName(std::move(instanceName)), m_group(&group)
{
}

UrlConnectionCore::~UrlConnectionCore()
{
    if (m_request)
        m_request->Release();
}

bool UrlConnectionCore::IsUnreferenced()
{
    const int state = GetState();
    return GetReferenceCount() <= 0 && state != UrlConnection::Attached && state != UrlConnection::Running;
}

Result UrlConnectionCore::StartRequest(UrlRequestCore& request)
{
    ScopedLock lock(m_mutex);
    const int state = GetState();
    if (state == UrlConnection::Attached || state == UrlConnection::Running)
        return Result::InvalidState;
    if (m_request)
        return Result::InvalidArgument;

    request.AddRef();
    m_request = &request;
    m_response.reset();
    m_state.store(UrlConnection::Attached, std::memory_order_release);
    return BeginTransfer();
}

Result UrlConnectionCore::FailToBegin(Result result)
{
    ReleaseRequest(UrlRequest::Failed);
    Publish(result, UrlConnection::Failed);
    return result;
}

Result UrlConnectionCore::BeginTransfer()
{
    if (!m_transfer)
    {
        m_transfer =
            m_settings.m_streaming ? std::make_unique<StreamingCurlTransfer>() : std::make_unique<CurlTransfer>();
    }
    if (!m_transfer->m_easy)
        return FailToBegin(Result::OutOfMemory);
    if (GetState() != UrlConnection::Attached || !m_request)
        return FailToBegin(Result::Busy);

    if (!m_transfer->m_handler)
        m_transfer->m_handler = m_transfer->CreateHandler();
    else
        m_transfer->m_handler->Reset();
    ResponseHandler& handler = *m_transfer->m_handler;

    if (!m_response)
        m_response = std::make_unique<UrlResponseData>();
    m_response->status = 0;
    m_response->headers.clear();
    m_response->body->Clear();

    const std::string& outputPath = m_request->GetOutput().path;
    if (!outputPath.empty())
        handler.OpenOutputFile(outputPath);
    handler.m_separateChunks = m_settings.m_separateChunks;

    bool applied = false;
    {
        ScopedLock requestLock(m_request->GetMutex());
        // Once per request: a request sent again would otherwise carry one more "User-Agent" line each time,
        // until a server refuses its headers.
        m_request->AddHeaderOnceLocked("User-Agent: " + m_settings.m_userAgent);
        applied = m_request->ApplyTo(m_transfer->m_easy);
    }
    if (!applied)
        return FailToBegin(Result::Busy);

    if (!handler.HasOutputFile())
    {
        if (!outputPath.empty())
            return FailToBegin(Result::Failed);
        if (!m_settings.m_separateChunks)
        {
            handler.Reset();
            handler.m_body = m_response->body.get();
        }
    }
    handler.m_stallLimit = m_settings.m_stallLimit;
    handler.m_maxBodyBytes = m_settings.m_maxBodyBytes;
    SetCurlOptions(handler);

    m_request->SetState(UrlRequest::Sent);
    m_state.store(UrlConnection::Running, std::memory_order_seq_cst);

    m_transfer->m_taskId = 0;
    m_queueWaitMs = 0;
    const Result queued = m_group->AddTask(&m_transfer->m_taskId, &UrlConnectionCore::RunTransfer, this, nullptr,
                                           m_request->GetOutput().priority);
    if (queued != Result::Ok)
    {
        // A run that the group refuses would leave the request waiting for ever: it fails here instead.
        m_transfer->m_taskId = 0;
        FailRun(queued, false);
    }
    return queued;
}

void UrlConnectionCore::SetCurlOptions(ResponseHandler& handler)
{
    CURL* easy = m_transfer->m_easy;
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &handler);
    // Only the web's own schemes, also behind a redirect: never a local file or another protocol.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    if (m_settings.m_followRedirects)
    {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, UrlConnectionSettings::kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &handler);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HeaderCallback);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &handler);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_settings.m_caCertificatePath.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, m_settings.m_caCertificatePath.c_str());
    if (m_settings.m_useAcceptEncoding)
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, m_settings.m_acceptEncoding.c_str());
    curl_easy_setopt(easy, CURLOPT_MAXCONNECTS, static_cast<long>(m_settings.m_maxConnections));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_settings.m_connectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(m_settings.m_transferTimeout));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_curlError);
}

void UrlConnectionCore::ReleaseRequest(int requestState)
{
    if (!m_request)
        return;
    m_request->SetState(requestState);
    m_request->Release();
    m_request = nullptr;
}

void UrlConnectionCore::Publish(Result lastError, int state)
{
    m_lastError.store(lastError, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_state.store(state, std::memory_order_release);
}

void UrlConnectionCore::FailRun(Result result, bool dropResponse)
{
    if (dropResponse)
        m_response.reset();
    ReleaseRequest(UrlRequest::Failed);
    Publish(result, UrlConnection::Failed);
}

Result UrlConnectionCore::CancelRequest()
{
    ScopedLock lock(m_mutex);
    if (GetState() != UrlConnection::Running || !m_transfer)
        return Result::InvalidState;
    if (m_group->RemoveTask(m_transfer->m_taskId) == Result::Ok)
    {
        m_transfer->m_taskId = 0;
        m_queueWaitMs = 0;
        FailRun(Result::Cancelled, true);
        return Result::Ok;
    }
    if (!m_transfer->m_handler)
        return Result::Busy;
    m_transfer->m_handler->m_cancel.store(true, std::memory_order_relaxed);
    return Result::Ok;
}

void UrlConnectionCore::UpdateQueueWait(uint64_t elapsedMs)
{
    ScopedLock lock(m_mutex);
    if (GetState() != UrlConnection::Running || !m_transfer)
        return;
    {
        ScopedLock groupLock(m_group->GetMutex());
        if (!m_group->IsQueuedLocked(m_transfer->m_taskId) || m_group->HasLiveWorkerLocked())
            return;
    }
    const uint64_t before = m_queueWaitMs;
    m_queueWaitMs += elapsedMs;
    if (before == 0 || m_queueWaitMs <= static_cast<uint32_t>(m_settings.m_queueTimeout))
        return;
    if (m_group->RemoveTask(m_transfer->m_taskId) != Result::Ok)
        return;
    m_transfer->m_taskId = 0;
    m_queueWaitMs = 0;
    FailRun(Result::QueueTimeout, true);
}

void UrlConnectionCore::AbandonQueuedRun()
{
    ScopedLock lock(m_mutex);
    if (GetState() != UrlConnection::Running)
        return;
    if (m_transfer)
        m_transfer->m_taskId = 0;
    FailRun(Result::Cancelled, true);
}

std::string UrlConnectionCore::GetReport()
{
    ScopedLock lock(m_mutex);
    return GetState() == UrlConnection::Running ? std::string() : m_report;
}

std::vector<ServerEvent> UrlConnectionCore::TakeServerEvents()
{
    ScopedLock lock(m_mutex);
    auto* handler = m_transfer ? dynamic_cast<StreamingResponseHandler*>(m_transfer->m_handler.get()) : nullptr;
    if (!handler)
        return {};
    ScopedLock eventLock(handler->GetEventMutex());
    return handler->GetEventParser().TakeEvents();
}

std::vector<std::string> UrlConnectionCore::TakeChunks()
{
    ScopedLock lock(m_mutex);
    std::vector<std::string> chunks;
    if (!m_transfer || !m_transfer->m_handler)
        return chunks;
    for (const auto& chunk : m_transfer->m_handler->TakeChunks())
        chunks.emplace_back(reinterpret_cast<const char*>(chunk->GetData()), static_cast<size_t>(chunk->GetSize()));
    return chunks;
}

}  // namespace cvwebtools
