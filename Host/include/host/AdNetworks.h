#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// The outside ad networks' client libraries, as the game uses them: show or fetch an ad, then hear that it is on
/// screen, closed or failed, and of rewards. The desktop has none of them, so none is installed unless a test or a
/// tool installs one; the game then treats each network as absent.
namespace host
{

enum class AdNetworkKind
{
    PlatformBanner,   ///< the platform's banner view
    OfferWall,        ///< an offer wall with display ads and full-screen ads
    Analytics,        ///< an analytics client with ad spaces
    Mediation,        ///< an ad-mediation client with a currency account
    InterstitialAds,  ///< a full-screen ad client
    VideoAds,         ///< a video ad client
    RewardedVideo,    ///< a rewarded video client
};

enum class AdFormat
{
    Banner,
    Interstitial,  ///< a full-screen ad
    OfferWall,
    Video,  ///< a rewarded video
};

/// Told on the run loop's thread, never inside a call of the network.
class AdNetworkListener
{
public:
    virtual ~AdNetworkListener() = default;
    /// The ad is on screen (a banner: it loaded).
    virtual void adShown(AdNetworkKind kind, AdFormat format) = 0;
    virtual void adClosed(AdNetworkKind kind, AdFormat format) = 0;
    virtual void adFailed(AdNetworkKind kind, AdFormat format, const std::string& reason) = 0;
    /// The network credits the player: a video's award, or a currency account's new balance.
    virtual void adRewarded(AdNetworkKind kind, int amount) = 0;
};

class AdNetwork
{
public:
    virtual ~AdNetwork() = default;
    virtual AdNetworkKind kind() const = 0;
    /// Connects with the deployment's identifiers for this network.
    virtual void start(AdNetworkListener& listener) = 0;
    /// Asks for an ad in a space of the network (a named ad space, a zone; may be empty). False when it cannot even
    /// ask; otherwise the listener hears the outcome.
    virtual bool show(AdFormat format, const std::string& space) = 0;
    /// Takes a shown ad of that format away, without telling the listener.
    virtual void hide(AdFormat format) = 0;
};

/// The installed networks: none on the desktop.
AdNetwork* FindAdNetwork(AdNetworkKind kind);
/// Installs a network in place of the one of its kind; null removes it.
void InstallAdNetwork(AdNetworkKind kind, std::shared_ptr<AdNetwork> network);

/// A network whose outcomes a test writes in advance: each `show` takes the next outcome of its format (failing when
/// none is left) and tells it in the run loop's next turn.
class ScriptedAdNetwork final : public AdNetwork
{
public:
    enum class Outcome
    {
        Show,  ///< shown; it closes when `close` says so
        Fail,
    };

    explicit ScriptedAdNetwork(AdNetworkKind kind) : m_kind(kind) {}

    AdNetworkKind kind() const override { return m_kind; }
    void start(AdNetworkListener& listener) override;
    bool show(AdFormat format, const std::string& space) override;
    void hide(AdFormat format) override;

    void script(AdFormat format, Outcome outcome) { m_outcomes[format].push_back(outcome); }
    /// The player closes the shown ad of that format; false when none is shown.
    bool close(AdFormat format);
    /// The network pays, as a video's award or a balance does.
    void reward(int amount);

    bool isStarted() const { return m_listener != nullptr; }
    bool isShown(AdFormat format) const;
    /// "show <format> <space>" and "hide <format>", in order.
    const std::vector<std::string>& calls() const { return m_calls; }

private:
    AdNetworkKind m_kind;
    AdNetworkListener* m_listener = nullptr;
    std::map<AdFormat, std::deque<Outcome>> m_outcomes;
    std::map<AdFormat, bool> m_shown;
    std::vector<std::string> m_calls;
};

}  // namespace host
