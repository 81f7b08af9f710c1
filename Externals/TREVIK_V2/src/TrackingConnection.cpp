#include "trevik/TrackingConnection.h"

#include "trevik/TrackingManager.h"

namespace trevik
{

TrackingConnection::TrackingConnection(std::unique_ptr<HttpTransport> transport) : m_transport(std::move(transport)) {}

bool TrackingConnection::Setup(const std::string& serviceUrl, ReplyFunction reply, void* userData)
{
    if (m_ready)
        return true;
    TrackingManager* manager = TrackingManager::FindInstance();
    auto refuse = [&](ErrorCode code) {
        if (manager)
            manager->ReportError(code, 1, "%s", "");
        return false;
    };
    if (serviceUrl.empty())
        return refuse(ErrorCode::EmptyServiceUrl);
    if (!reply)
        return refuse(ErrorCode::NoReplyFunction);
    if (!userData)
        return refuse(ErrorCode::NoReplyUserData);
    if (!m_transport)
        return refuse(ErrorCode::NoWebTools);
    m_serviceUrl = serviceUrl;
    m_reply = reply;
    m_userData = userData;
    m_ready = true;
    return true;
}

bool TrackingConnection::Send(const std::string& body, bool isQuery)
{
    if (m_serviceUrl.empty())
    {
        if (TrackingManager* manager = TrackingManager::FindInstance())
            manager->ReportError(ErrorCode::SendWithoutUrl, 1, "%s", "");
        return false;
    }
    if (!m_transport)
        return false;
    return m_transport->Post(isQuery ? m_serviceUrl + kQueryPath : m_serviceUrl, body, "application/json");
}

void TrackingConnection::Pump()
{
    if (m_transport)
        m_transport->Pump();
}

void TrackingConnection::Poll()
{
    if (!m_transport)
        return;
    std::optional<HttpTransport::Reply> reply = m_transport->TakeReply();
    if (!reply)
        return;
    if (reply->body.size() > kLargeReply)
    {
        if (TrackingManager* manager = TrackingManager::FindInstance())
            manager->ReportError(ErrorCode::LargeReply, 1, "%d > %d", static_cast<int>(reply->body.size()),
                                 static_cast<int>(kLargeReply));
    }
    // The body is handed on as a text, which ends at a zero byte if it holds one.
    const std::string body(reply->body.c_str());
    if (m_reply)
        m_reply(reply->status, body, m_userData);
}

}  // namespace trevik
