#include "sociallib/GameCenterClient.h"

#include "sociallib/SocialPlatform.h"

#include <cstdio>
#include <mutex>

namespace sociallib
{

namespace
{

std::mutex s_clientMutex;
std::shared_ptr<GameCenterClient> s_client;

/// Compares "major.minor" texts numerically; a text that does not parse counts as 0.0.
bool IsVersionAtLeast(const std::string& version, int major, int minor)
{
    int haveMajor = 0;
    int haveMinor = 0;
    if (std::sscanf(version.c_str(), "%d.%d", &haveMajor, &haveMinor) < 1)
        return false;
    return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

}  // namespace

void setGameCenterClient(std::shared_ptr<GameCenterClient> client)
{
    std::lock_guard lock(s_clientMutex);
    s_client = std::move(client);
}

std::shared_ptr<GameCenterClient> getGameCenterClient()
{
    std::lock_guard lock(s_clientMutex);
    return s_client;
}

bool gameCenterIsAvailable()
{
    return getGameCenterClient() && isSystemVersionAtLeast(4, 1);
}

bool isSystemVersionAtLeast(int major, int minor)
{
    return IsVersionAtLeast(getSocialPlatform().systemVersion(), major, minor);
}

}  // namespace sociallib
