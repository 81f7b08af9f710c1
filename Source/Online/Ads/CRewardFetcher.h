#pragma once

#include "Online/Ads/AdServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The four reward sources of the ad networks' offers.
enum class RewardSource : int32_t
{
    OfferWall = 0,
    AdSpace = 1,
    Video = 2,
    HouseOffer = 3,
};

/// Cash that one reward item can credit at most; a larger amount is cut to it.
inline constexpr int32_t kMaxRewardCash = 100000;

/// Asks a reward script for the player's pending reward items and credits each as cash, exactly once. Every item
/// carries an id and the service's signature over it and over this request's nonce; an item whose signature does
/// not verify against the reward key credits nothing. A credited id stays in the profile until the service confirms
/// that it cleared the item, so a clear that fails, or a game that ends before it, pays nothing twice: the item
/// comes back with the next retrieval, is recognised and is cleared again. The clear's answer names the ids that
/// the service cleared ({"cleared": [ids]}).
///
/// Replies are polled from the game thread by `update`; nothing here takes a lock.
class CRewardFetcher
{
public:
    CRewardFetcher(RewardSource source, AdServices* services);
    virtual ~CRewardFetcher();
    CRewardFetcher(const CRewardFetcher&) = delete;
    CRewardFetcher& operator=(const CRewardFetcher&) = delete;

    /// Once: takes the script's address. An address that is not https is refused, and the fetcher then sends
    /// nothing.
    void start();
    bool isStarted() const { return m_started; }
    /// Asks for the pending items. While a request runs, the retrieval follows once it has ended.
    void retrieveItems();
    /// Asks the script to clear the items that were credited and not yet confirmed as cleared. Nothing for house
    /// offers, whose script keeps no list to clear, and nothing when no such item is known.
    void clearItems();
    /// Handles the finished request, if any.
    void update();

    RewardSource getSource() const { return m_source; }
    const std::string& getUrl() const { return m_url; }
    bool isBusy() const { return m_phase != Phase::Idle; }
    /// "tapjoy", "flurry", "adcolony" or "corvanti".
    const char* getNetworkKey() const;
    /// The ids credited and not yet confirmed as cleared, as the profile keeps them.
    std::vector<std::string> getCreditedIds() const;

private:
    enum class Phase
    {
        Idle,
        Retrieving,
        Clearing,
    };

    bool clears() const { return m_source != RewardSource::HouseOffer; }
    std::string getUser() const;
    bool sendRequest(Phase phase, const std::string& body);
    void onResponse();
    void onClearResponse();
    void credit(int32_t amount);
    Json::Value& ledger();

    RewardSource m_source;
    AdServices* m_services = nullptr;
    bool m_started = false;
    std::string m_url;
    std::string m_body;
    std::string m_nonce;
    std::vector<std::string> m_clearing;  ///< the ids of the clear in flight
    std::unique_ptr<RewardTransport> m_transport;
    Phase m_phase = Phase::Idle;
    bool m_retrieveAgain = false;
};

class COfferWallRewardFetcher : public CRewardFetcher
{
public:
    explicit COfferWallRewardFetcher(AdServices* services) : CRewardFetcher(RewardSource::OfferWall, services) {}
};

class CAdSpaceRewardFetcher : public CRewardFetcher
{
public:
    explicit CAdSpaceRewardFetcher(AdServices* services) : CRewardFetcher(RewardSource::AdSpace, services) {}
};

class CVideoRewardFetcher : public CRewardFetcher
{
public:
    explicit CVideoRewardFetcher(AdServices* services) : CRewardFetcher(RewardSource::Video, services) {}
};

class CHouseOfferRewardFetcher : public CRewardFetcher
{
public:
    explicit CHouseOfferRewardFetcher(AdServices* services) : CRewardFetcher(RewardSource::HouseOffer, services) {}
};

/// "mac:" and the lower-case MD5 hex of the lower-cased MAC address text: the offer wall's user.
std::string OfferWallUserId(const std::string& macAddress);

/// The text that a reward item's signature covers: the lower-case SHA-256 hex of its id, type, amount, the user and
/// the request's nonce, joined with line feeds.
std::string RewardSignedText(const std::string& id, const std::string& type, const std::string& amount,
                             const std::string& user, const std::string& nonce);

/// Whether the Base64 signature is the reward key's PKCS #1 v1.5 (block type 1) signature of the text. The key is
/// the DER public key in `$SPEEDHALL_REWARD_KEY`; without one nothing verifies.
bool VerifyRewardSignature(const std::string& text, const std::string& signature);
