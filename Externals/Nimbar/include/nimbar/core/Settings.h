#pragma once

#include <cstdint>
#include <string>

namespace nimbar
{

/// Where the client finds its bootstrap: the host and port of `SPEEDHALL_SERVER` ("host:port"). No address is built
/// in; an empty host means that no server is configured and nothing online starts.
struct ServerSettings
{
    static constexpr int32_t kDefaultLocatorPort = 20001;

    std::string locatorHost;
    int32_t locatorPort = kDefaultLocatorPort;

    bool IsConfigured() const { return !locatorHost.empty(); }
    /// "host:port", as the bootstrap URL carries it.
    std::string Authority() const;
};

/// Read from the environment at each call; a malformed setting counts as none.
ServerSettings GetServerSettings();

/// Parses "host:port" or "host"; a port outside 1 to 65535 makes the whole setting invalid (empty host).
ServerSettings ParseServerAddress(const std::string& address);

/// Whether a located address may be used: a bare host ("host" or "host:port"), or a URL whose scheme is "https".
bool IsSecureLocatedAddress(const std::string& address);

}  // namespace nimbar
