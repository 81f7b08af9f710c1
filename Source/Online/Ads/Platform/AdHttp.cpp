/*
 * Carries out ad requests asynchronously on the main run loop. `get` starts a connection and files
 * it under an id; a timer then polls the connections every frame and hands each finished reply to
 * its callback. The timer exists only while requests are running. One shared instance is created
 * on demand unless another has been put in its place.
 */
#include "Online/Ads/Platform/AdHttp.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlConnection.h"
#include "cvwebtools/UrlRequest.h"
#include "cvwebtools/UrlResponse.h"
#include "host/RunLoop.h"

#include <map>

namespace
{

/// Each request on a connection of its own; a run loop timer polls them once a frame.
class WebToolsAdHttp final : public AdHttp
{
public:
    ~WebToolsAdHttp() override
    {
        // The timer's callback holds `this`, so it is cancelled before the object goes. Requests
        // still running are released without their callbacks being called.
        if (m_timer != 0)
            host::RunLoop::Main().CancelTimer(m_timer);
        for (auto& [id, running] : m_running)
            Release(running);
    }

    RequestId get(const AdHttpRequest& request, Done done) override
    {
        // The web tools are initialised by the first request; if that fails, a later request tries
        // again.
        if (!m_webTools.IsInitialized() && !cvwebtools::IsOperationSuccess(m_webTools.Initialize()))
            return 0;
        cvwebtools::UrlConnectionSettings settings;
        settings.m_connectTimeout = request.timeoutSeconds;
        settings.m_transferTimeout = request.timeoutSeconds;
        Running running{m_webTools.CreateUrlConnection(settings), m_webTools.CreateUrlRequest(), std::move(done)};
        bool started = cvwebtools::IsOperationSuccess(running.request.SetUrl(request.url)) &&
                       cvwebtools::IsOperationSuccess(running.request.SetMethod(1));
        for (const auto& [name, value] : request.headers)
            started = started && cvwebtools::IsOperationSuccess(running.request.AddHeader(name, value));
        started = started && cvwebtools::IsOperationSuccess(running.connection.StartRequest(running.request));
        // A failed step skips those after it. The caller gets 0, which is never an id here because
        // counting starts at 1, and `done` is not called.
        if (!started)
        {
            Release(running);
            return 0;
        }
        const RequestId id = ++m_lastId;
        m_running.emplace(id, std::move(running));
        if (m_timer == 0)
            m_timer = host::RunLoop::Main().AddTimer(0.0, host::RunLoop::Repeat::EveryFrame, [this] { Poll(); });
        return id;
    }

    // Drops the callback along with the request; an unknown or already finished id is ignored.
    void cancel(RequestId id) override
    {
        const auto found = m_running.find(id);
        if (found == m_running.end())
            return;
        found->second.connection.CancelRequest();
        Release(found->second);
        m_running.erase(found);
    }

private:
    struct Running
    {
        cvwebtools::UrlConnection connection;
        cvwebtools::UrlRequest request;
        Done done;
    };

    static void Release(Running& running)
    {
        running.connection.Release();
        running.request.Release();
    }

    void Poll()
    {
        // Callbacks are collected and run after the loop because they may call `get` or `cancel`,
        // which change the map being walked.
        std::vector<std::pair<Done, AdHttpReply>> finished;
        for (auto it = m_running.begin(); it != m_running.end();)
        {
            if (it->second.connection.IsRunning())
            {
                ++it;
                continue;
            }
            const cvwebtools::UrlResponse response = it->second.connection.GetUrlResponse();
            AdHttpReply reply;
            reply.status = response.GetResponseCode();
            // Status 0 means that no response came. An HTTP error such as 404 still counts as
            // arrived and carries its body.
            reply.arrived = reply.status != 0;
            if (reply.arrived)
            {
                response.GetDataAsString(reply.body);
                if (const char* etag = response.GetHeaderField("Etag"))
                    reply.etag = etag;
            }
            else
                reply.error =
                    std::string("the request failed: ") + cvwebtools::ResultName(it->second.connection.GetLastError());
            finished.emplace_back(std::move(it->second.done), std::move(reply));
            Release(it->second);
            it = m_running.erase(it);
        }
        // Done before the callbacks, so that a `get` made from one finds no timer and adds a new
        // one.
        if (m_running.empty() && m_timer != 0)
        {
            host::RunLoop::Main().CancelTimer(m_timer);
            m_timer = 0;
        }
        for (auto& [done, reply] : finished)
            done(reply);
    }

    cvwebtools::CvWebTools m_webTools;
    std::map<RequestId, Running> m_running;
    RequestId m_lastId = 0;
    host::RunLoop::TimerId m_timer = 0;
};

// One slot serves both `Shared` and `SetShared`, so a replacement made before first use prevents
// the default from being built.
std::unique_ptr<AdHttp>& SharedSlot()
{
    static std::unique_ptr<AdHttp> http;
    return http;
}

}  // namespace

AdHttp& AdHttp::Shared()
{
    std::unique_ptr<AdHttp>& slot = SharedSlot();
    if (!slot)
        slot = std::make_unique<WebToolsAdHttp>();
    return *slot;
}

// Destroys the former instance, so references to it must no longer be used. Passing null makes the
// next `Shared` build the default again.
void AdHttp::SetShared(std::unique_ptr<AdHttp> http)
{
    SharedSlot() = std::move(http);
}
