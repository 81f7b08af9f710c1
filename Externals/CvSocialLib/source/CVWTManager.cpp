/*
 * Sends web requests one at a time and hands each answer to the component that asked for it.
 * SendRequest appends to the queue and raises m_busy; Update then moves one step per call, so an
 * answered request takes at least three updates: start, poll, deliver. The head of the queue is
 * the request in work and stays there, marked Done, until the next pick removes it. A GET that
 * takes too long is answered with a fallback text instead. Receivers are called from inside
 * Update, or from the destructor for what is left over.
 */
#include "sociallib/CVWTManager.h"

#include "sociallib/Utils.h"
#include "sociallib/VKWebComponent.h"

#include "cvwebtools/UrlRequest.h"
#include "cvwebtools/UrlResponse.h"

#include <string>

namespace sociallib
{

namespace
{

constexpr int kMethodGet = 1;
constexpr int kMethodPost = 2;
constexpr const char* kUnansweredText = "606";

}  // namespace

CVWTManager::ServiceRequest::ServiceRequest(int kind, VKWebComponent* receiver, const std::string& url,
                                            const std::string& postData, bool isGet)
    : m_isGet(isGet), m_receiver(receiver), m_kind(kind), m_url(url), m_postData(postData)
{
}

CVWTManager::CVWTManager() = default;

CVWTManager::~CVWTManager()
{
    // Requests that were never answered are answered now, with the fallback text and no success: the connection's
    // response belongs to some earlier request, never to these.
    while (!m_queue.empty())
    {
        if (m_queue.front()->m_state != ServiceRequest::Done)
            AnswerHeadWithoutSuccess(kUnansweredText);
        else
            m_queue.pop_front();
    }
    if (m_connection.IsValid())
    {
        // The connection was made by m_webTools, so it is cancelled and released before the tools
        // are terminated.
        m_connection.CancelRequest();
        m_connection.Release();
    }
    if (m_webTools)
        m_webTools->Terminate(500);
}

void CVWTManager::SendRequest(int kind, VKWebComponent* receiver, const std::string& url, const std::string& postData,
                              bool isGet)
{
    if (url.empty())
        return;  // nothing would ever answer it, and the busy flag would hold back every network
    m_busy = true;
    // Only a GET can time out; a POST waits for as long as the connection runs. The time counts
    // from the latest SendRequest, not from the moment the request starts.
    m_noTimeout = !isGet;
    m_pendingKind = kind;
    m_network = kVkNetwork;
    m_sendTimeMs = Utils::getTimeMs();
    cvwebtools::ScopedLock lock(m_mutex);
    m_queue.push_back(std::make_unique<ServiceRequest>(kind, receiver, url, postData, isGet));
}

void CVWTManager::Update()
{
    // The kind of a timed-out request can be read only until the next Update, which sets it back
    // to -1.
    m_timedOutKind = -1;
    if (!m_busy)
        return;
    switch (m_state)
    {
    case Idle: PickNextRequest(); break;
    case Running: m_state = PollRequest(); break;
    case Answered:
    case Failed: {
        const cvwebtools::UrlResponse response = m_connection.GetUrlResponse();
        const uint8_t* data = nullptr;
        int size = 0;
        if (response.GetData(data, size) != cvwebtools::Result::Ok || !data)
            size = 0;
        const std::string body(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
        // Idle is set before the receiver runs, so a request it sends from inside its answer is
        // picked up at the next update.
        m_state = Idle;
        OnResponse(body.c_str(), static_cast<int32_t>(body.size()));
        break;
    }
    default: break;
    }
    if (m_state == Idle || m_state == Failed || m_state == TimedOut || m_noTimeout || !m_busy)
        return;
    if (Utils::elapsedMs(Utils::getTimeMs(), m_sendTimeMs) >= kTimeoutMs)
    {
        // TimeOut sets m_pendingKind to -1 and calls the receiver, which may send again, so the
        // kind is saved first.
        const int32_t kind = m_pendingKind;
        TimeOut();
        m_timedOutKind = kind;
    }
}

void CVWTManager::PickNextRequest()
{
    cvwebtools::ScopedLock lock(m_mutex);
    if (!m_queue.empty() && m_queue.front()->m_state == ServiceRequest::Done)
        m_queue.pop_front();
    if (!m_queue.empty() && m_queue.front()->m_state == ServiceRequest::New)
        m_state = StartHeadRequest(*m_queue.front()) ? Running : Failed;
}

bool CVWTManager::EnsureWebTools()
{
    if (m_webTools)
        return true;
    auto tools = std::make_unique<cvwebtools::CvWebTools>();
    if (!tools->IsInitialized() && tools->Initialize() != cvwebtools::Result::Ok)
        return false;
    // Stored only after a successful start, so a failed one is tried again with a later request.
    m_webTools = std::move(tools);
    return true;
}

bool CVWTManager::StartHeadRequest(ServiceRequest& head)
{
    // A connection that is ready again is reused; a new one is made only when there is none or it
    // is not ready. Each false return leaves the head New, and Update then answers it through the
    // Failed state.
    if (!m_connection.IsValid() || !m_connection.IsReady())
    {
        if (!EnsureWebTools())
            return false;
        m_connection = m_webTools->CreateUrlConnection();
    }
    if (!m_connection.IsValid() || !m_connection.IsReady())
        return false;
    cvwebtools::UrlRequest request = m_webTools->CreateUrlRequest();
    if (!request.IsValid())
        return false;
    request.SetMethod(head.m_isGet ? kMethodGet : kMethodPost);
    request.SetUrl(head.m_url, 0);
    if (!head.m_postData.empty())
        request.SetData(head.m_postData);
    m_connection.StartRequest(request);
    request.Release();
    head.m_state = ServiceRequest::Started;
    return true;
}

int32_t CVWTManager::PollRequest()
{
    if (!m_connection.IsValid() || m_connection.IsIdleOrFailed())
        return Failed;
    if (m_connection.IsRunning())
        return m_state;
    const cvwebtools::UrlResponse response = m_connection.GetUrlResponse();
    if (!response.IsValid() || response.IsHTTPError())
        return Failed;
    return Answered;
}

void CVWTManager::OnResponse(const char* text, int32_t length)
{
    if (m_queue.empty())
        return;
    ServiceRequest& head = *m_queue.front();
    head.m_success = false;
    if (m_connection.IsValid())
    {
        const cvwebtools::UrlResponse response = m_connection.GetUrlResponse();
        if (response.IsValid())
        {
            if (response.IsHTTPError())
            {
                if (const int code = response.GetResponseCode(); code != 0)
                    head.m_response += std::to_string(code);
            }
            else
            {
                head.m_response.assign(text, static_cast<size_t>(length));
                // Only 200 counts as success; another code that is no HTTP error still hands over
                // its body, with m_success false.
                head.m_success = response.GetResponseCode() == 200;
            }
        }
    }
    else
        head.m_response.append(text, static_cast<size_t>(length));
    head.m_state = ServiceRequest::BeingAnswered;
    // Cleared before the receiver is called: a follow-up SendRequest raises the flag again, and
    // clearing it afterwards would leave that request waiting in the queue.
    m_busy = false;
    if (head.m_receiver)
        head.m_receiver->OnUpdateResponse(head.m_kind, head.m_response, head.m_success);
    head.m_state = ServiceRequest::Done;
}

void CVWTManager::TimeOut()
{
    m_busy = false;
    m_sendTimeMs = 0;
    m_pendingKind = -1;
    if (m_connection.IsValid())
        m_connection.CancelRequest();
    // The manager does not rest here: the timed-out request is answered and dropped, and the next one starts.
    m_state = Idle;
    AnswerHeadWithoutSuccess(kUnansweredText);
}

void CVWTManager::AnswerHeadWithoutSuccess(const char* text)
{
    std::unique_ptr<ServiceRequest> head;
    {
        // The lock covers only the removal. The receiver runs without it, since it may call
        // SendRequest, which takes the same mutex.
        cvwebtools::ScopedLock lock(m_mutex);
        if (m_queue.empty())
            return;
        head = std::move(m_queue.front());
        m_queue.pop_front();
    }
    head->m_success = false;
    head->m_response = text;
    head->m_state = ServiceRequest::BeingAnswered;
    if (head->m_receiver)
        head->m_receiver->OnUpdateResponse(head->m_kind, head->m_response, head->m_success);
    head->m_state = ServiceRequest::Done;
}

}  // namespace sociallib
