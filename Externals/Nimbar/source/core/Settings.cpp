#include "nimbar/core/Settings.h"

#include "host/Reachability.h"

#include <charconv>
#include <string_view>

namespace nimbar
{

std::string ServerSettings::Authority() const
{
    return locatorHost + ":" + std::to_string(locatorPort);
}

ServerSettings ParseServerAddress(const std::string& address)
{
    ServerSettings settings;
    std::string_view host = address;
    const size_t colon = host.rfind(':');
    if (colon != std::string_view::npos)
    {
        const std::string_view portText = host.substr(colon + 1);
        int port = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
            return {};
        settings.locatorPort = port;
        host = host.substr(0, colon);
    }
    // A host is a name or an address: no scheme, path, blank or user part may ride along into the bootstrap URL.
    for (const char c : host)
    {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-' || c == '[' || c == ']';
        if (!allowed)
            return {};
    }
    settings.locatorHost = std::string(host);
    return settings;
}

ServerSettings GetServerSettings()
{
    return ParseServerAddress(host::ServerAddress());
}

bool IsSecureLocatedAddress(const std::string& address)
{
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos)
        return !address.empty();
    return address.compare(0, scheme, "https") == 0 && scheme == 5;
}

}  // namespace nimbar
