#pragma once

#include <string>
#include <string_view>

// How the game names itself to servers and in links.

const char* GetGameCode();
const char* GetProductId();
int GetProductIdNumber();
const char* GetGameVersion();
/// "game code:product id:version:platform:store".
std::string GetClientId();
/// "SP2I" on a tablet, else "SPH2".
const char* GetProductCode();
const char* GetProductCodeForLinks();
/// The game's page on the static-content host.
void GetGamePortalUrl(std::string& url);
/// The base of the game's own web service, to which callers append their paths.
void GetGameServiceUrl(std::string& url);
/// The address of a located service as the game uses it: the locator answers a bare host:port, to which "https://"
/// and `path` are added, or a whole URL, which must be `https`. Empty for any other.
std::string GetLocatedServiceUrl(std::string_view located, std::string_view path);
