/*
 * Answers whether the network counts as reachable from configuration, without probing it: an
 * override wins, and otherwise a configured server address means WiFi.
 */
#include "host/Reachability.h"

#include "host/RunLoop.h"

#include <atomic>
#include <cstdlib>

namespace host
{
namespace
{

constexpr int kNoOverride = -1;
constinit std::atomic<int> g_override = kNoOverride;

}  // namespace

std::string ServerAddress()
{
    const char* address = std::getenv("SPEEDHALL_SERVER");
    return address ? address : "";
}

std::string CertificateAuthorityFile()
{
    const char* path = std::getenv("SPEEDHALL_CA_FILE");
    return path ? path : "";
}

Reachability GetReachability()
{
    // Read once, so that the value tested is the value returned.
    if (const int value = g_override; value != kNoOverride)
        return static_cast<Reachability>(value);
    return ServerAddress().empty() ? Reachability::NotReachable : Reachability::WiFi;
}

void SetReachability(std::optional<Reachability> reachability)
{
    // An empty optional lifts the override. The value is stored before the posting, so the
    // delegate's callback can already read it.
    g_override = reachability ? static_cast<int>(*reachability) : kNoOverride;
    RunLoop::Main().PostToDelegate(&ApplicationDelegate::reachabilityChanged);
}

}  // namespace host
