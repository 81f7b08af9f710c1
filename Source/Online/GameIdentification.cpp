/*
 * Holds the fixed codes by which the game names itself and builds service addresses from them. The
 * portal and service addresses combine the configured host with the game code, while a located
 * service brings its own host.
 */
#include "Online/GameIdentification.h"

#include "App/GameApp.h"
#include "Platform/DeviceModel.h"
#include "host/Reachability.h"

#include <cstdlib>

const char* GetGameCode()
{
    return "2002";
}

const char* GetProductId()
{
    return "20020";
}

int GetProductIdNumber()
{
    return std::atoi(GetProductId());
}

const char* GetGameVersion()
{
    return "1.0.0v";
}

std::string GetClientId()
{
    std::string id;
    // A colon follows each part, so the result reads "2002:20020:1.0.0v:ios:appstore".
    for (const char* part : {GetGameCode(), GetProductId(), GetGameVersion()})
        id.append(part).append(":");
    return id.append("ios:appstore");
}

const char* GetProductCode()
{
    return IsTablet(GameApp::GetDeviceType()) ? "SP2I" : "SPH2";
}

const char* GetProductCodeForLinks()
{
    return GetProductCode();
}

namespace
{

/// The hosts are settings: the configured server serves both, and none is built in.
std::string ConfiguredHost()
{
    // Scheme and trailing slashes are taken off because the callers add their own; "host:8080//"
    // becomes "host:8080", with the port kept. The scheme is matched in lower case.
    std::string host = host::ServerAddress();
    for (const char* scheme : {"http://", "https://"})
        if (host.rfind(scheme, 0) == 0)
            host.erase(0, std::char_traits<char>::length(scheme));
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host;
}

}  // namespace

void GetGamePortalUrl(std::string& url)
{
    url = "http://" + ConfiguredHost() + "/games/ios/" + GetGameCode() + "/";
}

void GetGameServiceUrl(std::string& url)
{
    url = "http://" + ConfiguredHost() + "/ios/" + GetGameCode() + "/";
}

std::string GetLocatedServiceUrl(std::string_view located, std::string_view path)
{
    if (located.empty())
        return {};
    if (located.find("://") == std::string_view::npos)
        return "https://" + std::string(located) + std::string(path);
    // A whole URL comes back as it is, without `path`; the caller must not expect the path to be
    // added here.
    return located.starts_with("https://") ? std::string(located) : std::string();
}
