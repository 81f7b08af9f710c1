/*
 * Keeps a table of ad networks, one per kind, behind a mutex, and implements a scripted network
 * that plays back queued outcomes. A call to the scripted network is noted as text or changes its
 * shown flags, and the listener hears the result through a task posted to the main run loop.
 * `start` has to come first, because without a listener `show`, `close` and `reward` post nothing.
 */
#include "host/AdNetworks.h"

#include "host/RunLoop.h"

#include <mutex>

namespace host
{
namespace
{

std::mutex g_networksMutex;
std::map<AdNetworkKind, std::shared_ptr<AdNetwork>> g_networks;

const char* FormatName(AdFormat format)
{
    switch (format)
    {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::OfferWall: return "offerwall";
    case AdFormat::Video: return "video";
    }
    return "?";
}

}  // namespace

AdNetwork* FindAdNetwork(AdNetworkKind kind)
{
    // The caller borrows the pointer: it stays good only while the table or another shared owner
    // holds the network.
    const std::scoped_lock lock(g_networksMutex);
    const auto found = g_networks.find(kind);
    return found != g_networks.end() ? found->second.get() : nullptr;
}

void InstallAdNetwork(AdNetworkKind kind, std::shared_ptr<AdNetwork> network)
{
    const std::scoped_lock lock(g_networksMutex);
    if (network)
        g_networks[kind] = std::move(network);
    else
        g_networks.erase(kind);
}

void ScriptedAdNetwork::start(AdNetworkListener& listener)
{
    m_listener = &listener;
}

bool ScriptedAdNetwork::show(AdFormat format, const std::string& space)
{
    m_calls.push_back(std::string("show ") + FormatName(format) + " " + space);
    if (m_listener == nullptr)
        return false;
    std::deque<Outcome>& outcomes = m_outcomes[format];
    // An empty queue counts as a failure. With only Show queued, the first call posts `adShown`
    // and the second `adFailed`; both return true, since the listener gets an answer either way.
    const Outcome outcome = outcomes.empty() ? Outcome::Fail : outcomes.front();
    if (!outcomes.empty())
        outcomes.pop_front();
    // The tasks capture copies instead of `this`, so they don't need the network when they run,
    // but the listener must still be alive then.
    AdNetworkListener* listener = m_listener;
    const AdNetworkKind kind = m_kind;
    if (outcome == Outcome::Show)
    {
        m_shown[format] = true;
        RunLoop::Main().Post([listener, kind, format] { listener->adShown(kind, format); });
    }
    else
        RunLoop::Main().Post([listener, kind, format] { listener->adFailed(kind, format, "no ad to show"); });
    return true;
}

void ScriptedAdNetwork::hide(AdFormat format)
{
    m_calls.push_back(std::string("hide ") + FormatName(format));
    m_shown[format] = false;
}

bool ScriptedAdNetwork::close(AdFormat format)
{
    // Only a shown format can be closed, so a second close, or one after `hide`, returns false and
    // posts nothing.
    if (!isShown(format) || m_listener == nullptr)
        return false;
    m_shown[format] = false;
    AdNetworkListener* listener = m_listener;
    const AdNetworkKind kind = m_kind;
    RunLoop::Main().Post([listener, kind, format] { listener->adClosed(kind, format); });
    return true;
}

void ScriptedAdNetwork::reward(int amount)
{
    if (m_listener == nullptr)
        return;
    AdNetworkListener* listener = m_listener;
    const AdNetworkKind kind = m_kind;
    RunLoop::Main().Post([listener, kind, amount] { listener->adRewarded(kind, amount); });
}

bool ScriptedAdNetwork::isShown(AdFormat format) const
{
    const auto found = m_shown.find(format);
    return found != m_shown.end() && found->second;
}

}  // namespace host
