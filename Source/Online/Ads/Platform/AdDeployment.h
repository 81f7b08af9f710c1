#pragma once

#include <string>
#include <vector>

/// What a deployment sets for the ad views: the maker's servers, the store's addresses and the ad networks'
/// identifiers. Read from the environment on first use; none has a value built in, and without an ad server no view
/// asks anything.
///
/// | Setting                          | Field                 |
/// |----------------------------------|-----------------------|
/// | SPEEDHALL_ADS_HOST               | adServer ("https://" + host:port); else the game gives the located one |
/// | SPEEDHALL_AD_STORE_PREFIXES      | storePrefixes, comma-separated |
/// | SPEEDHALL_AD_WEBSITE             | website               |
/// | SPEEDHALL_AD_IMAGE_HOST          | imageHost             |
/// | SPEEDHALL_AD_NETWORK_<NAME>      | the identifiers below, by their upper-case names |
struct AdDeployment
{
    std::string adServer;                    ///< the ad server's base address, without a final "/"
    std::vector<std::string> storePrefixes;  ///< the application store's address prefixes
    std::string website;                     ///< the maker's web site's base address
    std::string imageHost;                   ///< where the video ad's close button comes from

    /// The ad networks' identifiers; the secret ones are never logged.
    std::string offerWallAppId;
    std::string offerWallSecret;  ///< secret
    std::string analyticsApiKey;  ///< secret
    std::string rewardedVideoAppId;
    std::string rewardedVideoZoneId;
    std::string mediationPublisherId;
    std::string mediationOfferWallZoneId;
    std::string mediationBannerZoneId;
    std::string mediationInterstitialZoneId;
    std::string interstitialAdsAppId;

    static AdDeployment& Shared();
    /// Reads the settings again, forgetting what was set in code.
    static void Reload();

    /// Whether the address begins with one of the store's prefixes; with `httpOnly`, of the http ones alone.
    bool isStoreAddress(const std::string& url, bool httpOnly = false) const;
    /// Whether the address is on the ad server's own host (scheme, host and port).
    bool isAdServerAddress(const std::string& url) const;
};
