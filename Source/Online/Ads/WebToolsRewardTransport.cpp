/*
 * Carries one reward request at a time over a web tools connection. The caller starts it, polls
 * isRunning() and then reads the status and body. Each new start releases the previous connection
 * and request, so a result must be read before the next one.
 */
#include "Online/Ads/WebToolsRewardTransport.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlConnection.h"
#include "cvwebtools/UrlRequest.h"
#include "cvwebtools/UrlResponse.h"

namespace
{

class WebToolsRewardTransport final : public RewardTransport
{
public:
    ~WebToolsRewardTransport() override
    {
        m_connection.Release();
        m_request.Release();
    }

    bool start(Method method, const std::string& url, const std::string& data) override
    {
        // The web tools are initialized by the first start; if that fails, the next start tries
        // again.
        if (!m_webTools.IsInitialized() && !cvwebtools::IsOperationSuccess(m_webTools.Initialize()))
            return false;
        m_connection.Release();
        m_request.Release();
        m_connection = m_webTools.CreateUrlConnection();
        m_request = m_webTools.CreateUrlRequest();
        // The chain stops at the first failure, and StartRequest stands last, so a request that
        // couldn't be fully set up is never sent.
        return cvwebtools::IsOperationSuccess(m_request.SetUrl(url)) &&
               cvwebtools::IsOperationSuccess(m_request.SetData(data)) &&
               cvwebtools::IsOperationSuccess(m_request.SetMethod(method)) &&
               cvwebtools::IsOperationSuccess(m_connection.StartRequest(m_request));
    }

    bool isRunning() const override { return m_connection.IsRunning(); }

    int getStatus() const override { return m_connection.GetUrlResponse().GetResponseCode(); }

    bool getBody(std::string& out) const override
    {
        return cvwebtools::IsOperationSuccess(m_connection.GetUrlResponse().GetDataAsString(out));
    }

private:
    cvwebtools::CvWebTools m_webTools;
    cvwebtools::UrlConnection m_connection;
    cvwebtools::UrlRequest m_request;
};

}  // namespace

std::unique_ptr<RewardTransport> MakeWebToolsRewardTransport()
{
    return std::make_unique<WebToolsRewardTransport>();
}
