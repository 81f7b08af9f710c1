#pragma once

#include "Support/TestFiles.h"

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace test
{
/// One key of a logged request, in the order that it was sent.
struct LoggedKey
{
    std::string name;
    std::string type;       ///< "string", "int", "uint", "object" or "array", as the service's wire table reads it
    std::string value;      ///< "<secret>" for passwords and tokens; empty for a refused request's keys
    bool hasValue = false;  ///< false for a key sent without "=" and for every key of a refused request
};

/// One request as the reference service received it.
struct LoggedRequest
{
    std::string method;
    std::string path;      ///< as sent, still escaped, without the query
    std::string listener;  ///< "plain" (the bootstrap) or "tls"
    std::vector<LoggedKey> query;
    std::vector<LoggedKey> body;
    std::map<std::string, std::string> headers;  ///< If-None-Match, If-Match, Range, Content-Type when sent
    int status = 0;
    std::string error;  ///< why the service refused it; empty when it was answered
};

/// The reference online service (`scripts/service`) in a process of its own, on free loopback ports, with its state
/// in a temporary folder. The constructor returns once it serves; the destructor stops it and removes the folder.
class ReferenceService
{
public:
    /// `extraArguments` go to the service, e.g. {"--token-lifetime", "2"}. Throws when it does not start.
    explicit ReferenceService(std::vector<std::string> extraArguments = {});
    ~ReferenceService();
    ReferenceService(const ReferenceService&) = delete;
    ReferenceService& operator=(const ReferenceService&) = delete;

    /// "127.0.0.1:port" of the plain-HTTP bootstrap: the value of `SPEEDHALL_SERVER`.
    const std::string& Server() const { return m_server; }
    std::string Host() const;
    int Port() const;
    /// The test CA that the HTTPS services' certificate is signed by: the value of `SPEEDHALL_CA_FILE`.
    const std::filesystem::path& CaFile() const { return m_caFile; }
    const std::filesystem::path& StateFile() const { return m_stateFile; }
    /// The base address of the social network's stand-in: the value of `SPEEDHALL_FACEBOOK_URL`.
    const std::string& FacebookUrl() const { return m_facebookUrl; }
    /// The base address of the second social network's stand-in: `SPEEDHALL_VK_API_URL` and `SPEEDHALL_VK_OAUTH_URL`.
    const std::string& VkUrl() const { return m_vkUrl; }
    /// The base address of the launch report's service: the value of `SPEEDHALL_REPORT_URL`.
    const std::string& ReportUrl() const { return m_reportUrl; }

    /// Sets `SPEEDHALL_SERVER` and `SPEEDHALL_CA_FILE` in this process's environment.
    void ExportSettings() const;

    /// Every request logged since the service's state was made (restarts included), in order.
    std::vector<LoggedRequest> Requests() const;
    /// The requests logged after the first `skip`.
    std::vector<LoggedRequest> RequestsSince(size_t skip) const;

    /// Runs the service's clock (the server time of its replies and of what it decides by the time) `seconds` ahead of
    /// the machine's from its next request on, as `--clock-offset` does at a start; kept across a restart. Throws when
    /// the state cannot be written.
    void SetClockOffset(double seconds) const;

    /// Stops the service and starts it again on the same state and the same ports.
    void Restart();
    /// Stops the service; a stopped service refuses connections until `Restart`.
    void Stop();
    bool IsRunning() const { return m_pid > 0; }

private:
    void Start(const std::vector<std::string>& portArguments);

    TempDir m_folder;
    std::vector<std::string> m_extraArguments;
    std::filesystem::path m_stateFile;
    std::filesystem::path m_caFile;
    std::filesystem::path m_logFile;
    std::string m_server;
    std::string m_facebookUrl;
    std::string m_vkUrl;
    std::string m_reportUrl;
    pid_t m_pid = -1;
};
}  // namespace test
