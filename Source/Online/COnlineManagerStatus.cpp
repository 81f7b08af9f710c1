// Connection-status reports: the outcome of the main online steps, sent one at a time to the tracking address
// that the configuration gives.

#include "Online/COnlineManager.h"

#include "Online/GameIdentification.h"
#include "cvwebtools/UrlEncoding.h"
#include "host/Device.h"

#include <map>
#include <tuple>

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

std::string COnlineManager::fillStatusRequest(const std::string& type, const std::string& status) const
{
    std::map<std::string, std::string> parameters = {
        {"action", "logConnectStatus"},
        {"connectionstatus", status},
        {"game_version", GetGameVersion()},
        {"mac_addr", host::MacAddress()},
        {"type", type},
        {"xjw", GetProductId()},
    };
    const char* service = type == "auth" ? "auth" : type == "data" ? "storage" : nullptr;
    const std::string url = service && m_client ? m_client->GetServiceUrl(service) : std::string();
    if (const size_t colon = url.find(':'); colon != std::string::npos)
    {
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

void COnlineManager::updateStatusReports()
{
    if (m_statusRequestRunning)
        return;  // the running report's end hands the received configuration over
    if (!m_statusUrl.empty() && m_client)
    {
        bool taken = false;
        {
            std::lock_guard lock(m_statusQueueMutex);
            if (!m_statusQueue.empty())
            {
                std::tie(m_statusType, m_statusValue) = m_statusQueue.front();
                m_statusQueue.pop_front();
                taken = true;
            }
        }
        if (taken)
        {
            m_statusRequestRunning = true;
            m_client->Get(m_statusUrl + '?' + fillStatusRequest(m_statusType, m_statusValue),
                          m_router.MakeCompletion(RouterCallback::Main, &m_statusQueue, Json::Value()));
        }
    }
    applyReceivedConfig();
}

void COnlineManager::onStatusResponse()
{
    m_statusRequestRunning = false;
}
