#pragma once

#include <optional>
#include <string>

namespace host
{

enum class Reachability
{
    NotReachable = 0,
    Carrier = 1,
    WiFi = 2,
};

/// `$SPEEDHALL_SERVER`; empty when no server is configured.
std::string ServerAddress();

/// `$SPEEDHALL_CA_FILE`: the file of CA certificates that HTTPS servers are checked against; empty for the system's.
std::string CertificateAuthorityFile();

/// Wi-Fi when a server is configured, and unreachable otherwise.
Reachability GetReachability();

/// Overrides the answer, or ends the override, and calls the delegate's `reachabilityChanged`.
void SetReachability(std::optional<Reachability> reachability);

}  // namespace host
