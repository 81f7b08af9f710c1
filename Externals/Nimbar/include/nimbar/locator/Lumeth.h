#pragma once

#include "nimbar/core/BaseServiceManager.h"
#include "nimbar/core/Callbacks.h"

#include <json/value.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace nimbar
{

class NimbarRequest;

/// The service locator's manager (slot 11). At initialisation it fetches the configuration of the client from the
/// bootstrap host over plain HTTP; the reply names the locator's own URL, which must be HTTPS, and may name services
/// directly. Every other service is then located by a "/locate" request. It keeps the "Date" of its replies as the
/// server's time. Its calls run on worker threads and block until their transfer is done.
class Lumeth : public BaseServiceManager
{
public:
    explicit Lumeth(const std::string& clientId);
    ~Lumeth() override;

    using BaseServiceManager::GetServiceUrl;

    /// The address of the service, or the configuration reply for "lumeth". 0, -3 for an empty name, -4 while the
    /// locator has no URL or when the address is not HTTPS, or the transfer's result (the URL is then unchanged).
    int32_t GetServiceUrl(const std::string& name, std::string& url, const NimbarRequest* request);
    /// As `GetServiceUrl`, naming the credential of the type; -4 when the type is not logged in.
    int32_t GetServiceUrlForCredential(int32_t credentialType, const std::string& name, std::string& url,
                                       const NimbarRequest* request);
    /// Seconds since 1970 by the server's clock, or -1 after a failed request; -4 while the locator has no URL.
    int32_t GetServerTime(int64_t& time, const NimbarRequest* request);

    /// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") as seconds since 1970, read as UTC; -1 when empty or malformed.
    static int64_t ParseHttpDate(const std::string& text);
    /// The locate operation code of a service name (3006 to 3018), 0 for any other name.
    static int32_t GetLocateOpCode(const std::string& name);
    std::string GetStatusInfo();
    /// The bootstrap configuration document; null before it arrived.
    Json::Value GetConfiguration();

    bool NeedsLinkRefreshing() override { return false; }
    void SetServerDate(const std::string& date) override;
    std::string GetServerDate() override;
    void OnResponseReceived(const char* body, ServiceRequest& request) override;

private:
    std::string BootstrapUrl() const;
    int32_t Locate(const std::string& name, const std::string& query, std::string& url, const NimbarRequest* request);

    std::mutex m_dateLock;     ///< guards the server date and the configuration
    std::string m_serverDate;  ///< the "Date" of the last successful locator reply
    Json::Value m_configuration;
    std::string m_statusText;
    std::string m_bootstrapAuthority;  ///< "host:port" of the bootstrap host
};

}  // namespace nimbar
