// Connection-status reports: the outcome of the main online steps, sent one at a time to the tracking address
// that the configuration gives.

#include "Online/COnlineManager.h"

#include "App/Core/Log.h"
#include "Online/GameIdentification.h"
#include "cvwebtools/UrlEncoding.h"
#include "host/Device.h"

#include <map>
#include <tuple>

// May be called from any thread: the lock covers both the trimming and the adding, so the queue
// stays within its limit.
void COnlineManager::queueConnectionStatus(const std::string& type, const std::string& status)
{
    std::lock_guard lock(m_statusQueueMutex);
    // No address is known offline, so the queue would grow for ever; the oldest reports matter least.
    if (m_statusQueue.size() >= kStatusQueueLimit)
        m_statusQueue.pop_front();
    m_statusQueue.emplace_back(type, status);
}

size_t COnlineManager::getQueuedStatusCount() const
{
    std::lock_guard lock(m_statusQueueMutex);
    return m_statusQueue.size();
}

// Builds the report's parameters as one query string. They sit in a sorted map, so their order is
// that of the keys and does not depend on when each was added.
std::string COnlineManager::makeStatusQuery(const std::string& type, const std::string& status) const
{
    std::map<std::string, std::string> parameters = {
        {"action", "logConnectStatus"},
        {"connectionstatus", status},
        {"game_version", GetGameVersion()},
        {"mac_addr", host::MacAddress()},
        {"type", type},
        {"xjw", GetProductId()},
    };
    // Two types have a service whose address is reported too: "auth" has the service of that name
    // and "data" has storage. For any other type, or without a client, the url stays empty and
    // both members are left out.
    const char* service = type == "auth" ? "auth" : type == "data" ? "storage" : nullptr;
    const std::string url = service && m_client ? m_client->GetServiceUrl(service) : std::string();
    if (const size_t colon = url.find(':'); colon != std::string::npos)
    {
        // Splits at the first colon: "host:443" gives the domain "host" and the port "443".
        parameters["domain"] = url.substr(0, colon);
        parameters["port"] = url.substr(colon + 1);
    }
    std::string query;
    for (const auto& [key, value] : parameters)
    {
        if (!query.empty())
            query += '&';
        // Escaped, so that a blank or an "&" in a value does not break the address.
        query += key + '=';
        cvwebtools::UrlEncode(value, query);
    }
    return query;
}

// Moves the reports on by one step a call: it waits for the running one, ends it, or starts the
// next, so no two run at once.
void COnlineManager::updateStatusReports()
{
    if (m_statusRequestRunning)
    {
        if (m_statusConnection.IsRunning())
            return;  // the running report's end hands the received configuration over
        m_statusResponse = m_statusConnection.GetUrlResponse();
        onStatusResponse(m_statusResponse);
        // Cleared whatever onStatusResponse returned, so one bad answer does not block the reports
        // behind it.
        m_statusRequestRunning = false;
    }
    else if (!m_statusUrl.empty())
    {
        bool taken = false;
        {
            // The lock is held just long enough to take one report. The request is started outside
            // it, so callers of queueConnectionStatus do not wait for the web tools.
            std::lock_guard lock(m_statusQueueMutex);
            if (!m_statusQueue.empty())
            {
                // Kept in members because fillStatusRequest has no parameters for them.
                std::tie(m_statusType, m_statusValue) = m_statusQueue.front();
                m_statusQueue.pop_front();
                taken = true;
            }
        }
        // The report has already left the queue, so one that cannot be started is logged and not
        // tried again.
        if (taken)
            if (const uint32_t started = startStatusRequest(&COnlineManager::fillStatusRequest); started != 0)
                LogWarning("online: a connection-status report was not sent (0x%08x)", started);
    }
    applyReceivedConfig();
}

// Returns 0 once the request runs, otherwise the code of the step that failed. The running flag is
// set last, so after a failure the next update is free to take another report.
uint32_t COnlineManager::startStatusRequest(StatusRequestFiller fill)
{
    // onStatusResponse shuts the web tools down after a report, so they are started again here
    // when needed.
    if (!m_webTools.IsInitialized())
        m_webTools.Initialize(cvwebtools::CvWebTools::CreationSettings());
    m_statusConnection = m_webTools.CreateUrlConnection();
    m_statusRequest = m_webTools.CreateUrlRequest();
    if (const uint32_t filled = (this->*fill)(m_statusRequest); filled != 0)
        return filled;
    if (const cvwebtools::Result started = m_statusConnection.StartRequest(m_statusRequest);
        started != cvwebtools::Result::Ok)
        return static_cast<uint32_t>(cvwebtools::ToCode(started));
    m_statusRequestRunning = true;
    return 0;
}

uint32_t COnlineManager::fillStatusRequest(cvwebtools::UrlRequest request)
{
    using cvwebtools::Result;
    if (const Result result = request.SetUrl(m_statusUrl, 0); result != Result::Ok)
        return static_cast<uint32_t>(cvwebtools::ToCode(result));
    if (const Result result = request.SetMethod(cvwebtools::UrlRequest::Get); result != Result::Ok)
        return static_cast<uint32_t>(cvwebtools::ToCode(result));
    const Result result = request.SetData(makeStatusQuery(m_statusType, m_statusValue));
    return result == Result::Ok ? 0 : static_cast<uint32_t>(cvwebtools::ToCode(result));
}

// What the server answered is not used; the body is merely read to see that it can be.
uint32_t COnlineManager::onStatusResponse(const cvwebtools::UrlResponse& response)
{
    if (response.IsValid() && !response.IsHTTPError())
    {
        const uint8_t* data = nullptr;
        int size = 0;
        if (const cvwebtools::Result read = response.GetData(data, size); read != cvwebtools::Result::Ok)
            return static_cast<uint32_t>(cvwebtools::ToCode(read));
    }
    // The caller passes m_statusResponse itself, so this empties response too, and it must not be
    // read below. All three handles are let go before the web tools shut down.
    m_statusResponse = cvwebtools::UrlResponse();
    m_statusRequest.Release();
    m_statusConnection.Release();
    // Letting them go does not wait here: their threads end on the web tools' own reaper.
    m_webTools.Shutdown();
    return 0;
}
