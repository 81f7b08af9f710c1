/*
 * Sends HTTP POST requests over one connection without waiting for the answer. Post starts a
 * request, Pump lets the library advance it and TakeReply hands the outcome over once, so the
 * caller has to poll. The library and the connection are set up when Post first needs them.
 */
#include "trevik/TrackingServices.h"

#include <cvwebtools/CvWebTools.h>
#include <cvwebtools/UrlConnection.h>
#include <cvwebtools/UrlRequest.h>
#include <cvwebtools/UrlResponse.h>

namespace trevik
{
namespace
{

constexpr int kMethodPost = 2;
constexpr int kStateError = 4;
constexpr uint32_t kTerminateWaitMs = 500;

class WebToolsTransport final : public HttpTransport
{
public:
    ~WebToolsTransport() override
    {
        // The connection is cancelled and released before the library that created it is
        // terminated.
        if (m_connection.IsValid())
        {
            m_connection.CancelRequest();
            m_connection.Release();
        }
        if (m_webTools.IsInitialized())
            m_webTools.Terminate(kTerminateWaitMs);
    }

    bool Post(const std::string& url, const std::string& body, const std::string& contentType) override
    {
        if (!Ready())
            return false;
        if (!m_connection.IsReady())
        {
            // A connection that is neither ready nor in the error state makes the post fail, and
            // the caller may try again later. After an error the old connection is given up and a
            // new one takes its place.
            if (m_connection.GetState() != kStateError)
                return false;
            m_connection.CancelRequest();
            m_connection.Release();
            m_connection = m_webTools.CreateUrlConnection();
            if (!m_connection.IsValid())
                return false;
        }
        cvwebtools::UrlRequest request = m_webTools.CreateUrlRequest();
        if (!request.IsValid())
            return false;
        request.SetUrl(url, 0);
        request.SetData(body);
        request.SetMethod(kMethodPost);
        request.AddHeader("Content-Type", contentType);
        const bool started = cvwebtools::IsOperationSuccess(m_connection.StartRequest(request));
        // The request handle is released whether or not the start succeeded.
        request.Release();
        m_outstanding = started;
        return started;
    }

    void Pump() override
    {
        if (m_webTools.IsInitialized())
            m_webTools.Update();
    }

    std::optional<Reply> TakeReply() override
    {
        // An empty optional means that there is nothing to hand over yet. A default Reply, as
        // returned below, means that the request ended without a usable response.
        if (!m_outstanding || !m_connection.IsValid() || m_connection.IsRunning())
            return std::nullopt;
        // Cleared before the outcome is examined, so a failed request is also handed over just
        // once.
        m_outstanding = false;
        Reply reply;
        if (m_connection.GetState() == kStateError)
            return reply;
        const cvwebtools::UrlResponse response = m_connection.GetUrlResponse();
        if (!response.IsValid())
            return reply;
        reply.status = response.GetResponseCode();
        response.GetDataAsString(reply.body);
        return reply;
    }

private:
    // A failed setup is not remembered, so the next Post tries again.
    bool Ready()
    {
        if (!m_webTools.IsInitialized())
        {
            cvwebtools::CvWebTools::CreationSettings settings;
            // No library thread is requested, so progress relies on the Update calls made by Pump.
            settings.useThread = false;
            if (!cvwebtools::IsOperationSuccess(m_webTools.Initialize(settings)))
                return false;
        }
        if (!m_connection.IsValid())
            m_connection = m_webTools.CreateUrlConnection();
        return m_connection.IsValid();
    }

    cvwebtools::CvWebTools m_webTools;
    cvwebtools::UrlConnection m_connection;
    bool m_outstanding = false;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeWebToolsTransport()
{
    return std::make_unique<WebToolsTransport>();
}

}  // namespace trevik
